// How many canons a schema allows: the exact number of leader melodies of each length whose
// every window is admissible, and the growth rate of that number.
#pragma once

#include <gmpxx.h>

#include <atomic>
#include <future>
#include <iosfwd>
#include <string>
#include <vector>

namespace kanongraph {

class bauplatz;

// The counts of one canon.
struct kanonzahlen {
    std::vector<mpz_class> kanons; // kanons[n-1]: melodies of n notes, n from 1
    // The largest eigenvalue of the graph's links, on a graph with end marks of the part the
    // counts walk (reachable from where they start, reaching a marked node); 0 without a cycle.
    // Exact to the six decimals it is shown with (rate_als_text).
    double wachstumsrate = 0;
};

// Counts melodies of 1 to `bis_noten` notes on the merged graph of platz: the paths of n-1 edges
// from its root (and for one note 1, or 0 when no window is admissible at all; on a graph with
// end marks whether the canon of the one note passes every rule). Merged nodes have
// equal continuations, so these are the paths of the linked opening tree; a melody's path is
// unique, since a node's successors carry different steps. On a tonal graph only the paths from
// the root's children of pitch class `grundklasse`, on a graph with end marks only the paths that
// end on a marked node. The lengths are counted on up to `faeden` threads, with the same result.
// REQUIRES: merged and rewritten to representatives, dead ends not yet removed.
kanonzahlen kanons_zaehlen(const bauplatz& platz, int bis_noten, int grundklasse = 0, int faeden = 1);

// A counting as kanons_zaehlen's that runs beside the stages after it: the graph is copied as it
// begins, so that the graph may change while it counts. With one thread, or when the system
// gives no thread, it counts at once. Owns the thread; destroyed, it waits for it.
class nebenzaehlung
{
public:
    // Begins the counting; the lengths counted are shown on `terminal` (or nowhere when it is
    // nullptr) while counting at once, and later while abwarten waits.
    void beginnen(const bauplatz& platz, int bis_noten, int grundklasse, int faeden, std::ostream* terminal);
    // The counts once they are done; throws what the counting threw (std::bad_alloc).
    // REQUIRES: begun, and not asked before.
    kanonzahlen abwarten();

private:
    int m_bis = 0;
    std::ostream* m_terminal = nullptr;
    std::atomic<int> m_gezaehlt{0};    // lengths counted by the thread; outlives it
    std::future<kanonzahlen> m_zahlen; // destroyed first, so that the thread is done before the above go
};

// A growth rate as the listing shows it, with six decimals.
std::string rate_als_text(double rate);

// The table of counts and the growth rate as comment lines and tab-separated numbers.
void kanonzahlen_ausgeben(const kanonzahlen& zahlen, std::ostream& aus);

} // namespace kanongraph
