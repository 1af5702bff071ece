// The MusicXML rendering of the arrangement: the canon as a MusicXML 3.1 score-partwise
// document, for notation programs.
#pragma once

#include <ostream>
#include <string>

#include "anordnung.h"

namespace kanonsatz {

// Writes the document into strom: the title as work and movement title, one part per staff
// from the top with its name, instrument (General MIDI program, a MIDI channel of its own) and
// clef; 2/2 time, the tempo in the first part, one whole note or whole-bar rest per bar and a
// final bar line; as the score, an entry's number circled above its first note, double bars after
// the bars of doppelstriche() and, with a common ending, fermatas on the last notes.
// REQUIRES: at least one staff, at most 15.
void musicxml_partitur_schreiben(const anordnung& satz, std::ostream& strom);

// text as XML character data or attribute value: & < > " ' as entities, everything else as it is.
std::string xml_text(const std::string& text);

} // namespace kanonsatz
