// The builder's pipeline: the stages of one canon in their order (search, linking, merging,
// rewriting, counting, dead ends, predecessor lists, numbering, listing, picture, graph file)
// with their transcript lines, the early ends and their hints, and the frame of the bauplatz
// the stages work in. The dialogue and the command line both call it; it asks nothing itself.
#pragma once

#include <functional>
#include <iosfwd>

class fortschritt;

namespace kanongraph {

struct einstellungen;
struct optionen;
class bauplatz;

// How the stages up to the listing ended.
enum class stufenende {
    aufgelistet,      // the graph is listed in the transcript; next comes the save question
    suche_erschoepft, // the node pool ran out in the search; nothing follows in this run
    listenpool_voll   // the list pool ran out while the predecessor lists were built
};

// A search that fills the opening tree of a bauplatz from the first note on with up to the
// given number of threads, showing its progress on the line it is handed.
using suchverfahren = void (*)(const einstellungen&, bauplatz&, int, fortschritt&);

// The stages of one canon after its settings, in platz: `suche` fills the opening tree from the
// first note on, then folding, predecessor lists, numbering, the listing unless opt.ohne_liste,
// and the counts of canons when opt.zaehlen asks for them, with their stage lines in the
// transcript of platz and the progress lines of long stages on opt.fortschritt_terminal. An
// exhausted pool is said on `meldungen` with the --knoten hint.
// REQUIRES: platz reset, depths of e derived.
stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, suchverfahren suche, const optionen& opt,
                                std::ostream& meldungen);
// The same with a search that shows no progress, such as the tests' plain search.
stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, void (*suche)(const einstellungen&, bauplatz&),
                                const optionen& opt, std::ostream& meldungen);

// Outcome of one canon of the dialogue.
enum class laufende {
    fertig,            // the run is over; next comes "Neuer Kanon? (j/n)"
    nicht_geschrieben, // the same, but the graph file or the picture could not be written: exit status 1 at the end
    speicher_voll,     // the list pool ran out while predecessor lists were built: exit status 1
    eingabe_zu_ende    // the input ended before the run was over: exit status 2
};

// Asked after the listing and the picture whether the graph is to be saved: sets *sichern, or
// returns false when the input ended first.
using speicherfrage = std::function<bool(bool* sichern)>;

// One canon of the dialogue with the settings e in platz, which is reset first: the stages up
// to the listing, the picture opt.bild when one is asked for, then `abspeichern` decides whether
// the graph file opt.datei is written. Failed writes are said on `meldungen`.
// REQUIRES: depths of e derived.
laufende kanon_bauen(const einstellungen& e, bauplatz& platz, const optionen& opt, const speicherfrage& abspeichern,
                     std::ostream& meldungen);

// The one canon of the command line, opt.schema, in platz: no question, the graph saved unless
// opt.nicht_speichern and named on `meldungen`. Every target is checked first, so that nothing
// is built for a file that cannot be written. 0 when everything is written, 1 when a target
// cannot be written or a pool ran out.
int kanon_ohne_dialog(const optionen& opt, bauplatz& platz, std::ostream& meldungen);

// Runs `lauf` in a bauplatz of opt.knoten records whose transcript is `mitschrift`, and returns
// its status. When the pools cannot be allocated, or the system refuses memory anywhere in
// `lauf` (std::bad_alloc), "Arbeitsspeicher reicht nicht!" goes to `meldungen` and the status is 1.
int im_bauplatz(const optionen& opt, std::ostream& mitschrift, std::ostream& meldungen,
                const std::function<int(bauplatz&)>& lauf);

} // namespace kanongraph
