// The limits of the system, the same for the builder's questions and options, the pools and
// tables sized by them, and the composer's checks of the graph file.
#pragma once

constexpr int hoechste_stimmenzahl = 5;               // the leader and at most four following voices
constexpr int groesster_rhythmischer_abstand = 9;     // notes after the leader, from 0
constexpr int groesster_intervallischer_abstand = 35; // diatonic steps above or below the leader
constexpr int groesster_schritt = 7;                  // a step of the melody: at most an octave either way
constexpr int kleinster_sprung = 1;                   // the largest leap a user may ask for: a second ...
constexpr int groesster_sprung = groesster_schritt;   // ... to an octave
