// Records of the builder (graph nodes and list elements) and their two pools.
// The pools are sized once at program start and handed out afresh in every canon;
// no record is ever freed singly. Records are handed out in array order, which later
// stages rely on (merging, numbering and listing go by pool order). They stay program-wide
// because every record points into them; a record is set up when it is handed out, so a
// large pool costs memory only for the records a canon uses.
#pragma once

namespace kanongraph {

struct listenelement;

// One node of the opening tree and later of the canon graph.
struct knoten {
    int intervall;        // the step the node stands for, -7 to 7
    int nummer;           // number from 1 once the graph nodes are numbered
    knoten* vertreter;    // representative of the node's class; null in the opening tree
    listenelement* wohin; // head of the successor list (children in the opening tree)
    listenelement* woher; // head of the predecessor list
};

// One entry of a successor or predecessor list; chains may be shared by several nodes.
struct listenelement {
    knoten* kn;               // the node the entry stands for
    listenelement* naechstes; // next entry, null at the end
};

constexpr int standard_knoten = 2000; // node pool of a run without --knoten; the list pool is twice as large

extern int knoten_kapazitaet; // records in the node pool
extern int listen_kapazitaet; // records in the list pool, twice the node pool

extern knoten* kntr;        // node pool, knoten_kapazitaet records
extern listenelement* lstr; // list pool, listen_kapazitaet records
extern int anz_knt;         // nodes handed out in this canon
extern int anz_lst;         // list elements handed out in this canon
extern int kont_knt;        // 1 while every node request was met, 0 after the first refusal
extern int kont_lst;        // the same for list elements
extern knoten wurzel;       // root of the opening tree, outside the pool; only wohin is used

// Allocates a node pool of `anzahl_knoten` records and a list pool of twice as many; false when the
// memory is not there (nothing stays allocated). REQUIRES: anzahl_knoten >= 1.
bool pools_anlegen(int anzahl_knoten = standard_knoten);
// Releases both pools; harmless when they were never allocated.
void pools_freigeben();
// Starts both pools afresh for a new canon and empties the opening tree.
// REQUIRES: the pools are allocated.
void pools_zuruecksetzen();

// The next free record, its links empty, or null (after one line "Arbeitsspeicher reicht nicht!" in the
// transcript and clearing the pool's flag) when the pool is used up.
knoten* g_knt();
listenelement* g_lst();

} // namespace kanongraph
