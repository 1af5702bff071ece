// Look-ahead of the search. The rules of every slot that the search will test are known from
// the schema: which leader note each voice sings there. Once some of those notes are placed,
// a rule narrows the sets of the others: exactly, by trying every value, when one note of the
// rule is open; for the triad rule also when several are open, since it depends on pitch
// classes alone and the triad is the one witness they share. The leap limit ties neighbouring
// notes. Narrowing runs until nothing changes. The fourth rule and the parallels are only
// used with at most one open note: the fourth rule changes its verdict as lower notes arrive.
#include "vorausschau.h"

#include "einstellungen.h"
#include "regeln.h"

// ---------------------------------------------------------------- sets of pitches

static constexpr std::uint64_t volles_wort = ~std::uint64_t{0};
// Bits 128 to 140 of the last word.
static constexpr std::uint64_t letztes_wort = (std::uint64_t{1} << (tonmenge::anzahl - 128)) - 1;

static tonmenge volle_menge()
{
    return tonmenge{{volles_wort, volles_wort, letztes_wort}};
}

static bool leer(const tonmenge& m)
{
    return (m.wort[0] | m.wort[1] | m.wort[2]) == 0;
}

static bool gleich(const tonmenge& a, const tonmenge& b)
{
    return a.wort[0] == b.wort[0] && a.wort[1] == b.wort[1] && a.wort[2] == b.wort[2];
}

static void schneiden(tonmenge& m, const tonmenge& mit)
{
    for (int w = 0; w < 3; ++w) {
        m.wort[w] &= mit.wort[w];
    }
}

static void entfernen(tonmenge& m, int ton)
{
    const int i = ton - tonmenge::tiefster;
    m.wort[i >> 6] &= ~(std::uint64_t{1} << (i & 63));
}

// The set moved k pitches up (k > 0) or down (k < 0); pitches moved out of range are lost.
static tonmenge verschoben(const tonmenge& m, int k)
{
    tonmenge r{{0, 0, 0}};
    const int n = k < 0 ? -k : k;
    const int ganze = n >> 6;
    const int rest = n & 63;
    for (int w = 0; w < 3; ++w) {
        const int quelle = k > 0 ? w - ganze : w + ganze;
        if (quelle < 0 || quelle > 2) {
            continue;
        }
        if (k > 0) {
            r.wort[w] |= m.wort[quelle] << rest;
            if (rest != 0 && quelle >= 1) {
                r.wort[w] |= m.wort[quelle - 1] >> (64 - rest);
            }
        } else {
            r.wort[w] |= m.wort[quelle] >> rest;
            if (rest != 0 && quelle <= 1) {
                r.wort[w] |= m.wort[quelle + 1] << (64 - rest);
            }
        }
    }
    r.wort[2] &= letztes_wort;
    return r;
}

// Every pitch within `sprung` steps of some pitch of the set.
static tonmenge gedehnt(const tonmenge& m, int sprung)
{
    tonmenge r = m;
    for (int k = 1; k <= sprung; ++k) {
        const tonmenge hoch = verschoben(m, k);
        const tonmenge tief = verschoben(m, -k);
        for (int w = 0; w < 3; ++w) {
            r.wort[w] |= hoch.wort[w] | tief.wort[w];
        }
    }
    return r;
}

// Calls f(ton) for every pitch of the set, ascending.
template <typename F>
static void fuer_jeden_ton(const tonmenge& m, F f)
{
    for (int w = 0; w < 3; ++w) {
        std::uint64_t bits = m.wort[w];
        while (bits != 0) {
            const int b = __builtin_ctzll(bits);
            bits &= bits - 1;
            f(w * 64 + b + tonmenge::tiefster);
        }
    }
}

notenbereiche alle_bereiche()
{
    notenbereiche b;
    for (tonmenge& m : b.note) {
        m = volle_menge();
    }
    return b;
}

// ---------------------------------------------------------------- rules of the schema

// One slot's triad rule (and fourth rule where the search applies it): the leader note that
// each voice sings there, -1 where the voice is silent.
struct klang_regel {
    bool mit_quarte;
    int note[max_stimmen];
};

// The parallel rule between two voices i < j from one slot into the next: the leader notes
// sung by each of them before and after. Only pairs sounding in both slots can break it.
struct paar_regel {
    int stimme[2];
    int vorher[2];
    int nachher[2];
};

static klang_regel klaenge[20];
static int anz_klaenge;
static paar_regel paare[20 * 10];
static int anz_paare;

// pc_maske[p]: the pitches of class p. dreiklaenge[p]: bit r for each triad r, r+2, r+4
// (mod 7) that holds class p.
static tonmenge pc_maske[7];
static int dreiklaenge[7];

// Leader notes placed so far; only entries 0 to d are read.
static int werte[11];

// The leader note that voice v sings in slot t, or -1 when it is silent there.
static int gesungene_note(int v, int t)
{
    const int m = t - r_abs[v];
    return m >= 0 && m <= kanon_tiefe ? m : -1;
}

static void tabellen_anlegen()
{
    for (int p = 0; p < 7; ++p) {
        pc_maske[p] = tonmenge{{0, 0, 0}};
        dreiklaenge[p] = 0;
    }
    for (int ton = tonmenge::tiefster; ton < tonmenge::tiefster + tonmenge::anzahl; ++ton) {
        const int i = ton - tonmenge::tiefster;
        pc_maske[pitch_class(ton)].wort[i >> 6] |= std::uint64_t{1} << (i & 63);
    }
    for (int p = 0; p < 7; ++p) {
        for (int r = 0; r < 7; ++r) {
            const int klang[4] = {p, r, r + 2, r + 4};
            if (kons(klang, 4) == 1) {
                dreiklaenge[p] |= 1 << r;
            }
        }
    }
}

static void paare_anlegen(int t)
{
    for (int i = 0; i < anz_stim - 1; ++i) {
        for (int j = i + 1; j < anz_stim; ++j) {
            const paar_regel p{{i, j},
                               {gesungene_note(i, t - 1), gesungene_note(j, t - 1)},
                               {gesungene_note(i, t), gesungene_note(j, t)}};
            if (p.vorher[0] >= 0 && p.vorher[1] >= 0 && p.nachher[0] >= 0 && p.nachher[1] >= 0) {
                paare[anz_paare++] = p;
            }
        }
    }
}

void vorausschau_vorbereiten()
{
    tabellen_anlegen();
    anz_klaenge = 0;
    anz_paare = 0;
    const int letzter = unters_tiefe > kanon_tiefe ? unters_tiefe : kanon_tiefe;
    for (int t = 1; t <= letzter; ++t) {
        klang_regel& k = klaenge[anz_klaenge++];
        k.mit_quarte = t <= kanon_tiefe && quart_flag == 2;
        for (int v = 0; v < max_stimmen; ++v) {
            k.note[v] = v < anz_stim ? gesungene_note(v, t) : -1;
        }
        paare_anlegen(t);
    }
}

// ---------------------------------------------------------------- judging with placed notes

static bool klang_besteht(const klang_regel& k)
{
    int klang[max_stimmen];
    for (int v = 0; v < anz_stim; ++v) {
        klang[v] = k.note[v] >= 0 ? werte[k.note[v]] + i_abs[v] : KEIN_TON;
    }
    if (kons(klang, anz_stim) == 0) {
        return false;
    }
    return !k.mit_quarte || bass_quart(klang, anz_stim) == 1;
}

static bool paar_besteht(const paar_regel& p)
{
    int vorher[2];
    int nachher[2];
    for (int s = 0; s < 2; ++s) {
        vorher[s] = werte[p.vorher[s]] + i_abs[p.stimme[s]];
        nachher[s] = werte[p.nachher[s]] + i_abs[p.stimme[s]];
    }
    return parallelen(vorher, nachher, 2) == 1;
}

// Keeps in the set of note m only the values with which `besteht` holds, the other notes as
// placed. Returns false when none is left.
template <typename F>
static bool einzeln_pruefen(int m, tonmenge& menge, bool& geaendert, F besteht)
{
    const tonmenge vorher = menge;
    fuer_jeden_ton(vorher, [&](int ton) {
        werte[m] = ton;
        if (!besteht()) {
            entfernen(menge, ton);
        }
    });
    geaendert = geaendert || !gleich(vorher, menge);
    return !leer(menge);
}

// ---------------------------------------------------------------- narrowing

// The open notes (those after d) among the given ones, each once; returns their number.
static int offene_noten(const int* noten, int anzahl, int d, int* offen)
{
    int n = 0;
    for (int k = 0; k < anzahl; ++k) {
        const int m = noten[k];
        if (m <= d) {
            continue;
        }
        bool schon = false;
        for (int o = 0; o < n; ++o) {
            schon = schon || offen[o] == m;
        }
        if (!schon) {
            offen[n++] = m;
        }
    }
    return n;
}

// Triads that the voices singing note m in this slot allow when m has pitch class p.
static int erlaubte_dreiklaenge(const klang_regel& k, int m, int p)
{
    int menge = 127;
    for (int v = 0; v < anz_stim; ++v) {
        if (k.note[v] == m) {
            menge &= dreiklaenge[pitch_class(p + i_abs[v])];
        }
    }
    return menge;
}

// Triads that some value of the set of note m allows.
static int moegliche_dreiklaenge(const klang_regel& k, int m, const tonmenge& menge)
{
    int moeglich = 0;
    for (int p = 0; p < 7; ++p) {
        const tonmenge& maske = pc_maske[p];
        if ((menge.wort[0] & maske.wort[0]) | (menge.wort[1] & maske.wort[1]) |
            (menge.wort[2] & maske.wort[2])) {
            moeglich |= erlaubte_dreiklaenge(k, m, p);
        }
    }
    return moeglich;
}

// Triad rule with several open notes: a triad must hold the placed notes and, for every open
// note, some value of its set; each value keeps its place only if it fits such a triad.
static bool dreiklang_eingrenzen(const klang_regel& k, int d, const int* offen, int anzahl,
                                 notenbereiche& b, bool& geaendert)
{
    int fest = 127;
    for (int v = 0; v < anz_stim; ++v) {
        if (k.note[v] >= 0 && k.note[v] <= d) {
            fest &= dreiklaenge[pitch_class(werte[k.note[v]] + i_abs[v])];
        }
    }
    int moeglich[max_stimmen];
    for (int o = 0; o < anzahl; ++o) {
        moeglich[o] = moegliche_dreiklaenge(k, offen[o], b.note[offen[o]]);
    }
    for (int o = 0; o < anzahl; ++o) {
        int uebrige = fest;
        for (int q = 0; q < anzahl; ++q) {
            if (q != o) {
                uebrige &= moeglich[q];
            }
        }
        tonmenge zulaessig{{0, 0, 0}};
        for (int p = 0; p < 7; ++p) {
            if ((erlaubte_dreiklaenge(k, offen[o], p) & uebrige) != 0) {
                for (int w = 0; w < 3; ++w) {
                    zulaessig.wort[w] |= pc_maske[p].wort[w];
                }
            }
        }
        tonmenge& menge = b.note[offen[o]];
        const tonmenge vorher = menge;
        schneiden(menge, zulaessig);
        geaendert = geaendert || !gleich(vorher, menge);
        if (leer(menge)) {
            return false;
        }
    }
    return true;
}

static bool klang_eingrenzen(const klang_regel& k, int d, notenbereiche& b, bool& geaendert)
{
    int offen[max_stimmen];
    const int anzahl = offene_noten(k.note, anz_stim, d, offen);
    if (anzahl == 0) {
        return klang_besteht(k);
    }
    if (anzahl == 1) {
        return einzeln_pruefen(offen[0], b.note[offen[0]], geaendert, [&] { return klang_besteht(k); });
    }
    return dreiklang_eingrenzen(k, d, offen, anzahl, b, geaendert);
}

static bool paar_eingrenzen(const paar_regel& p, int d, notenbereiche& b, bool& geaendert)
{
    const int noten[4] = {p.vorher[0], p.vorher[1], p.nachher[0], p.nachher[1]};
    int offen[4];
    const int anzahl = offene_noten(noten, 4, d, offen);
    if (anzahl == 0) {
        return paar_besteht(p);
    }
    if (anzahl == 1) {
        return einzeln_pruefen(offen[0], b.note[offen[0]], geaendert, [&] { return paar_besteht(p); });
    }
    return true;
}

// Neighbouring notes lie at most maxsprung apart, forwards from note d and backwards. An empty
// set anywhere empties every set between it and note d, so note d+1 tells.
static bool spruenge_eingrenzen(int d, notenbereiche& b, bool& geaendert)
{
    for (int m = d + 1; m <= kanon_tiefe; ++m) {
        const tonmenge vorher = b.note[m];
        schneiden(b.note[m], gedehnt(b.note[m - 1], maxsprung));
        geaendert = geaendert || !gleich(vorher, b.note[m]);
    }
    for (int m = kanon_tiefe - 1; m > d; --m) {
        const tonmenge vorher = b.note[m];
        schneiden(b.note[m], gedehnt(b.note[m + 1], maxsprung));
        geaendert = geaendert || !gleich(vorher, b.note[m]);
    }
    return d == kanon_tiefe || !leer(b.note[d + 1]);
}

static bool eine_runde(int d, notenbereiche& b, bool& geaendert)
{
    if (!spruenge_eingrenzen(d, b, geaendert)) {
        return false;
    }
    for (int k = 0; k < anz_klaenge; ++k) {
        if (!klang_eingrenzen(klaenge[k], d, b, geaendert)) {
            return false;
        }
    }
    for (int p = 0; p < anz_paare; ++p) {
        if (!paar_eingrenzen(paare[p], d, b, geaendert)) {
            return false;
        }
    }
    return true;
}

bool vorausschau(int d, notenbereiche& bereiche)
{
    for (int m = 0; m <= d; ++m) {
        werte[m] = satz[0][m];
    }
    bereiche.note[d] = tonmenge{{0, 0, 0}};
    const int i = werte[d] - tonmenge::tiefster;
    bereiche.note[d].wort[i >> 6] |= std::uint64_t{1} << (i & 63);
    bool geaendert = true;
    while (geaendert) {
        geaendert = false;
        if (!eine_runde(d, bereiche, geaendert)) {
            return false;
        }
    }
    return true;
}
