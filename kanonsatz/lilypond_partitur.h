// The LilyPond rendering of the arrangement: the whole score file from one anordnung.
#pragma once

#include <ostream>

#include "anordnung.h"

namespace kanonsatz {

// Writes the score into strom: the header with title, then one staff per staff of the
// arrangement from the top (the first with the tempo; an entry's number circled above its first
// note, a double bar after each bar of doppelstriche(), with a common ending a fermata on each
// last note and a final bar line), then the footer. An arrangement made
// with the default partiturvorgaben gives the score of a run without options.
void lilypond_partitur_schreiben(const anordnung& satz, std::ostream& strom);

} // namespace kanonsatz
