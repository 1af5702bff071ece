// Score matrix and the three voice-leading rules that judge one time slot of it.
// Every rule and wrapper returns 1 when the slot passes and 0 when it breaks the rule.
#pragma once

#include "grenzen.h"

#include <array>

namespace kanongraph {

struct einstellungen;

constexpr int KEIN_TON = -32768; // a cell in which the voice sounds no note
// Time slots 0 to 19: the last note of a window of ten steps in the voice entering nine notes late.
constexpr int satz_spalten = 2 * groesster_rhythmischer_abstand + 2;

// The score matrix: [v][t] is the pitch of voice v+1 in time slot t relative to the leader's first
// note, or KEIN_TON. Only rows 0 to e.anz_stim-1 are used; changed only by setze and satz_leeren.
using satzmatrix = std::array<std::array<int, satz_spalten>, hoechste_stimmenzahl>;

// Sets every cell of the matrix to KEIN_TON.
void satz_leeren(satzmatrix& satz);

int betrag(int x);

// Floor remainder modulo 7: 0 to 6 for c, d, e, f, g, a, b; -1 gives 6. Inline, since every rule
// asks it for every cell.
inline int pitch_class(int x)
{
    return x >= 0 ? x % 7 : 6 - (-1 - x) % 7;
}

// True for a perfect interval of either direction: unison, fifth or octave, in any octave.
// Inline, since the search's look-ahead asks it for every candidate note.
inline bool vollkommen(int intervall)
{
    const int rest = (intervall < 0 ? -intervall : intervall) % 7;
    return rest == 0 || rest == 4;
}

// Places leader note number `index` with the given pitch (or KEIN_TON, which clears the
// same cells) into every voice, each at its own entry delay and transposition.
void setze(const einstellungen& e, satzmatrix& satz, int ton, int index);

// 1 when all sounding cells fit one diatonic triad.
int kons(const int* klang, int anzahl);
// 1 when no sounding cell lies a fourth, in any octave, above the lowest sounding cell.
int bass_quart(const int* klang, int anzahl);
// 1 when no two voices move in parallel unisons, octaves or fifths from `vorher` to `nachher`.
int parallelen(const int* vorher, const int* nachher, int anzahl);

// True when the two pitches are f and h, in either order and any octaves: the tritone of the scale.
inline bool tritonus(int a, int b)
{
    const int summe = pitch_class(a) + pitch_class(b);
    return summe == 9 && (pitch_class(a) == 3 || pitch_class(a) == 6);
}
// 1 when no two sounding cells are f and h, the pitches taken `grundklasse` steps above c.
int ohne_tritonus(const int* klang, int anzahl, int grundklasse);

// The rules on column t of the matrix, rows 0 to e.anz_stim-1.
int prf_kons(const einstellungen& e, const satzmatrix& satz, int t);
int prf_bass_quart(const einstellungen& e, const satzmatrix& satz, int t);
// REQUIRES: t >= 1; column t-1 is the earlier slot.
int prf_parallelen(const einstellungen& e, const satzmatrix& satz, int t);
// The vertical tonal rule on column t, the leader's first note of pitch class `grundklasse`.
int prf_tritonus(const einstellungen& e, const satzmatrix& satz, int t, int grundklasse);
// The melodic tonal rule for every voice from column t-1 to t. REQUIRES: t >= 1.
int prf_tritonusschritt(const einstellungen& e, const satzmatrix& satz, int t, int grundklasse);

} // namespace kanongraph
