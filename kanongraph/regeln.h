// Score matrix and the three voice-leading rules that judge one time slot of it.
// Every rule and wrapper returns 1 when the slot passes and 0 when it breaks the rule.
#pragma once

namespace kanongraph {

struct einstellungen;

constexpr int KEIN_TON = -32768; // a cell in which the voice sounds no note
constexpr int satz_spalten = 20; // time slots 0 to 19, enough for rhythmic distances up to 9

// satz[v][t]: pitch of voice v+1 in time slot t relative to the leader's first note, or KEIN_TON.
// Only rows 0 to e.anz_stim-1 are used; changed only by setze and satz_leeren.
extern int satz[5][satz_spalten];

// Sets every cell of the matrix to KEIN_TON.
void satz_leeren();

int betrag(int x);

// Floor remainder modulo 7: 0 to 6 for c, d, e, f, g, a, b; -1 gives 6.
int pitch_class(int x);

// Places leader note number `index` with the given pitch (or KEIN_TON, which clears the
// same cells) into every voice, each at its own entry delay and transposition.
void setze(const einstellungen& e, int ton, int index);

// 1 when all sounding cells fit one diatonic triad.
int kons(const int* klang, int anzahl);
// 1 when no sounding cell lies a fourth, in any octave, above the lowest sounding cell.
int bass_quart(const int* klang, int anzahl);
// 1 when no two voices move in parallel unisons, octaves or fifths from `vorher` to `nachher`.
int parallelen(const int* vorher, const int* nachher, int anzahl);

// The rules on column t of the matrix, rows 0 to e.anz_stim-1.
int prf_kons(const einstellungen& e, int t);
int prf_bass_quart(const einstellungen& e, int t);
// REQUIRES: t >= 1; column t-1 is the earlier slot.
int prf_parallelen(const einstellungen& e, int t);

} // namespace kanongraph
