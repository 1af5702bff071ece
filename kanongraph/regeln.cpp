// Score matrix and voice-leading rules. The rules work on at most five cells with
// 7-bit sets, so that the exhaustive search can call them for every candidate note.
#include "regeln.h"

#include "einstellungen.h"

namespace kanongraph {

// ---------------------------------------------------------------- matrix

void satz_leeren(satzmatrix& satz)
{
    for (auto& stimme : satz) {
        for (int& zelle : stimme) {
            zelle = KEIN_TON;
        }
    }
}

void setze(const einstellungen& e, satzmatrix& satz, int ton, int index)
{
    for (int v = 0; v < e.anz_stim; ++v) {
        // Voice v repeats the note r_abs[v] slots later and i_abs[v] steps higher: with delay 2
        // and interval 4, pitch 1 at index 3 becomes 5 in column 5. KEIN_TON is stored unshifted,
        // or comparisons with it would fail. The column is not checked and must stay below
        // satz_spalten.
        satz[static_cast<std::size_t>(v)][static_cast<std::size_t>(e.r_abs[v] + index)] =
            ton == KEIN_TON ? KEIN_TON : ton + e.i_abs[v];
    }
}

int betrag(int x)
{
    return x < 0 ? -x : x;
}

// ---------------------------------------------------------------- rules

// Bit k of the set stands for the triad with the pitch classes k-4, k-2 and k (mod 7);
// a note of class p belongs to the triads p, p+2 and p+4.
static int dreiklaenge_mit(int klasse)
{
    int muster = 21 << klasse;
    // Bits pushed beyond bit 6 wrap round to the bottom, as classes count modulo 7. Class 5 gives
    // 21 << 5 = 672, bits 5, 7 and 9, which folds to 37, bits 5, 0 and 2.
    if (muster > 127) {
        muster = ((muster & 0x3F80) >> 7) | (muster & 0x7F);
    }
    return muster;
}

int kons(const int* klang, int anzahl)
{
    // Starts with all seven triads and keeps those that contain every sounding note. Classes 0, 2
    // and 4 leave bit 4 alone; a further class 1 empties the set. Silence leaves it full and
    // passes.
    int menge = 127;
    for (int i = 0; i < anzahl && menge != 0; ++i) {
        if (klang[i] != KEIN_TON) {
            menge &= dreiklaenge_mit(pitch_class(klang[i]));
        }
    }
    return menge != 0 ? 1 : 0;
}

int bass_quart(const int* klang, int anzahl)
{
    int bass = 0;
    int klassen = 0;
    bool klingt = false;
    for (int i = 0; i < anzahl; ++i) {
        if (klang[i] == KEIN_TON) {
            continue;
        }
        // The flag marks the first sounding cell; the initial 0 of `bass` is itself a valid pitch
        // and would hide a bass above it.
        if (!klingt || klang[i] < bass) {
            bass = klang[i];
        }
        klingt = true;
        klassen |= 1 << pitch_class(klang[i]);
    }
    if (!klingt) {
        return 1;
    }
    // A fourth is three steps up, and comparing classes covers every octave: over bass 0 the pitch
    // 10 has class 3 and breaks the rule.
    return (klassen & (1 << pitch_class(bass + 3))) != 0 ? 0 : 1;
}

// Voice i must move; voice j then moves alike exactly when the signed interval stays.
int parallelen(const int* vorher, const int* nachher, int anzahl)
{
    for (int i = 0; i < anzahl - 1; ++i) {
        if (vorher[i] == KEIN_TON || nachher[i] == KEIN_TON || vorher[i] == nachher[i]) {
            continue;
        }
        for (int j = i + 1; j < anzahl; ++j) {
            if (vorher[j] == KEIN_TON || nachher[j] == KEIN_TON) {
                continue;
            }
            // The sign and size must both stay: 4 over 0 moving to 5 over 1 keeps d = 4 and fails,
            // while a fifth opening to a twelfth changes 4 to 11 and passes.
            const int d = nachher[i] - nachher[j];
            if (vollkommen(d) && vorher[i] - vorher[j] == d) {
                return 0;
            }
        }
    }
    return 1;
}

int ohne_tritonus(const int* klang, int anzahl, int grundklasse)
{
    for (int i = 0; i < anzahl; ++i) {
        for (int j = i + 1; j < anzahl; ++j) {
            // Rests are sorted out first, since KEIN_TON plus `grundklasse` would count as a
            // pitch. With `grundklasse` 3 the relative pitches 0 and 3 become classes 3 and 6, f
            // and h, and fail.
            if (klang[i] != KEIN_TON && klang[j] != KEIN_TON &&
                tritonus(klang[i] + grundklasse, klang[j] + grundklasse)) {
                return 0;
            }
        }
    }
    return 1;
}

// ---------------------------------------------------------------- wrappers

static void spalte(const einstellungen& e, const satzmatrix& satz, int t, int* klang)
{
    // Fills only the first anz_stim cells; the rest of the caller's array stays uninitialised, so
    // the rules must be given anz_stim as their count.
    for (int v = 0; v < e.anz_stim; ++v) {
        klang[v] = satz[static_cast<std::size_t>(v)][static_cast<std::size_t>(t)];
    }
}

int prf_kons(const einstellungen& e, const satzmatrix& satz, int t)
{
    int klang[hoechste_stimmenzahl];
    spalte(e, satz, t, klang);
    return kons(klang, e.anz_stim);
}

int prf_bass_quart(const einstellungen& e, const satzmatrix& satz, int t)
{
    int klang[hoechste_stimmenzahl];
    spalte(e, satz, t, klang);
    return bass_quart(klang, e.anz_stim);
}

int prf_parallelen(const einstellungen& e, const satzmatrix& satz, int t)
{
    int vorher[hoechste_stimmenzahl];
    int nachher[hoechste_stimmenzahl];
    spalte(e, satz, t - 1, vorher);
    spalte(e, satz, t, nachher);
    return parallelen(vorher, nachher, e.anz_stim);
}

int prf_tritonus(const einstellungen& e, const satzmatrix& satz, int t, int grundklasse)
{
    int klang[hoechste_stimmenzahl];
    spalte(e, satz, t, klang);
    return ohne_tritonus(klang, e.anz_stim, grundklasse);
}

int prf_tritonusschritt(const einstellungen& e, const satzmatrix& satz, int t, int grundklasse)
{
    int vorher[hoechste_stimmenzahl];
    int nachher[hoechste_stimmenzahl];
    spalte(e, satz, t - 1, vorher);
    spalte(e, satz, t, nachher);
    for (int v = 0; v < e.anz_stim; ++v) {
        // Each voice is compared with itself one slot earlier. A rest on either side breaks the
        // step, so f, rest, h passes.
        if (vorher[v] != KEIN_TON && nachher[v] != KEIN_TON &&
            tritonus(vorher[v] + grundklasse, nachher[v] + grundklasse)) {
            return 0;
        }
    }
    return 1;
}

} // namespace kanongraph
