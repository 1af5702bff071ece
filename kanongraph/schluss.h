// End marks of a graph whose closing bars are checked: which nodes of the opening tree a melody
// may end on, judged on the whole sounding canon of the melody from the root to the node.
#pragma once

namespace kanongraph {

struct einstellungen;
class bauplatz;

// 1 when every slot of the canon of the n leader notes `melodie` (pitches relative to the first,
// whose pitch class is `grundklasse`), opening, middle and closing bars, passes every rule of e:
// triads, the fourth rule while fourths are dissonant, parallels and, on a tonal canon, the two
// tonal rules. REQUIRES: 1 <= n <= e.kanon_tiefe + 1.
int melodie_besteht(const einstellungen& e, const int* melodie, int n, int grundklasse);

// Marks every node of the opening tree in platz whose melody from the root passes
// melodie_besteht (for a node at full window depth: whose window's closing bars pass), and
// records the graph's kind in platz. REQUIRES: the tree as the search left it, e.schluss_geprueft().
void schlussmarken_setzen(const einstellungen& e, bauplatz& platz);

} // namespace kanongraph
