// The LilyPond rendering of the arrangement: the whole score file from one anordnung.
#pragma once

#include <ostream>

#include "anordnung.h"

namespace kanonsatz {

// Writes the score into strom: the header with title, then one staff per staff of the
// arrangement from the top (the first with the tempo), then the footer. An arrangement made
// with the default partiturvorgaben gives the score of a run without options.
void lilypond_partitur_schreiben(const anordnung& satz, std::ostream& strom);

} // namespace kanonsatz
