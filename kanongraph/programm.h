// Entry of the builder as a function of its streams: the command line read, then the dialogue
// or the one canon the command line names, in a bauplatz of its own.
#pragma once

#include <iosfwd>

namespace kanongraph {

struct optionen;

// Runs the whole program on the given streams: allocates the pools, builds canon after canon
// until the user declines another one, releases the pools. Returns the exit status: 0 when
// the user declines (or the input ends at that question), 1 when memory runs out (a pool, or
// memory the system refuses, std::bad_alloc) or when a file of some canon could not be
// written, 2 when the input ends anywhere else. Shares no state with other calls, so calls
// may run at the same time in several threads.
int kanongraph_ausfuehren(std::istream& eingabe, std::ostream& ausgabe, std::ostream& meldungen);
// The same with the options of the command line: pools of opt.knoten records, the graph file
// opt.datei, no listing with opt.ohne_liste, the counts of opt.zaehlen and the picture opt.bild of
// each listed graph, progress lines on opt.fortschritt_terminal; with a schema given, the one
// canon of that schema without dialogue: its targets checked first, the graph saved unless
// opt.nicht_speichern and named on `meldungen` (0 when everything is written, 1 when a target
// cannot be written, a pool ran out or memory was refused).
int kanongraph_ausfuehren(const optionen& opt, std::istream& eingabe, std::ostream& ausgabe, std::ostream& meldungen);

// The whole program with its command line: reads the options (exit status 0 after --help or
// --version, 2 after a bad option, with nothing built or written), then runs as above with
// the progress lines on `fortschritt_terminal` (null: none). Reading the options uses getopt's
// program-wide state, so this call, unlike kanongraph_ausfuehren, is for one thread at a time.
int kanongraph_aufrufen(int argc, char* const* argv, std::istream& eingabe, std::ostream& ausgabe,
                        std::ostream& meldungen, std::ostream* fortschritt_terminal = nullptr);

} // namespace kanongraph
