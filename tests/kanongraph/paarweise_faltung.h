// The folding stages in their plain form, the measure for the ones the program uses: linking
// by a lookup from the root for every full window, merging by comparing every unassigned node
// with every later one, and dead-end removal by sweeping the pool pass after pass.
#pragma once

namespace kanongraph {

struct einstellungen;
struct knoten;
class bauplatz;

// Follows the steps p from node k at depth d; returns the node at depth kanon_tiefe-1
// reached that way, or null.
knoten* suche(const einstellungen& e, knoten* k, const int* p, int d);

// Window linking of the tree in platz: each full window looks up the node for its last
// kanon_tiefe-1 steps from the root and shares its child chain.
void schlicht_verknuepfen(const einstellungen& e, bauplatz& platz);

// 1 when a and b carry the same step and equal continuations down to the depth bound.
int vergleiche(const einstellungen& e, knoten* a, knoten* b, int d);

// Each unassigned node in pool order becomes a representative and claims every later
// unassigned node that compares equal to it.
void paarweise_verschmelzen(const einstellungen& e, bauplatz& platz);

// Removes, pass by pass, every representative without successors until a pass removes none,
// cleaning the remaining lists after each pass.
void sackgassen_in_durchgaengen_loeschen(bauplatz& platz);

} // namespace kanongraph
