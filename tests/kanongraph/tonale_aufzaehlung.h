// The plain measure of the tonal and closing-bar counts: every leader melody of up to n notes
// enumerated and judged slot by slot, every rule written out again on the cells of the canon.
#pragma once

#include "einstellungen.h"

#include <vector>

namespace kanongraph {

// Whether every slot of the canon of the melody m (pitches from the first, whose pitch class is
// `grundklasse`), opening to closing bars, passes every rule of e.
bool kanon_besteht(const einstellungen& e, const std::vector<int>& m, int grundklasse);

// anzahl[n-1]: the leader melodies of n notes (1 to bis_noten) from pitch class `grundklasse`
// (ignored on a modal schema) that the graph of e counts: every window of K+1 notes admissible
// (slots 0 to K with all rules of e, the fourth rule included, the slots after up to twice the
// largest distance with triads and parallels, the tonal rules in every slot), and, where e
// checks the closing bars, every slot of the melody's own canon passing every rule. A melody of
// n <= K notes is the beginning of an admissible window; one note counts 1 when such a window
// exists, or where e checks the closing bars when the canon of that one note passes every rule.
std::vector<long long> melodien_aufzaehlen(const einstellungen& e, int grundklasse, int bis_noten);

} // namespace kanongraph
