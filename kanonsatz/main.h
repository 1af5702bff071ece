// The composer's driver: loads entry schema and canon graph from the graph file (kanondaten)
// and runs the stages (melodiewahl, anordnung, tonumfang, partiturdateien, notensatz) in order.
// The whole run can be called in-process, so that tests and fuzzers run it without ending it.
#pragma once

#include "kanondaten.h"
#include "optionen.h"

namespace kanonsatz {

// One whole run; with --nur-zaehlen only the count line on standard output (0) or why there is no
// melody (2), nothing written. Returns 0 after the run (whatever LilyPond does); 2 for a graph file that
// cannot be read or used, outputs that overlap or cannot be written (ziele_pruefen, once the
// graph is read and before it is walked), a melody beyond two octaves outside MIDI's range, or
// a file that fails to be written. A failed allocation throws std::bad_alloc; main turns it into exit status 1.
int kanonsatz_ausfuehren(const satz_einstellungen& einstellungen);
// The same run with its stage lines on `aus` and its messages on `meldungen`, for callers that
// run it beside others in one process.
int kanonsatz_ausfuehren(const satz_einstellungen& einstellungen, std::ostream& aus, std::ostream& meldungen);

// The program: options, then the run. Returns the exit status.
int kanonsatz_programm(int argc, char* argv[]);

} // namespace kanonsatz
