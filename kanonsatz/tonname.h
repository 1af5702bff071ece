// A diatonic pitch (steps of C major, 0 is middle c) as the score and MIDI name it.
#pragma once

#include <string>

namespace kanonsatz {

// Octave of a pitch by floor division by 7: 0 to 6 give 0 (c' to b'), -1 to -7 give -1.
int oktave_von(int tonhoehe);

// Step of the scale, 0 (c) to 6 (b), also for negative pitches.
int stufe_von(int tonhoehe);

// The note name in LilyPond's absolute octaves: letter, then apostrophes or commas, as "c'",
// "b,," or "c" (pitch -7). Without duration.
std::string tonname(int tonhoehe);

// The German letter of scale step `stufe`: 'c' (0) to 'h' (6). REQUIRES: 0 <= stufe <= 6.
char deutscher_tonbuchstabe(int stufe);

// The scale step of a German letter "c" to "h" (one letter, lower case); -1 for any other word.
int stufe_von_deutschem_namen(const std::string& name);

// The MIDI note number: 60 for middle c, 62 for d', 59 for b; not limited to 0 to 127.
long midi_tonnummer(int tonhoehe);

} // namespace kanonsatz
