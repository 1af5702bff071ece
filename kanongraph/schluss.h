// End marks of a graph whose closing bars are checked: which nodes of the opening tree a melody
// may end on, judged on the whole sounding canon of the melody from the root to the node.
#pragma once

namespace kanongraph {

struct einstellungen;
struct graphart;
class bauplatz;

// Marks every node of the opening tree in platz whose melody from the root passes in every slot
// of its canon, opening, middle and closing bars, every rule of e: triads, the fourth rule while
// fourths are dissonant, parallels and, on a tonal canon, the two tonal rules (for a node at full
// window depth: whose window's closing bars pass), and records the graph's kind in platz with
// the verdict on the canon of the melody of one note, by its pitch class on a tonal canon.
// REQUIRES: the tree as the search left it, e.schluss_geprueft().
void schlussmarken_setzen(const einstellungen& e, bauplatz& platz);

// The graph's kind as schlussmarken_setzen records it, without a tree.
graphart schlussart(const einstellungen& e);

// One branch of leader notes 0 to `tiefe` of pitches melodie[0..tiefe] and first-note class
// `grundklasse`, as a part of the search has it: marke[k] the end mark of its node of note k
// (1 to tiefe), as schlussmarken_setzen gives it, and the marks of the nodes that `teil` holds
// below its root for the branch (the part filled into a pool of its own).
void zweig_markieren(const einstellungen& e, const int* melodie, int tiefe, int grundklasse, int* marke);
void teil_markieren(const einstellungen& e, const int* melodie, int tiefe, int grundklasse, bauplatz& teil);

} // namespace kanongraph
