// The exhaustive search for admissible windows and the opening tree that records them.
// A window is a run of kanon_tiefe steps of the leader melody from pitch 0; each one whose
// canon passes the voice-leading rules goes into the prefix tree below wurzel.
#pragma once

class fortschritt;

namespace kanongraph {

struct einstellungen;
struct knoten;

// Steps of a window, filled by schrittfolge: entry k is leader note k+1 minus note k.
extern int schritte[10];

// Figures of the last search, for measuring it.
struct suchstatistik {
    long long gepruefte_kandidaten; // candidate notes tried (subtrees copied count none)
};
extern suchstatistik statistik;

// The whole search, versuche(e, 0), with the tree nodes made so far shown on `meldung` once
// for every window and every subtree copied.
void suchen(const einstellungen& e, fortschritt& meldung);

// Searches from leader note `index` on; called once per canon with 0. Fills the opening tree
// with the windows, list element and node for node, that a search testing every candidate
// with the slot tests below would record, and stops where its pool would run out. Of the
// matrix it sets only leader note 0. Besides the pools it uses a table of the subtrees
// already searched, allocated when the pool size changes (2^16 to 2^20 entries of 32 bytes,
// pages touched as they are used) and nothing per node.
// REQUIRES: the settings are those the search began with.
void versuche(const einstellungen& e, int index);

// The slot tests, on the notes placed in satz.
// 1 when slot d, complete once leader note d is placed, passes every rule that applies
// (the fourth rule only while e.quart_flag is 2), else 0.
int spalte_besteht(const einstellungen& e, int d);

// 1 when slot 0, the opening chord of the leader and the voices entering with it, passes the
// triad rule and, while e.quart_flag is 2, the fourth rule. It is the same for every window,
// since every window starts on pitch 0; when it fails, no window is admissible.
// REQUIRES: leader note 0 is placed.
int eroeffnung_besteht(const einstellungen& e);

// 1 when the slots after the window (e.kanon_tiefe+1 to e.unters_tiefe), in which only later
// voices still sing, pass the triad and parallel rules, else 0; the fourth rule is not applied there.
int schluss_besteht(const einstellungen& e);

// Copies the steps of the window in the leader's row of satz into schritte.
void schrittfolge(const einstellungen& e);

// Inserts the steps s[0], s[1], ... below the node `eltern` that lies at depth `tiefe`.
// Each new tree node takes one list element and then one node from the pools.
void eintragen(const einstellungen& e, const int* s, knoten* eltern, int tiefe);

} // namespace kanongraph
