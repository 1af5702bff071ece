// Command line of the builder: the options, read once at the program's edge into one value
// that the run hands to its stages. Without options the builder runs its dialogue as always.
#pragma once

#include "einstellungen.h"
#include "bauplatz.h"
#include "faeden.h"

#include <iosfwd>
#include <string>

namespace kanongraph {

constexpr long long groesste_knotenzahl = 1000000000000; // largest tree that --knoten allows
constexpr int groesste_notenzahl = 1000;                 // longest melodies that --zaehlen counts
constexpr int groesste_fadenzahl = 256;                  // most threads that --threads accepts

// Everything the command line can set.
struct optionen {
    long long knoten = standard_knoten;     // nodes of the tree; the list pool holds twice as many
    std::string datei = "graphendatei.txt"; // the graph file, in the dialogue too
    bool ohne_liste = false;                // no listing on standard output
    int zaehlen = 0;                        // count canons up to this many notes; 0: no counts
    int grundton = 0;                       // pitch class 0 (c) to 6 (h) a tonal count starts from
    std::string bild;                       // DOT picture of each listed graph; empty: none
    bool nicht_speichern = false;           // with --stimme: no graph file is written or checked
    int faeden = standard_faeden();         // threads of the search, the folding and the listing
    // With at least one --stimme the builder asks nothing and builds `schema` once.
    bool schema_gegeben = false;
    einstellungen schema; // voices, leap, fourth rule and dead ends of the command line
    // Where the progress lines of long stages go (fortschritt_terminal), null for none; not an
    // option, but handed in by the program's entry.
    std::ostream* fortschritt_terminal = nullptr;
};

// How reading the command line ended.
enum class aufrufende {
    laufen, // options read: run the program with them
    fertig, // --help or --version answered: exit status 0
    fehler  // a bad option or value, reported: exit status 2
};

// Reads argv into `opt`. --help and --version write their text to `aus`; a bad option or value
// is reported on `fehler` in one line naming it, followed by the usage line.
aufrufende optionen_lesen(int argc, char* const* argv, optionen& opt, std::ostream& aus, std::ostream& fehler);

} // namespace kanongraph
