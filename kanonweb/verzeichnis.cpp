// Reading the option lists out of the programs' help texts.
#include "verzeichnis.h"

#include "getopt_sperre.h"

#include "../kanongraph/optionen.h"
#include "../kanonsatz/optionen.h"

#include <cctype>
#include <set>
#include <sstream>

namespace kanonweb {

namespace {

// The options whose values the server chooses: the files, the listing, the counts, the pool and
// the threads (the graph is the same on any number; the server bounds its jobs by its cores).
const std::set<std::string> graph_vom_server = {"datei",   "bild", "nicht-speichern", "ohne-liste", "zaehlen", "knoten",
                                                "threads", "help", "version"};
// The entries are compared with the parsed names exactly as written, without dashes, so an entry
// that its help text does not list simply has no effect.
const std::set<std::string> kanon_vom_server = {"graph", "ausgabe",     "musicxml", "ohne-lilypond",
                                                "audio", "nur-zaehlen", "help",     "version"};

// Decides whether the word behind an option name is a value or already prose: "N", "R:I" and
// "A,B,..." pass, while "Die" fails at its second letter and an empty word fails at once. Digits
// and hyphens are not accepted either.
bool ist_wertwort(const std::string& wort)
{
    if (wort.empty() || !std::isupper(static_cast<unsigned char>(wort[0])))
        return false;
    for (char zeichen : wort) {
        if (!std::isupper(static_cast<unsigned char>(zeichen)) && zeichen != ':' && zeichen != ',' && zeichen != '.')
            return false;
    }
    return true;
}

std::string ohne_raender(const std::string& text)
{
    const std::string::size_type anfang = text.find_first_not_of(' ');
    return anfang == std::string::npos ? "" : text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);
}

// The option a help line begins, read into angabe; false when the line begins none.
bool optionszeile(const std::string& zeile, optionsangabe& angabe)
{
    // Continuation lines are indented further than the options, which begin within the first columns.
    const std::string::size_type strich = zeile.find("--");
    // In "  -h, --help" the dashes stand at column 6, the furthest that is accepted. What precedes
    // them may hold just "-h,"; prose that mentions an option is turned down here.
    if (strich == std::string::npos || strich > 6 ||
        ohne_raender(zeile.substr(0, strich)).find_first_not_of("-h,") != std::string::npos)
        return false;
    const std::string::size_type ende = zeile.find(' ', strich);
    // For "  --sprung N  Text" strich is 2 and ende 10, so the name is the 6 characters from
    // column 4. Without a blank behind it the name runs to the end of the line.
    angabe.name = zeile.substr(strich + 2, ende == std::string::npos ? std::string::npos : ende - strich - 2);
    std::string rest = ende == std::string::npos ? "" : zeile.substr(ende);
    // rest still begins with the blank behind the name. A second blank means that the description
    // follows; a single one may introduce a value word, which is cut off only if it passes
    // ist_wertwort, so that a description's first word is kept.
    if (rest.size() > 1 && rest[1] != ' ') {
        const std::string::size_type wortende = rest.find(' ', 1);
        const std::string wort = rest.substr(1, wortende == std::string::npos ? std::string::npos : wortende - 1);
        angabe.mit_wert = ist_wertwort(wort);
        if (angabe.mit_wert)
            rest = wortende == std::string::npos ? "" : rest.substr(wortende);
    }
    angabe.beschreibung = ohne_raender(rest);
    return !angabe.name.empty();
}

std::vector<optionsangabe> mit_servermarken(std::vector<optionsangabe> liste, const std::set<std::string>& vom_server)
{
    for (optionsangabe& angabe : liste)
        angabe.vom_server = vom_server.count(angabe.name) > 0;
    return liste;
}

std::string graph_hilfe()
{
    // getopt keeps its position and results in process-wide variables, so the lock is held for the
    // whole run of the builder's option reader.
    const std::lock_guard<std::mutex> sperre(getopt_sperre());
    std::ostringstream aus;
    std::ostringstream fehler;
    char programm[] = "kanongraph";
    char hilfe[] = "--help";
    char* argumente[] = {programm, hilfe, nullptr};
    kanongraph::optionen opt;
    kanongraph::optionen_lesen(2, argumente, opt, aus, fehler);
    return aus.str();
}

} // namespace

std::vector<optionsangabe> optionen_aus_hilfe(const std::string& hilfetext)
{
    std::vector<optionsangabe> liste;
    std::istringstream zeilen(hilfetext);
    std::string zeile;
    bool in_option = false;
    while (std::getline(zeilen, zeile)) {
        optionsangabe angabe;
        // The first line for a name wins. A repeated one is not added and, being indented by fewer
        // than eight blanks, ends the current option below.
        if (zeile.rfind("  ", 0) == 0 && optionszeile(zeile, angabe) && option_finden(liste, angabe.name) == nullptr) {
            liste.push_back(angabe);
            in_option = true;
        } else if (in_option && zeile.rfind("        ", 0) == 0) {
            std::string& beschreibung = liste.back().beschreibung;
            beschreibung += (beschreibung.empty() ? "" : " ") + ohne_raender(zeile);
        } else {
            // Without this, indented text behind a heading or an empty line would be appended to
            // the last option.
            in_option = false;
        }
    }
    return liste;
}

const verzeichnis& optionsverzeichnis()
{
    // A local static is initialised once even when several threads arrive together, so the help
    // texts are parsed on the first call and later calls share the result.
    static const verzeichnis beide{mit_servermarken(optionen_aus_hilfe(graph_hilfe()), graph_vom_server),
                                   mit_servermarken(optionen_aus_hilfe(kanonsatz::hilfetext()), kanon_vom_server)};
    return beide;
}

// The pointer leads into liste itself and holds only until that vector is changed or destroyed.
const optionsangabe* option_finden(const std::vector<optionsangabe>& liste, const std::string& name)
{
    for (const optionsangabe& angabe : liste) {
        if (angabe.name == name)
            return &angabe;
    }
    return nullptr;
}

} // namespace kanonweb
