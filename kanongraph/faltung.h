// Folding of the opening tree into the canon graph: window linking, merging of equal
// subtrees, rewriting to representatives, dead-end removal, counting, predecessor lists
// and numbering. Works on the pools and wurzel; allocates only predecessor entries.
#pragma once

struct einstellungen;
struct knoten;

// weg[d]: step of the node at depth d+1 on the path that window linking is visiting.
extern int weg[16];
// Number of graph nodes (representatives), set by zaehlen.
extern int anzahl_nicht_stille_knoten;

// Window linking below node k at depth d; called once with wurzel and 0. Every full window
// shares the child chain of the node that stands for its last kanon_tiefe-1 steps.
void alle_kinder(const einstellungen& e, knoten* k, int d);

// Follows the steps p from node k at depth d; returns the node at depth kanon_tiefe-1
// reached that way, or null.
knoten* suche(const einstellungen& e, knoten* k, const int* p, int d);

// 1 when a and b carry the same step and equal continuations down to the depth bound.
int vergleiche(const einstellungen& e, knoten* a, knoten* b, int d);

// Groups the handed-out nodes into classes of equal subtrees; the first node of each
// class in pool order becomes its representative.
void verschmelzen(const einstellungen& e);

// Redirects the successor entries of representative k to representatives.
void umschreiben(knoten* k);
// umschreiben for every representative in pool order.
void alle_umschreiben();

// Removes, pass by pass, every representative without successors until none is left.
void sackgassen_loeschen();
// Takes the entries whose target was removed out of the successor list of k.
void entferne_sackgassen_aus_adjazenzliste(knoten* k);

// Sets anzahl_nicht_stille_knoten to the number of representatives.
void zaehlen();

// Enters g at the head of the predecessor list of each of its successors. Returns 0 when the
// list pool is used up, else 1; an entry without target is reported and skipped.
int inzidenzen(knoten* g);
// inzidenzen for every representative in pool order; 0 when the list pool ran out.
int inzidenzlisten_erstellen();

// Numbers the representatives 1, 2, ... in pool order.
void umnummerieren();
