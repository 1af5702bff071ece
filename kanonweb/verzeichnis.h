// The options of the builder and the composer as their own help texts list them: name, whether
// it takes a value, and its German description; and which of them the server sets itself. The
// server reads them from the programs, so that every option they have is offered.
#pragma once

#include <string>
#include <vector>

namespace kanonweb {

// One long option of a program's help text.
struct optionsangabe {
    std::string name;         // without the dashes: "sprung"
    bool mit_wert = false;    // "--sprung N" takes a value, "--tonal" none
    std::string beschreibung; // the help text's description, its lines joined
    bool vom_server = false;  // set by the server (files, listing, counts, help): not a parameter
};

// The options of a help text: every line "  --name WERT  description" with its continuation
// lines. A value is the one word behind the name, after a single blank, in capitals ("N", "R:I",
// "DATEI", "A,B,...").
std::vector<optionsangabe> optionen_aus_hilfe(const std::string& hilfetext);

// The options of both programs, read from their help texts once.
struct verzeichnis {
    std::vector<optionsangabe> graph; // kanongraph's
    std::vector<optionsangabe> kanon; // kanonsatz's
};
const verzeichnis& optionsverzeichnis();

// The option `name` in `liste`, or null.
const optionsangabe* option_finden(const std::vector<optionsangabe>& liste, const std::string& name);

} // namespace kanonweb
