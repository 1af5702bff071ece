// What the composer is told about the score beyond schema and melody: title, tempo, sound and
// clefs. The defaults give the score of a run without options.
#pragma once

#include <string>
#include <vector>

namespace kanonsatz {

struct partiturvorgaben {
    std::string titel = "Kanon"; // well-formed UTF-8, as given
    int tempo = 69;              // whole notes, that is bars of 2/2, per minute
    // Instrument names (midi_instrumente.h): none for the standard instrument everywhere, one
    // for every staff, or one per staff from the top.
    std::vector<std::string> instrumente;
    // True: a staff's clef follows its notes; false: the voice's position in the schema.
    bool schluessel_nach_lage = false;
};

} // namespace kanonsatz
