// Folding without holding the opening tree. The search's parts are filled one after the other
// into a small pool of their own, and of each only the inner nodes are kept; the full windows,
// most of the tree, stay only as the steps below their parents. Linking, merging and rewriting
// then run on that compact tree and leave in the bauplatz just the graph: the representatives
// the stages on the whole tree choose, in their order, with the same successor lists and the
// same figures for the listing. For modal graphs without end marks.
#pragma once

#include <iosfwd>

class fortschritt;

namespace kanongraph {

struct einstellungen;
class bauplatz;

// How the search is cut: a tree of at most `ganz_bis` nodes is searched whole on one thread, a
// larger one in parts, those of more than `groesster_teil` nodes cut finer where they can be. A
// search of at most `probe_bis` nodes (and ganz_bis) comes first, so that a small tree is not
// counted. The graph is the same for every cut.
struct teilung {
    int ganz_bis = 1 << 20;
    long long groesster_teil = 1 << 20;
    int probe_bis = 1 << 14;
};

// Whether e's graph can be folded so: modal, closing bars unchecked, windows of at least five steps.
bool verdichtet_faltbar(const einstellungen& e);

// The search of e, linking, merging and rewriting on up to `faeden` threads: afterwards platz
// holds the representatives only, in pool order, each its own representative, their successor
// entries pointing at representatives, and the root's list pointing at the representatives of
// its children, as the later stages (counting, dead ends, predecessor lists, numbering, listing)
// read them after fenster_suchen_parallel, fenster_verknuepfen, verschmelzen and alle_umschreiben;
// the records of the tree not held are entered with ungehaltene_nachtragen. When the tree does
// not fit the node pool, nothing is folded and the pool is marked exhausted with the search's
// line. Shows the tree nodes searched on `suche` and the merging's levels on `terminal`.
// REQUIRES: verdichtet_faltbar(e), platz reset, depths of e derived.
void verdichtet_falten(const einstellungen& e, bauplatz& platz, int faeden, fortschritt& suche, std::ostream* terminal,
                       const teilung& t = teilung{});

} // namespace kanongraph
