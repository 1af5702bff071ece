// Look-ahead of the search. The rules of every slot that the search will test are known from
// the schema: which leader note each voice sings there. Once some of those notes are placed,
// a rule narrows the sets of the others: exactly, by trying every value, when one note of the
// rule is open, or two with few values left (neighbours together with the leap limit);
// the triad rule also when more are open, since it depends on pitch classes alone and the
// triad is the one witness they share. The leap limit ties neighbouring notes. A rule is taken
// up again only when the set of one of its notes has changed, until nothing changes. Rules
// with more open notes than that are left alone; the fourth rule in particular changes its
// verdict as lower notes arrive and is only judged on complete assignments.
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

// Every pitch within `sprung` steps of some pitch of the set. Each round doubles the reach
// already covered, up to `sprung`, in both directions.
static tonmenge gedehnt(const tonmenge& m, int sprung)
{
    tonmenge hoch = m;
    tonmenge tief = m;
    for (int erreicht = 0, schritt = 1; erreicht < sprung; erreicht += schritt, schritt *= 2) {
        schritt = schritt < sprung - erreicht ? schritt : sprung - erreicht;
        const tonmenge h = verschoben(hoch, schritt);
        const tonmenge t = verschoben(tief, -schritt);
        for (int w = 0; w < 3; ++w) {
            hoch.wort[w] |= h.wort[w];
            tief.wort[w] |= t.wort[w];
        }
    }
    for (int w = 0; w < 3; ++w) {
        hoch.wort[w] |= tief.wort[w];
    }
    return hoch;
}

// The pitches von to bis, both included, within the range of a set.
static tonmenge zwischen(int von, int bis)
{
    tonmenge m{{0, 0, 0}};
    const int erster = von - tonmenge::tiefster < 0 ? 0 : von - tonmenge::tiefster;
    const int letzter = bis - tonmenge::tiefster >= tonmenge::anzahl ? tonmenge::anzahl - 1 : bis - tonmenge::tiefster;
    for (int w = 0; w < 3; ++w) {
        const int unten = erster > w * 64 ? erster - w * 64 : 0;
        const int oben = letzter < w * 64 + 63 ? letzter - w * 64 : 63;
        if (unten <= oben) {
            const std::uint64_t bis_oben = oben == 63 ? volles_wort : (std::uint64_t{1} << (oben + 1)) - 1;
            m.wort[w] = bis_oben & ~((std::uint64_t{1} << unten) - 1);
        }
    }
    return m;
}

static void hinzufuegen(tonmenge& m, int ton)
{
    const int i = ton - tonmenge::tiefster;
    m.wort[i >> 6] |= std::uint64_t{1} << (i & 63);
}

static int groesse(const tonmenge& m)
{
    return __builtin_popcountll(m.wort[0]) + __builtin_popcountll(m.wort[1]) + __builtin_popcountll(m.wort[2]);
}

// Narrows m to `neu` (a subset); records a change in bit `note` of `geaendert`.
static void ersetzen(tonmenge& m, const tonmenge& neu, int note, int& geaendert)
{
    if (!gleich(m, neu)) {
        m = neu;
        geaendert |= 1 << note;
    }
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

// Whether f(ton) holds for some pitch of the set; tries them ascending and stops at the first.
template <typename F>
static bool irgendein_ton(const tonmenge& m, F f)
{
    for (int w = 0; w < 3; ++w) {
        std::uint64_t bits = m.wort[w];
        while (bits != 0) {
            const int b = __builtin_ctzll(bits);
            bits &= bits - 1;
            if (f(w * 64 + b + tonmenge::tiefster)) {
                return true;
            }
        }
    }
    return false;
}

static tonmenge tonmenge_von(int ton)
{
    tonmenge m{{0, 0, 0}};
    hinzufuegen(m, ton);
    return m;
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
// each voice sings there, -1 where the voice is silent; maske has bit m for each note m sung.
struct klang_regel {
    int slot;
    bool mit_quarte;
    int note[max_stimmen];
    int maske;
};

// The parallel rule between two voices i < j from one slot into the next: the leader notes
// sung by each of them before and after. Only pairs sounding in both slots can break it.
struct paar_regel {
    int slot; // the later of the two slots
    int stimme[2];
    int vorher[2];
    int nachher[2];
    int maske;
};

// The settings the rules below were derived from, copied when the search starts.
static einstellungen es;

static klang_regel klaenge[20];
static int anz_klaenge;
static paar_regel paare[20 * 10];
static int anz_paare;

// pc_maske[p]: the pitches of class p. dreiklaenge[p]: bit r for each triad r, r+2, r+4
// (mod 7) that holds class p.
static tonmenge pc_maske[7];
static int dreiklaenge[7];

// Leader notes placed so far, and the trial values of open notes while a rule is judged.
static int werte[11];

// Two open notes are tried against each other when at most this many pairs of values are left.
static constexpr int paar_versuche = 256;

// The leader note that voice v sings in slot t, or -1 when it is silent there.
static int gesungene_note(int v, int t)
{
    const int m = t - es.r_abs[v];
    return m >= 0 && m <= es.kanon_tiefe ? m : -1;
}

static void tabellen_anlegen()
{
    for (int p = 0; p < 7; ++p) {
        pc_maske[p] = tonmenge{{0, 0, 0}};
        dreiklaenge[p] = 0;
    }
    for (int ton = tonmenge::tiefster; ton < tonmenge::tiefster + tonmenge::anzahl; ++ton) {
        hinzufuegen(pc_maske[pitch_class(ton)], ton);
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
    for (int i = 0; i < es.anz_stim - 1; ++i) {
        for (int j = i + 1; j < es.anz_stim; ++j) {
            paar_regel p{t,
                         {i, j},
                         {gesungene_note(i, t - 1), gesungene_note(j, t - 1)},
                         {gesungene_note(i, t), gesungene_note(j, t)},
                         0};
            if (p.vorher[0] >= 0 && p.vorher[1] >= 0 && p.nachher[0] >= 0 && p.nachher[1] >= 0) {
                p.maske = 1 << p.vorher[0] | 1 << p.vorher[1] | 1 << p.nachher[0] | 1 << p.nachher[1];
                paare[anz_paare++] = p;
            }
        }
    }
}

void vorausschau_vorbereiten(const einstellungen& e)
{
    es = e;
    tabellen_anlegen();
    anz_klaenge = 0;
    anz_paare = 0;
    const int letzter = es.unters_tiefe > es.kanon_tiefe ? es.unters_tiefe : es.kanon_tiefe;
    for (int t = 1; t <= letzter; ++t) {
        klang_regel& k = klaenge[anz_klaenge++];
        k.slot = t;
        k.mit_quarte = t <= es.kanon_tiefe && es.quart_flag == 2;
        k.maske = 0;
        for (int v = 0; v < max_stimmen; ++v) {
            k.note[v] = v < es.anz_stim ? gesungene_note(v, t) : -1;
            if (k.note[v] >= 0) {
                k.maske |= 1 << k.note[v];
            }
        }
        paare_anlegen(t);
    }
}

// A triad rule with one note sung by every voice sounding passes or fails whatever that note;
// a parallel rule between two voices singing the same notes at an imperfect interval never fails.
static bool klang_fest(const klang_regel& k)
{
    return (k.maske & (k.maske - 1)) == 0;
}

static bool paar_fest(const paar_regel& p)
{
    const int abstand = betrag(es.i_abs[p.stimme[0]] - es.i_abs[p.stimme[1]]) % 7;
    return p.vorher[0] == p.vorher[1] && abstand != 0 && abstand != 4;
}

int entscheidende_noten(int d)
{
    const int gesetzt = (2 << d) - 1;
    int noten = 1 << d;
    // Rules of slot t are tested by the search once note t is placed, the closing slots at the end.
    for (int k = 0; k < anz_klaenge; ++k) {
        if (klaenge[k].slot > d && !klang_fest(klaenge[k])) {
            noten |= klaenge[k].maske & gesetzt;
        }
    }
    for (int p = 0; p < anz_paare; ++p) {
        if (paare[p].slot > d && !paar_fest(paare[p])) {
            noten |= paare[p].maske & gesetzt;
        }
    }
    return noten;
}

// ---------------------------------------------------------------- judging with trial values

static bool klang_besteht(const klang_regel& k)
{
    int klang[max_stimmen];
    for (int v = 0; v < es.anz_stim; ++v) {
        klang[v] = k.note[v] >= 0 ? werte[k.note[v]] + es.i_abs[v] : KEIN_TON;
    }
    if (kons(klang, es.anz_stim) == 0) {
        return false;
    }
    return !k.mit_quarte || bass_quart(klang, es.anz_stim) == 1;
}

static bool paar_besteht(const paar_regel& p)
{
    int vorher[2];
    int nachher[2];
    for (int s = 0; s < 2; ++s) {
        vorher[s] = werte[p.vorher[s]] + es.i_abs[p.stimme[s]];
        nachher[s] = werte[p.nachher[s]] + es.i_abs[p.stimme[s]];
    }
    return parallelen(vorher, nachher, 2) == 1;
}

// ---------------------------------------------------------------- narrowing by one rule

// Keeps in the set of note m only the values with which `besteht` holds, the other notes as
// in werte. Returns false when none is left.
template <typename F>
static bool einzeln_pruefen(int m, notenbereiche& b, int& geaendert, F besteht)
{
    tonmenge neu{{0, 0, 0}};
    fuer_jeden_ton(b.note[m], [&](int ton) {
        werte[m] = ton;
        if (besteht()) {
            hinzufuegen(neu, ton);
        }
    });
    ersetzen(b.note[m], neu, m, geaendert);
    return !leer(neu);
}

// The values of the set of note `eine` for which some value of note `andere` (within the leap
// limit when they are neighbours) lets `besteht` hold.
template <typename F>
static tonmenge gestuetzt(int eine, int andere, const notenbereiche& b, F besteht)
{
    const bool nachbarn = andere - eine == 1 || eine - andere == 1;
    tonmenge neu{{0, 0, 0}};
    fuer_jeden_ton(b.note[eine], [&](int ton) {
        werte[eine] = ton;
        tonmenge partner = b.note[andere];
        if (nachbarn) {
            schneiden(partner, zwischen(ton - es.maxsprung, ton + es.maxsprung));
        }
        if (irgendein_ton(partner, [&](int partnerton) {
                werte[andere] = partnerton;
                return besteht();
            })) {
            hinzufuegen(neu, ton);
        }
    });
    return neu;
}

// Keeps in the sets of the open notes m1 and m2 only the values that some value of the other
// note supports.
template <typename F>
static bool paarweise_pruefen(int m1, int m2, notenbereiche& b, int& geaendert, F besteht)
{
    ersetzen(b.note[m1], gestuetzt(m1, m2, b, besteht), m1, geaendert);
    ersetzen(b.note[m2], gestuetzt(m2, m1, b, besteht), m2, geaendert);
    return !leer(b.note[m1]) && !leer(b.note[m2]);
}

template <typename F>
static bool offen_pruefen(const int* offen, int anzahl, notenbereiche& b, int& geaendert, F besteht)
{
    if (anzahl == 0) {
        return besteht();
    }
    if (anzahl == 1) {
        return einzeln_pruefen(offen[0], b, geaendert, besteht);
    }
    if (anzahl == 2 && groesse(b.note[offen[0]]) * groesse(b.note[offen[1]]) <= paar_versuche) {
        return paarweise_pruefen(offen[0], offen[1], b, geaendert, besteht);
    }
    return true;
}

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
    for (int v = 0; v < es.anz_stim; ++v) {
        if (k.note[v] == m) {
            menge &= dreiklaenge[pitch_class(p + es.i_abs[v])];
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

// Triad rule on pitch classes: a triad must hold the placed notes and, for every open note,
// some value of its set; each value keeps its place only if it fits such a triad.
static bool dreiklang_eingrenzen(const klang_regel& k, int d, const int* offen, int anzahl,
                                 notenbereiche& b, int& geaendert)
{
    int fest = 127;
    for (int v = 0; v < es.anz_stim; ++v) {
        if (k.note[v] >= 0 && k.note[v] <= d) {
            fest &= dreiklaenge[pitch_class(werte[k.note[v]] + es.i_abs[v])];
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
        tonmenge neu = b.note[offen[o]];
        schneiden(neu, zulaessig);
        ersetzen(b.note[offen[o]], neu, offen[o], geaendert);
        if (leer(neu)) {
            return false;
        }
    }
    return true;
}

static bool klang_eingrenzen(const klang_regel& k, int d, notenbereiche& b, int& geaendert)
{
    int offen[max_stimmen];
    const int anzahl = offene_noten(k.note, es.anz_stim, d, offen);
    if (anzahl > 0 && !dreiklang_eingrenzen(k, d, offen, anzahl, b, geaendert)) {
        return false;
    }
    // With one open note the triad rule on pitch classes is already exact.
    if (anzahl == 1 && !k.mit_quarte) {
        return true;
    }
    return offen_pruefen(offen, anzahl, b, geaendert, [&] { return klang_besteht(k); });
}

static bool paar_eingrenzen(const paar_regel& p, int d, notenbereiche& b, int& geaendert)
{
    const int noten[4] = {p.vorher[0], p.vorher[1], p.nachher[0], p.nachher[1]};
    int offen[4];
    const int anzahl = offene_noten(noten, 4, d, offen);
    return offen_pruefen(offen, anzahl, b, geaendert, [&] { return paar_besteht(p); });
}

// Neighbouring notes m and m+1 lie at most maxsprung apart.
static bool sprung_eingrenzen(int m, notenbereiche& b, int& geaendert)
{
    tonmenge neu = b.note[m + 1];
    schneiden(neu, gedehnt(b.note[m], es.maxsprung));
    ersetzen(b.note[m + 1], neu, m + 1, geaendert);
    neu = b.note[m];
    schneiden(neu, gedehnt(b.note[m + 1], es.maxsprung));
    ersetzen(b.note[m], neu, m, geaendert);
    return !leer(neu);
}

// ---------------------------------------------------------------- narrowing to the end

// Takes up every rule that reads a note whose set changed (bit m of `jetzt`); the changes it
// makes go into `geaendert` for the next round.
static bool eine_runde(int d, int jetzt, notenbereiche& b, int& geaendert)
{
    for (int m = d; m < es.kanon_tiefe; ++m) {
        if ((jetzt & (3 << m)) != 0 && !sprung_eingrenzen(m, b, geaendert)) {
            return false;
        }
    }
    for (int k = 0; k < anz_klaenge; ++k) {
        if ((klaenge[k].maske & jetzt) != 0 && !klang_eingrenzen(klaenge[k], d, b, geaendert)) {
            return false;
        }
    }
    for (int p = 0; p < anz_paare; ++p) {
        if ((paare[p].maske & jetzt) != 0 && !paar_eingrenzen(paare[p], d, b, geaendert)) {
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
    bereiche.note[d] = tonmenge_von(werte[d]);
    // The parent branch left its sets settled; only note d has changed since. At note 0 every
    // rule is taken up once.
    int jetzt = d == 0 ? (1 << (es.kanon_tiefe + 1)) - 1 : 1 << d;
    while (jetzt != 0) {
        int geaendert = 0;
        if (!eine_runde(d, jetzt, bereiche, geaendert)) {
            return false;
        }
        jetzt = geaendert;
    }
    return true;
}
