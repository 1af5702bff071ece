// The instruments a staff can sound with: the 128 melodic General MIDI programs, named as
// LilyPond names them ("acoustic grand", "flute", "string ensemble 1").
#pragma once

#include <string>

namespace kanonsatz {

// The instrument of every staff unless told otherwise.
extern const char* const standardinstrument; // "string ensemble 1"

// The zero-based General MIDI program of the instrument (48 for "string ensemble 1"), or -1
// when LilyPond has no melodic instrument of exactly that name (drum kits included).
int midi_programm(const std::string& name);

} // namespace kanonsatz
