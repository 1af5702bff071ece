// Independent checker of a composed canon: reads the voices back from the MIDI file and judges
// them by the musical definitions of the voice-leading rules, without any of the project's code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "midi_leser.h"

// One voice of the entry schema: entry after `rhythmisch` slots, `intervallisch` diatonic steps higher.
struct einsatz {
    int rhythmisch;
    int intervallisch;
};

// What the canon was built from: the schema as entered (leader first) and the builder's settings.
struct kanon_vorgabe {
    std::vector<einsatz> schema;
    bool quarten_dissonant;
    int groesster_sprung;
    int laenge; // number of melody notes the walk must have produced
    // The tonal rules: f and h never sound together, no voice steps from f to h or from h to f.
    bool tonal = false;
    // Every slot under the fourth rule, the closing bars included (always so with `tonal`).
    bool schluss_pruefen = false;
    // Pitch class the leader's first note must have; given, it replaces the check of the centring.
    std::optional<int> grundton = std::nullopt;
    // All voices end with the leader's last note: voice v sings only the first laenge - r_v notes.
    bool schluss_gemeinsam = false;
};

// Result of a check; a canon obeys every rule exactly when `verstoesse` is empty.
struct pruef_bericht {
    std::vector<std::string> verstoesse; // one German line per violation, naming voice and slot
    std::vector<int> melodie;            // the leader's melody, relative to its first note
    int klangzeitpunkte = 0;             // slots in which several voices sound, each checked
    int quartzeitpunkte = 0;             // slots checked for a fourth above the bass
    int schlusszeitpunkte = 0;           // slots after the leader's last note in which several voices sound
};

// ---- Musical definitions on diatonic pitches (steps of C major, 0 = middle c) ----

// Diatonic pitch of a MIDI note number, or nothing for a note outside C major.
std::optional<int> diatonisch(int midi_ton);

// Pitch class 0..6 (c..b) of a diatonic pitch, also for negative pitches.
int tonklasse(int ton);

// True when all pitches lie in one triad {r, r+2, r+4} (mod 7) of the scale.
bool in_einem_dreiklang(const std::vector<int>& toene);

// True when some pitch lies a fourth, in any octave, above the lowest of them.
bool quarte_ueber_bass(const std::vector<int>& toene);

// True when the pitches hold f and h (pitch classes 3 and 6) together, in any octaves.
bool tritonus_im_klang(const std::vector<int>& toene);

// True when a step from one pitch to the next goes from f to h or from h to f, in any octaves.
bool tritonus_schritt(int von, int nach);

// True when two voices moving from (a0, b0) to (a1, b1) form parallel unisons, octaves or fifths.
bool parallel(int a0, int b0, int a1, int b1);

// ---- Which slots the builder's windows examine ----

// Slots (0 = the leader's first note) covered by a window's slots 1..`bis`: some window of the
// melody holds, in one of those slots, every note that sounds there in the whole canon.
std::vector<int> abgedeckte_zeitpunkte(const std::vector<einsatz>& schema, int laenge, int bis);

// Multi-voice slots whose triad, and voice pairs whose parallels, no window of the melody examines
// (window slots 1..2*largest distance, and the opening chord, which the builder judges on its
// own); one German line each. Empty when the builder guarantees all.
std::vector<std::string> ungepruefte_stellen(const std::vector<einsatz>& schema, int laenge);

// ---- The whole check ----

pruef_bericht pruefe_kanon(const midi_datei& datei, const kanon_vorgabe& vorgabe);
