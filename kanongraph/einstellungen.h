// Settings of one canon, written by the dialogue and read, never changed, by every later stage.
#pragma once

constexpr int max_stimmen = 5; // the leader and at most four following voices

// Rhythmic entry distance of each voice in time slots. Index 0 is the leader (always 0),
// index k-1 voice k (0 to 9). Entries at anz_stim and above may hold an earlier canon's values.
extern int r_abs[max_stimmen];
// Intervallic entry distance of each voice in diatonic steps, positive upwards.
// Index 0 is always 0, index k-1 voice k (-35 to 35).
extern int i_abs[max_stimmen];
extern int anz_stim;    // number of voices, 2 to 5
extern int maxsprung;   // largest leap of the leader melody in diatonic steps, 1 to 7
extern int maxabst;     // largest rhythmic distance of this canon, 0 to 9
extern int kanon_tiefe; // maxabst + 1: steps of one window, depth of the opening tree
extern int unters_tiefe; // 2 * maxabst: last time slot that the search examines
// 2: a fourth above the bass is a dissonance; 1: fourths are always consonant.
extern int quart_flag;
extern bool sackgassen_entfernen_flag; // true: dead ends are removed from the graph

// Derives kanon_tiefe and unters_tiefe from maxabst.
void tiefen_ableiten();
