// Settings of one canon: written by the dialogue (or the command line) and handed, never
// changed, to every later stage.
#pragma once

#include "grenzen.h"

namespace kanongraph {

// Whether a fourth above the lowest voice counts as a dissonance.
enum class quartenregel {
    dissonant, // the fourth rule is applied: no fourth, in any octave, above the bass
    konsonant  // fourths are always consonant
};

struct einstellungen {
    int anz_stim = 2; // number of voices, 2 to 5
    // Rhythmic entry distance of each voice in time slots. Index 0 is the leader (always 0),
    // index k-1 voice k (0 to 9). Entries at anz_stim and above are never read.
    int r_abs[hoechste_stimmenzahl] = {0, 0, 0, 0, 0};
    // Intervallic entry distance of each voice in diatonic steps, positive upwards.
    // Index 0 is always 0, index k-1 voice k (-35 to 35).
    int i_abs[hoechste_stimmenzahl] = {0, 0, 0, 0, 0};
    int maxsprung = 1;    // largest leap of the leader melody in diatonic steps, 1 to 7
    int maxabst = 0;      // largest rhythmic distance of this canon, 0 to 9
    int kanon_tiefe = 1;  // maxabst + 1: steps of one window, depth of the opening tree
    int unters_tiefe = 0; // 2 * maxabst: last time slot that the search examines
    quartenregel quarte = quartenregel::dissonant;
    bool sackgassen_entfernen = false; // true: dead ends are removed from the graph
    bool tonal = false;                // the two tonal rules on the pitches as written; closing bars checked
    bool schluss_pruefen = false;      // every rule also in the closing bars, on a modal graph

    // Whether the closing bars are held to every rule, so that the graph marks the nodes a melody may end on.
    bool schluss_geprueft() const { return tonal || schluss_pruefen; }

    // Derives maxabst, kanon_tiefe and unters_tiefe from the voices.
    void tiefen_ableiten()
    {
        maxabst = 0;
        for (int v = 1; v < anz_stim; ++v) {
            maxabst = r_abs[v] > maxabst ? r_abs[v] : maxabst;
        }
        kanon_tiefe = maxabst + 1;
        unters_tiefe = 2 * maxabst;
    }
};

} // namespace kanongraph
