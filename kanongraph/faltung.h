// Folding of the opening tree into the canon graph: window linking, merging of equal
// subtrees, rewriting to representatives, dead-end removal, counting, predecessor lists
// and numbering. Works on the pools and the root of a bauplatz; allocates only predecessor entries
// from the pools, and each stage's working arrays (a few ints per node) only while it runs.
// Every stage takes time linear in the nodes and list entries it walks.
#pragma once

#include "grenzen.h"

#include <cstdint>
#include <vector>

class fortschritt;

namespace kanongraph {

struct einstellungen;
struct knoten;
class bauplatz;

// Window linking: every full window shares the child chain of the node that stands for its
// last kanon_tiefe-1 steps, or keeps its empty list when there is none. The continuations of
// all children of one node are found in about one walk of one child list, so the whole stage
// walks the tree about twice, on up to `faeden` threads. REQUIRES: the tree as the search left it.
void fenster_verknuepfen(const einstellungen& e, bauplatz& platz, int faeden = 1);

// What merging compares of a node itself (its merkmal): its step, and its pitch class and end
// mark, which are 0 on graphs that do not carry them, so that there the step alone counts.
inline int merkmal_von(int schritt, int tonklasse, int schluss)
{
    return schritt + 16 * tonklasse + 128 * schluss;
}

// A merkmal taken apart again.
struct merkmale {
    int schritt;
    int tonklasse;
    int schluss;
};
inline merkmale zerlegen(int merkmal)
{
    const int m = merkmal + groesster_schritt; // the step's part from 0 to 14, below 16
    return {(m & 15) - groesster_schritt, (m >> 4) & 7, m >> 7};
}

// Nodes as merging compares them, numbered 0 to anzahl()-1: each one's step with its pitch class
// and end mark (merkmal), and its successors' numbers in list order.
struct vergleichsgraph {
    std::vector<int> schritt; // number -> merkmal
    std::vector<int> anfang;  // number -> first of its successors in `ziel`; one more at the end
    std::vector<int> ziel;    // successors' numbers, -1 for an entry without target

    int anzahl() const { return static_cast<int>(schritt.size()); }
    // Class of a successor one level deeper; -1 for an entry without target.
    static int klasse_von(int z, const int* unten) { return z < 0 ? -1 : unten[z]; }
    // Signature of node x at one level: its merkmal and, unless `unten` is null, the classes one
    // level deeper of its successors in list order. Equal signatures give equal hashes.
    std::uint32_t signatur_hash(int x, const int* unten) const;
    bool gleiche_signatur(int x, int y, const int* unten) const;
};

// The classes merging puts the nodes of g into, through the comparison levels of e (see
// verschmelzen): klasse[x] is the number of the first node of x's class. Shows the levels done
// on `meldung`; on up to `faeden` threads.
std::vector<int> klassen_finden(const einstellungen& e, const vergleichsgraph& g, fortschritt& meldung, int faeden);

// Groups the handed-out nodes into classes: two nodes fall into one class when they carry the
// same step and their successor lists, in order and of equal length, lead to nodes of one class
// one comparison level deeper; at level kanon_tiefe-2 and beyond only steps count. The first
// node of each class in pool order becomes its representative. Nodes that already have a
// representative keep it and are left out of the classes' choice of representative.
void verschmelzen(const einstellungen& e, bauplatz& platz);
// The same on up to `faeden` threads, showing the comparison levels done of
// verschmelzungsstufen(e) on `meldung`.
void verschmelzen(const einstellungen& e, bauplatz& platz, fortschritt& meldung, int faeden = 1);
// The comparison levels merging goes through at most: kanon_tiefe-1, at least 1.
int verschmelzungsstufen(const einstellungen& e);

// Redirects the successor entries of representative k to representatives.
void umschreiben(knoten* k);
// umschreiben for every representative in pool order, on up to `faeden` threads.
void alle_umschreiben(bauplatz& platz, int faeden = 1);
// alle_umschreiben, then gives back the memory of the node pool's pages that hold none of the
// nodes the later stages read: the representatives and the root's children. The other nodes
// read as empty afterwards.
void umschreiben_und_freigeben(bauplatz& platz, int faeden = 1);

// Removes every representative whose successors are all removed (or that has none), until no
// such one is left, and takes the entries of removed nodes out of the remaining successor
// lists, keeping their order; a removed node's list becomes empty. Nothing changes when no
// representative starts without successors. The representatives' numbers serve as working room
// meanwhile; numbering sets them afterwards.
void sackgassen_loeschen(bauplatz& platz);
// Takes the entries whose target was removed out of the successor list of k.
void entferne_sackgassen_aus_adjazenzliste(knoten* k);

// Counts the representatives into the graph node count of platz, on up to `faeden` threads.
void graphknoten_zaehlen(bauplatz& platz, int faeden = 1);

// Takes the list pool's room for the predecessor entries: one list element for every successor
// entry of every representative, so that the pool's figures and its running out are those of lists
// of predecessors; the entries themselves are gathered where they are read (vorgaenger_sammeln),
// in four bytes each. Returns 0 when the list pool is used up, else 1; an entry without target is
// reported in the transcript, in the order of the entries, and skipped. On up to `faeden` threads.
int inzidenzlisten_erstellen(bauplatz& platz, int faeden = 1);

// Numbers the representatives 1, 2, ... in pool order, on up to `faeden` threads.
void umnummerieren(bauplatz& platz, int faeden = 1);

// The predecessors of the numbered graph: of graph node n (from 1) the numbers of the
// representatives whose successor lists hold it, in descending order, one for each entry.
struct vorgaengerlisten {
    std::vector<int> anfang; // n-1 -> first of its predecessors in `nummer`; one more at the end
    std::vector<int> nummer;

    const int* von(int n) const { return nummer.data() + anfang[static_cast<std::size_t>(n) - 1]; }
    const int* bis(int n) const { return nummer.data() + anfang[static_cast<std::size_t>(n)]; }
};
// REQUIRES: the graph is counted and numbered. On up to `faeden` threads.
vorgaengerlisten vorgaenger_sammeln(const bauplatz& platz, int faeden = 1);

} // namespace kanongraph
