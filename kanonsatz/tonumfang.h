// The range checks of the arranged canon against MIDI's notes 0 to 127 and MusicXML's octaves;
// they read the arrangement and write German lines, nothing else.
#pragma once

#include <ostream>

#include "anordnung.h"

namespace kanonsatz {

// One German line on meldungen for each staff, and each side, with notes more than two octaves
// outside MIDI's range, naming the voice and the note nearest to the range; true when none is.
// Such a canon is refused: note names grow with their octave, so a melody climbing without end
// would make a score quadratic in its length.
bool tonumfang_begrenzt(const anordnung& satz, std::ostream& meldungen);

// One German warning line on meldungen for each staff with a note outside MIDI's 0 to 127,
// naming its voice and the note; with musicxml also for a note below MusicXML's octave 0.
void tonumfang_pruefen(const anordnung& satz, bool musicxml, std::ostream& meldungen);

} // namespace kanonsatz
