// The musical names the system writes: intervals in the builder's listing and picture, note
// letters in the composer's scores.
#pragma once

// The German name of an interval of `groesse` diatonic steps: "Prim" (0) to "Oktav" (7).
// REQUIRES: 0 <= groesse <= 7.
const char* intervallname(int groesse);

// The letter of scale step `stufe` of C major, in lower case as LilyPond writes it: 'c' (0) to
// 'b' (6). REQUIRES: 0 <= stufe <= 6.
char tonbuchstabe(int stufe);

// The German name of pitch class `klasse`, as the builder's listing and picture write it: "c" (0)
// to "h" (6). REQUIRES: 0 <= klasse <= 6.
const char* tonname(int klasse);
