// The canon as sound: lilypond's MIDI file rendered by fluidsynth with a General MIDI soundfont
// from Debian into a WAV or FLAC file (--audio); owns nothing but the child while it runs.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "optionen.h"

namespace kanonsatz {

// The audio format fluidsynth writes for a file name, by its ending (any case): "wav" for .wav,
// "flac" for .flac, empty for any other name.
std::string audioformat(const std::string& dateiname);

// The first General MIDI soundfont of Debian's that exists (fluid-soundfont-gm), or empty.
std::string soundfont_finden();

// fluidsynth's argument list that renders the MIDI file `midi` into `datei` in `format` ("wav",
// "flac") with `soundfont`.
std::vector<std::string> fluidsynth_aufruf(const std::string& midi, const std::string& datei, const std::string& format,
                                           const std::string& soundfont);

// Renders `midi` into `ziel` (through a unique temporary file beside it, renamed when complete)
// in the folder `ordner`, under a time limit (0: none). Returns the empty string on success,
// else one German line naming what is missing (fluidsynth, the soundfont, with their Debian
// packages) or what failed.
std::string klang_rendern(const std::string& midi, const std::string& ziel, const std::string& ordner,
                          std::chrono::milliseconds zeitgrenze);

// With --audio, renders the MIDI file lilypond wrote beside the score into einstellungen.audio,
// only when lilypond engraved it (gesetzt): a failed run may leave a MIDI file of its own; true
// when nothing was asked or the file was written, else false after one German line on meldungen.
bool klang_anfertigen(const satz_einstellungen& einstellungen, bool gesetzt, std::ostream& meldungen);

} // namespace kanonsatz
