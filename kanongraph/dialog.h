// Main loop and settings dialogue of the builder: one canon after another, each with its
// dialogue and the stages search, folding, listing and saving.
#pragma once

#include <iosfwd>
#include <string>

class fortschritt;

namespace kanongraph {

struct einstellungen;
struct optionen;
class bauplatz;

// Outcome of one canon run.
enum class laufende {
    fertig,            // the run is over; next comes "Neuer Kanon? (j/n)"
    nicht_geschrieben, // the same, but the graph file or the picture could not be written: exit status 1 at the end
    speicher_voll,     // the list pool ran out while predecessor lists were built: exit status 1
    eingabe_zu_ende    // the input ended before the run was over: exit status 2
};

// Runs the whole program on the given streams: allocates the pools, builds canon after canon
// until the user declines another one, releases the pools. Returns the exit status: 0 when
// the user declines (or the input ends at that question), 1 when memory runs out (a pool, or
// memory the system refuses, std::bad_alloc) or when a file of some canon could not be
// written, 2 when the input ends anywhere else. Leaves no state behind that changes the next call.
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
// the progress lines on `fortschritt_terminal` (null: none).
int kanongraph_aufrufen(int argc, char* const* argv, std::istream& eingabe, std::ostream& ausgabe,
                        std::ostream& meldungen, std::ostream* fortschritt_terminal = nullptr);

// One canon in platz: reset, dialogue, stages.
laufende kanon(const optionen& opt, bauplatz& platz);

// How the stages after the dialogue ended.
enum class stufenende {
    aufgelistet,      // the graph is listed on the console; next comes the save question
    suche_erschoepft, // the node pool ran out in the search; nothing follows in this run
    listenpool_voll   // the list pool ran out while the predecessor lists were built
};

// A search that fills the opening tree of a bauplatz from the first note on, showing its
// progress on the line it is handed.
using suchverfahren = void (*)(const einstellungen&, bauplatz&, fortschritt&);

// The stages of one canon after its dialogue, in platz: `suche` fills the opening tree from the
// first note on, then folding, predecessor lists, numbering, the listing unless opt.ohne_liste,
// and the counts of canons when opt.zaehlen asks for them, with their stage lines in the
// transcript of platz and the progress lines of long stages on opt.fortschritt_terminal. A run
// out list pool is said on the message stream with the --knoten hint.
// REQUIRES: platz reset, depths of e derived.
stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, suchverfahren suche, const optionen& opt);
// The same with a search that shows no progress, such as the tests' plain search.
stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, void (*suche)(const einstellungen&, bauplatz&),
                                const optionen& opt);

// The dialogue functions return false when the input ended before they got their answers.
// kanon_schema sets r_abs, i_abs, anz_stim, maxabst and quarte of e.
bool kanon_schema(einstellungen& e);
// Sets e.maxsprung.
bool weite(einstellungen& e);
// Sets e.sackgassen_entfernen.
bool sollen_sackgassen_entfernt_werden(einstellungen& e);

// Reads one number into *ziel, within unten and oben (both inclusive), answering each number
// outside them with a range message and each token that is no number with a message, without
// writing the prompt again. Returns 1 with *ziel set, or 0 when the input ended first.
int zahlein(int* ziel, int unten, int oben);

// Asks the yes/no question `frage` until a whole token answers it: j, J, ja, Ja or JA for yes,
// n, N, nein, Nein or NEIN for no; any other token is consumed and the question asked again.
// Sets *ja; returns false when the input ended first.
bool ja_nein(const std::string& frage, bool* ja);

} // namespace kanongraph
