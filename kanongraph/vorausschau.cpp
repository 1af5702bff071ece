// Look-ahead of the search. The rules of every slot that the search will test are known from
// the schema: which leader note each voice sings there. They are compiled once per search into
// small tables, so that narrowing a set costs a few word operations instead of judging values:
// - a slot's triad rule works on pitch classes, one 7-bit set of triads shared by all notes;
//   with one note open it is exact, the fourth rule included (the lowest voice is either a
//   placed one or that note's, which splits its values at one pitch);
// - with two notes open, every value of the narrower set is tried as placed, which is exact
//   for that rule together with the leap limit between neighbours;
// - a parallel rule with one note open forbids at most one value, found by solving for it,
//   and with two open only when one of them is down to one pitch; two voices singing the same
//   notes a perfect interval apart must repeat every note;
// - the leap limit ties neighbouring notes.
// A rule with one note open depends on the placed notes alone and is applied once, when it
// comes down to that; the others are taken up again whenever the set of one of their notes
// changes, until nothing changes. Rules with more open notes narrow nothing beyond the triads.
// The tables of pitch classes and triads that no schema changes are computed by the compiler;
// the tables of one schema belong to a vorausschau object, so searches never share them.
#include "vorausschau.h"

#include "regeln.h"

namespace kanongraph {

using std::uint64_t;

// ---------------------------------------------------------------- sets of pitches

static constexpr uint64_t volles_wort = ~uint64_t{0};
// Bits 128 to 140 of the last word.
static constexpr uint64_t letztes_wort = (uint64_t{1} << (tonmenge::anzahl - 128)) - 1;

static constexpr tonmenge volle_menge()
{
    return tonmenge{{volles_wort, volles_wort, letztes_wort}};
}

static constexpr bool leer(const tonmenge& m)
{
    return (m.wort[0] | m.wort[1] | m.wort[2]) == 0;
}

static constexpr bool gleich(const tonmenge& a, const tonmenge& b)
{
    return ((a.wort[0] ^ b.wort[0]) | (a.wort[1] ^ b.wort[1]) | (a.wort[2] ^ b.wort[2])) == 0;
}

static constexpr tonmenge und(const tonmenge& a, const tonmenge& b)
{
    return tonmenge{{a.wort[0] & b.wort[0], a.wort[1] & b.wort[1], a.wort[2] & b.wort[2]}};
}

static constexpr tonmenge oder(const tonmenge& a, const tonmenge& b)
{
    return tonmenge{{a.wort[0] | b.wort[0], a.wort[1] | b.wort[1], a.wort[2] | b.wort[2]}};
}

static constexpr bool trifft(const tonmenge& a, const tonmenge& b)
{
    return ((a.wort[0] & b.wort[0]) | (a.wort[1] & b.wort[1]) | (a.wort[2] & b.wort[2])) != 0;
}

// The set moved k pitches up or down, 1 <= k <= 63; pitches moved out of range are lost.
static constexpr tonmenge hoeher(const tonmenge& m, int k)
{
    return tonmenge{{m.wort[0] << k, (m.wort[1] << k) | (m.wort[0] >> (64 - k)),
                     ((m.wort[2] << k) | (m.wort[1] >> (64 - k))) & letztes_wort}};
}

static constexpr tonmenge tiefer(const tonmenge& m, int k)
{
    return tonmenge{
        {(m.wort[0] >> k) | (m.wort[1] << (64 - k)), (m.wort[1] >> k) | (m.wort[2] << (64 - k)), m.wort[2] >> k}};
}

// From the lowest to the highest pitch of the set: a bound on its size, cheaper than counting;
// 0 for the empty set.
static constexpr int spanne(const tonmenge& m)
{
    int unten = -1;
    int oben = -1;
    for (int w = 0; w < 3; ++w) {
        if (m.wort[w] != 0) {
            unten = unten < 0 ? w * 64 + __builtin_ctzll(m.wort[w]) : unten;
            oben = w * 64 + 63 - __builtin_clzll(m.wort[w]);
        }
    }
    return oben - unten + (unten >= 0 ? 1 : 0);
}

static constexpr int index_von(int ton)
{
    return ton - tonmenge::tiefster;
}

static constexpr void hinzufuegen(tonmenge& m, int ton)
{
    const int i = index_von(ton);
    m.wort[i >> 6] |= uint64_t{1} << (i & 63);
}

static constexpr void entfernen(tonmenge& m, int ton)
{
    const int i = index_von(ton);
    if (i >= 0 && i < tonmenge::anzahl) {
        m.wort[i >> 6] &= ~(uint64_t{1} << (i & 63));
    }
}

static constexpr tonmenge tonmenge_von(int ton)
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

// ---------------------------------------------------------------- tables of every search

// The tables that depend on no schema, computed once by the compiler and never written.
struct feste_tabellen {
    // Pitch class of the pitch with set index i (pitch -70 has class 0); pitch class of any
    // pitch within 256 of 0, which covers every cell and every fourth above one.
    int klasse_bei[tonmenge::anzahl];
    int klasse_von[512];
    // klassen_menge[k]: the pitches whose class is in the 7-bit set k.
    tonmenge klassen_menge[128];
    // unter[i]: the pitches with set index below i, 0 <= i <= 141.
    tonmenge unter[tonmenge::anzahl + 1];
    // gedreht[k][r]: the class set k with every class raised by r (mod 7).
    int gedreht[128][7];
    // dreiklaenge[p]: bit r for each triad r, r+2, r+4 (mod 7) that holds class p.
    int dreiklaenge[7];
};

static constexpr feste_tabellen feste_tabellen_berechnen()
{
    feste_tabellen t{};
    for (int x = -256; x < 256; ++x) {
        t.klasse_von[x + 256] = (x % 7 + 7) % 7;
    }
    for (int i = 0; i < tonmenge::anzahl; ++i) {
        t.klasse_bei[i] = t.klasse_von[i + tonmenge::tiefster + 256];
        hinzufuegen(t.klassen_menge[1 << t.klasse_bei[i]], i + tonmenge::tiefster);
    }
    for (int k = 1; k < 128; ++k) {
        t.klassen_menge[k] = oder(t.klassen_menge[k & (k - 1)], t.klassen_menge[k & -k]);
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                if (((k >> c) & 1) != 0) {
                    t.gedreht[k][r] |= 1 << ((c + r) % 7);
                }
            }
        }
    }
    for (int i = 0; i < tonmenge::anzahl; ++i) {
        t.unter[i + 1] = t.unter[i];
        hinzufuegen(t.unter[i + 1], i + tonmenge::tiefster);
    }
    for (int p = 0; p < 7; ++p) {
        for (int r = 0; r < 7; ++r) {
            const int abstand = (p - r + 7) % 7;
            if (abstand == 0 || abstand == 2 || abstand == 4) {
                t.dreiklaenge[p] |= 1 << r;
            }
        }
    }
    return t;
}

static constexpr feste_tabellen fest = feste_tabellen_berechnen();

static constexpr int pc(int ton)
{
    return fest.klasse_von[ton + 256];
}

static tonmenge unterhalb(int ton)
{
    const int i = index_von(ton);
    return fest.unter[i < 0 ? 0 : i > tonmenge::anzahl ? tonmenge::anzahl : i];
}

static int klassen_von(const tonmenge& m)
{
    int k = 0;
    for (int c = 0; c < 7; ++c) {
        if (trifft(m, fest.klassen_menge[1 << c])) {
            k |= 1 << c;
        }
    }
    return k;
}

// ---------------------------------------------------------------- tables of one search

// Every pitch within the largest leap of some pitch of the set.
inline tonmenge vorausschau::gedehnt(tonmenge m) const
{
    for (int s = 0; s < m_anz_dehnschritte; ++s) {
        m = oder(m, oder(hoeher(m, m_dehnschritte[s]), tiefer(m, m_dehnschritte[s])));
    }
    return m;
}

// The tables of the leap limit.
inline void vorausschau::tabellen_anlegen()
{
    for (int i = 0; i < tonmenge::anzahl; ++i) {
        const int von = i - m_e.maxsprung < 0 ? 0 : i - m_e.maxsprung;
        const int bis = i + m_e.maxsprung + 1 > tonmenge::anzahl ? tonmenge::anzahl : i + m_e.maxsprung + 1;
        for (int w = 0; w < 3; ++w) {
            m_umkreis[i].wort[w] = fest.unter[bis].wort[w] & ~fest.unter[von].wort[w];
        }
    }
    m_anz_dehnschritte = 0;
    for (int reichweite = 0; reichweite < m_e.maxsprung;) {
        const int s = 2 * reichweite + 1 < m_e.maxsprung - reichweite ? 2 * reichweite + 1 : m_e.maxsprung - reichweite;
        m_dehnschritte[m_anz_dehnschritte++] = s;
        reichweite += s;
    }
}

// ---------------------------------------------------------------- rules of the schema

// The leader note that voice v sings in slot t, or -1 when it is silent there.
inline int vorausschau::gesungene_note(int v, int t) const
{
    const int m = t - m_e.r_abs[v];
    return m >= 0 && m <= m_e.kanon_tiefe ? m : -1;
}

inline void vorausschau::klang_anlegen(int t)
{
    klang_regel& k = m_klaenge[m_anz_klaenge];
    k.slot = t;
    k.mit_quarte = t <= m_e.kanon_tiefe && m_e.quarte == quartenregel::dissonant;
    k.anzahl = 0;
    k.maske = 0;
    for (int m = 0; m <= m_e.kanon_tiefe; ++m) {
        int stimmen = 0;
        int trans[hoechste_stimmenzahl];
        for (int v = 0; v < m_e.anz_stim; ++v) {
            if (gesungene_note(v, t) == m) {
                trans[stimmen++] = m_e.i_abs[v];
            }
        }
        if (stimmen == 0) {
            continue;
        }
        const int o = k.anzahl++;
        k.note[o] = m;
        k.maske |= 1 << m;
        int tiefste = trans[0];
        for (int s = 1; s < stimmen; ++s) {
            tiefste = trans[s] < tiefste ? trans[s] : tiefste;
        }
        k.tiefste[o] = tiefste;
        k.selbst_quarte[o] = false;
        k.quart_versatz[o] = 0;
        for (int s = 0; s < stimmen; ++s) {
            k.selbst_quarte[o] = k.selbst_quarte[o] || pc(trans[s] - tiefste - 3) == 0;
            k.quart_versatz[o] |= 1 << pc(3 - trans[s]);
        }
        for (int c = 0; c < 7; ++c) {
            int erlaubt = 127;
            int klingt = 0;
            for (int s = 0; s < stimmen; ++s) {
                erlaubt &= fest.dreiklaenge[pc(c + trans[s])];
                klingt |= 1 << pc(c + trans[s]);
            }
            k.erlaubt[o][c] = static_cast<std::uint8_t>(erlaubt);
            k.klingt[o][c] = static_cast<std::uint8_t>(klingt);
        }
        // Both are unions over the bits of the set: classes for moeglich, triads for passend.
        int mit_dreiklang[7];
        for (int r = 0; r < 7; ++r) {
            mit_dreiklang[r] = 0;
            for (int c = 0; c < 7; ++c) {
                mit_dreiklang[r] |= ((k.erlaubt[o][c] >> r) & 1) << c;
            }
        }
        k.moeglich[o][0] = 0;
        k.passend[o][0] = 0;
        for (int menge = 1; menge < 128; ++menge) {
            const int rest = menge & (menge - 1);
            const int bit = __builtin_ctz(static_cast<unsigned>(menge));
            k.moeglich[o][menge] = static_cast<std::uint8_t>(k.moeglich[o][rest] | k.erlaubt[o][bit]);
            k.passend[o][menge] = static_cast<std::uint8_t>(k.passend[o][rest] | mit_dreiklang[bit]);
        }
    }
    if (k.anzahl > 0) {
        k.zweitletzte = k.anzahl >= 2 ? k.note[k.anzahl - 2] : -1;
        m_einmal_klaenge[k.zweitletzte > 0 ? k.zweitletzte : 0] |= 1u << m_anz_klaenge;
        if (k.anzahl >= 2) {
            for (int o = 0; o < k.anzahl; ++o) {
                m_klaenge_an[k.note[o]] |= 1u << m_anz_klaenge;
            }
        }
        ++m_anz_klaenge;
    }
}

// Only pairs sounding in both slots can break the rule; a pair singing the same notes at an
// imperfect interval never does.
inline void vorausschau::paare_anlegen(int t)
{
    for (int i = 0; i < m_e.anz_stim - 1; ++i) {
        for (int j = i + 1; j < m_e.anz_stim; ++j) {
            paar_regel p{t,
                         gesungene_note(i, t - 1),
                         gesungene_note(i, t),
                         gesungene_note(j, t - 1),
                         gesungene_note(j, t),
                         m_e.i_abs[i] - m_e.i_abs[j],
                         0,
                         0,
                         0,
                         0};
            if (p.a < 0 || p.b < 0 || p.c < 0 || p.e < 0 || (p.a == p.c && !vollkommen(p.abstand))) {
                continue;
            }
            p.maske = 1 << p.a | 1 << p.b | 1 << p.c | 1 << p.e;
            int rest = p.maske;
            p.letzte = 31 - __builtin_clz(static_cast<unsigned>(rest));
            rest &= ~(1 << p.letzte);
            p.zweitletzte = 31 - __builtin_clz(static_cast<unsigned>(rest));
            rest &= ~(1 << p.zweitletzte);
            p.drittletzte = rest != 0 ? 31 - __builtin_clz(static_cast<unsigned>(rest)) : -1;
            const uint64_t bit = uint64_t{1} << (m_anz_paare & 63);
            m_einmal_paare[p.zweitletzte][m_anz_paare >> 6] |= bit;
            for (int m = 0; m <= m_e.kanon_tiefe; ++m) {
                if (((p.maske >> m) & 1) != 0) {
                    m_paare_an[m][m_anz_paare >> 6] |= bit;
                }
            }
            m_paare[m_anz_paare++] = p;
        }
    }
}

void vorausschau::vorbereiten(const einstellungen& e)
{
    m_e = e;
    tabellen_anlegen();
    m_anz_klaenge = 0;
    m_anz_paare = 0;
    for (int m = 0; m < notenplaetze; ++m) {
        m_einmal_klaenge[m] = 0;
        m_klaenge_an[m] = 0;
        for (int w = 0; w < 4; ++w) {
            m_einmal_paare[m][w] = 0;
            m_paare_an[m][w] = 0;
        }
    }
    const int letzter = m_e.unters_tiefe > m_e.kanon_tiefe ? m_e.unters_tiefe : m_e.kanon_tiefe;
    for (int t = 1; t <= letzter; ++t) {
        klang_anlegen(t);
        paare_anlegen(t);
    }
}

// A triad rule over one note sung by every voice sounding passes or fails whatever that note.
static bool klang_fest(const klang_regel& k)
{
    return k.anzahl == 1;
}

int vorausschau::entscheidende_noten(int d) const
{
    const int gesetzt = (2 << d) - 1;
    int noten = 1 << d;
    // Rules of slot t are tested by the search once note t is placed, the closing slots at the end.
    for (int k = 0; k < m_anz_klaenge; ++k) {
        if (m_klaenge[k].slot > d && !klang_fest(m_klaenge[k])) {
            noten |= m_klaenge[k].maske & gesetzt;
        }
    }
    for (int p = 0; p < m_anz_paare; ++p) {
        if (m_paare[p].slot > d) {
            noten |= m_paare[p].maske & gesetzt;
        }
    }
    return noten;
}

// ---------------------------------------------------------------- triad and fourth rule

// The sounding cells of a slot whose notes are placed or tried: the triads holding all of them,
// their classes and the lowest of them (far above every pitch while none sounds).
struct festklang {
    int dreiklaenge;
    int klassen;
    int tiefster;
};

static constexpr int ueber_allem = 1000;

static void dazunehmen(festklang& f, const klang_regel& k, int o, int wert)
{
    const int c = fest.klasse_bei[index_von(wert)];
    f.dreiklaenge &= k.erlaubt[o][c];
    f.klassen |= k.klingt[o][c];
    const int unten = wert + k.tiefste[o];
    f.tiefster = unten < f.tiefster ? unten : f.tiefster;
}

// The pitches of note o that pass the rule with the other cells as in f. Below the pitch at
// which o's lowest voice goes under the lowest cell of f, that voice is the bass; from there
// on the bass is f's. Each side forbids the classes that put a fourth above its bass.
static tonmenge einzeln_zulaessig(const klang_regel& k, int o, const festklang& f)
{
    const int erlaubt = k.passend[o][f.dreiklaenge];
    if (!k.mit_quarte) {
        return fest.klassen_menge[erlaubt];
    }
    const int tief = k.tiefste[o];
    const int unten = k.selbst_quarte[o] ? 0 : erlaubt & ~fest.gedreht[f.klassen][pc(-(tief + 3))];
    if (f.tiefster == ueber_allem) {
        return fest.klassen_menge[unten];
    }
    const bool fest_quarte = ((f.klassen >> pc(f.tiefster + 3)) & 1) != 0;
    const int oben = fest_quarte ? 0 : erlaubt & ~fest.gedreht[k.quart_versatz[o]][pc(f.tiefster)];
    const tonmenge& grenze = unterhalb(f.tiefster - tief);
    tonmenge r;
    for (int w = 0; w < 3; ++w) {
        r.wort[w] =
            (grenze.wort[w] & fest.klassen_menge[unten].wort[w]) | (~grenze.wort[w] & fest.klassen_menge[oben].wort[w]);
    }
    return r;
}

// Narrows m to its subset `neu`; records a change in bit `note` of `geaendert`.
static bool ersetzen(tonmenge& m, const tonmenge& neu, int note, int& geaendert)
{
    if (!gleich(m, neu)) {
        m = neu;
        geaendert |= 1 << note;
    }
    return !leer(neu);
}

// Triads on pitch classes: a triad must hold the placed cells and, for every open note, some
// value of its set; each value keeps its place only if it fits such a triad.
static bool dreiklang_eingrenzen(const klang_regel& k, int erste, const festklang& f, notenbereiche& b, int& geaendert)
{
    int moeglich[hoechste_stimmenzahl];
    for (int o = erste; o < k.anzahl; ++o) {
        moeglich[o] = k.moeglich[o][klassen_von(b.note[k.note[o]])];
    }
    for (int o = erste; o < k.anzahl; ++o) {
        int uebrige = f.dreiklaenge;
        for (int q = erste; q < k.anzahl; ++q) {
            uebrige &= q != o ? moeglich[q] : 127;
        }
        const int m = k.note[o];
        if (!ersetzen(b.note[m], und(b.note[m], fest.klassen_menge[k.passend[o][uebrige]]), m, geaendert)) {
            return false;
        }
    }
    return true;
}

// Two open notes o1, o2: every value of the narrower set is tried as placed, the other note
// then narrowed exactly (and kept within the leap of it when they are neighbours). Each try
// costs a few word operations, so all values are tried.
inline bool vorausschau::paarweise_eingrenzen(const klang_regel& k, int o1, int o2, const festklang& f,
                                              notenbereiche& b, int& geaendert) const
{
    if (spanne(b.note[k.note[o2]]) < spanne(b.note[k.note[o1]])) {
        const int t = o1;
        o1 = o2;
        o2 = t;
    }
    const int m1 = k.note[o1];
    const int m2 = k.note[o2];
    const bool nachbarn = m2 - m1 == 1 || m1 - m2 == 1;
    tonmenge neu1{{0, 0, 0}};
    tonmenge neu2{{0, 0, 0}};
    for (int w = 0; w < 3; ++w) {
        uint64_t bits = b.note[m1].wort[w];
        while (bits != 0) {
            const int i = w * 64 + __builtin_ctzll(bits);
            bits &= bits - 1;
            festklang mit = f;
            dazunehmen(mit, k, o1, i + tonmenge::tiefster);
            tonmenge partner = und(einzeln_zulaessig(k, o2, mit), b.note[m2]);
            if (nachbarn) {
                partner = und(partner, m_umkreis[i]);
            }
            if (!leer(partner)) {
                neu1.wort[w] |= uint64_t{1} << (i & 63);
                neu2 = oder(neu2, partner);
            }
        }
    }
    return ersetzen(b.note[m1], neu1, m1, geaendert) && ersetzen(b.note[m2], neu2, m2, geaendert);
}

// REQUIRES: the latest note of the rule is open (after d).
inline bool vorausschau::klang_eingrenzen(const klang_regel& k, int d, notenbereiche& b, int& geaendert) const
{
    festklang f{127, 0, ueber_allem};
    int erste = 0;
    while (k.note[erste] <= d) {
        dazunehmen(f, k, erste, m_ton[k.note[erste]]);
        ++erste;
    }
    const int offen = k.anzahl - erste;
    if (offen == 1) {
        const int m = k.note[erste];
        return ersetzen(b.note[m], und(b.note[m], einzeln_zulaessig(k, erste, f)), m, geaendert);
    }
    if (!dreiklang_eingrenzen(k, erste, f, b, geaendert)) {
        return false;
    }
    // Without the fourth rule the triads alone are exact unless the leap ties the two notes.
    if (offen == 2 && (k.mit_quarte || k.note[erste + 1] - k.note[erste] == 1)) {
        return paarweise_eingrenzen(k, erste, erste + 1, f, b, geaendert);
    }
    return true;
}

// ---------------------------------------------------------------- parallel rule

// The same notes a perfect interval apart: note b repeats note a, both still open.
static bool gleich_eingrenzen(const paar_regel& p, notenbereiche& b, int& geaendert)
{
    const tonmenge beide = und(b.note[p.b], b.note[p.a]);
    return ersetzen(b.note[p.a], beide, p.a, geaendert) && ersetzen(b.note[p.b], beide, p.b, geaendert);
}

// Whether the set holds exactly one pitch; its index then in *index.
static bool einzeln(const tonmenge& m, int* index)
{
    int woerter = 0;
    for (int w = 0; w < 3; ++w) {
        if (m.wort[w] != 0) {
            if ((m.wort[w] & (m.wort[w] - 1)) != 0) {
                return false;
            }
            *index = w * 64 + __builtin_ctzll(m.wort[w]);
            ++woerter;
        }
    }
    return woerter == 1;
}

// With the two latest notes of the rule open and the others placed. Each value of one note
// forbids at most one value of the other, so apart from the leap a value can lose its support
// only when the other set holds a single pitch; that pitch then stands as placed, and the
// one value it forbids is solved for as with one note open.
inline bool vorausschau::paar_zwei_offen(const paar_regel& p, notenbereiche& b, int& geaendert) const
{
    int index = 0;
    int fest_note = p.zweitletzte;
    int offen = p.letzte;
    if (!einzeln(b.note[fest_note], &index)) {
        fest_note = p.letzte;
        offen = p.zweitletzte;
        if (!einzeln(b.note[fest_note], &index)) {
            return true;
        }
    }
    // The motion equation (b - a) - (e - c) = 0 as the sum over the roles with these signs.
    const int noten[4] = {p.a, p.b, p.c, p.e};
    const int vorzeichen[4] = {-1, 1, 1, -1};
    int wert[4];
    int faktor = 0;
    int summe = 0;
    for (int s = 0; s < 4; ++s) {
        wert[s] = noten[s] == fest_note ? index + tonmenge::tiefster : m_ton[noten[s]];
        if (noten[s] == offen) {
            faktor += vorzeichen[s];
        } else {
            summe += vorzeichen[s] * wert[s];
        }
    }
    if (faktor == 0 || summe % faktor != 0) {
        return true;
    }
    const int x = -summe / faktor;
    for (int s = 0; s < 4; ++s) {
        wert[s] = noten[s] == offen ? x : wert[s];
    }
    if (wert[1] == wert[0] || !vollkommen(wert[1] - wert[3] + p.abstand) || !b.note[offen].hat(x)) {
        return true;
    }
    tonmenge neu = b.note[offen];
    entfernen(neu, x);
    return ersetzen(b.note[offen], neu, offen, geaendert);
}

// With the latest note of the rule open and the others placed: the rule breaks only where
// voice i moves and j moves alike, which fixes that note to one value.
inline bool vorausschau::paar_eingrenzen(const paar_regel& p, notenbereiche& b, int& geaendert) const
{
    if (p.a == p.c) {
        tonmenge neu = und(b.note[p.b], tonmenge_von(m_ton[p.a]));
        return ersetzen(b.note[p.b], neu, p.b, geaendert);
    }
    const int na = m_ton[p.a];
    const int nc = m_ton[p.c];
    const bool i_offen = p.b > p.e;
    const int nb = i_offen ? na + m_ton[p.e] - nc : m_ton[p.b];
    const int ne = i_offen ? m_ton[p.e] : nc + nb - na;
    const int offen = i_offen ? p.b : p.e;
    const int wert = i_offen ? nb : ne;
    if (nb == na || !vollkommen(nb - ne + p.abstand) || !b.note[offen].hat(wert)) {
        return true;
    }
    tonmenge neu = b.note[offen];
    entfernen(neu, wert);
    return ersetzen(b.note[offen], neu, offen, geaendert);
}

// ---------------------------------------------------------------- narrowing to the end

// Applies the rules that have just come down to one open note, with note d placed.
inline bool vorausschau::einmal_anwenden(int d, notenbereiche& b, int& geaendert) const
{
    for (unsigned bits = m_einmal_klaenge[d]; bits != 0; bits &= bits - 1) {
        if (!klang_eingrenzen(m_klaenge[__builtin_ctz(bits)], d, b, geaendert)) {
            return false;
        }
    }
    for (int w = 0; w < 4; ++w) {
        for (uint64_t bits = m_einmal_paare[d][w]; bits != 0; bits &= bits - 1) {
            if (!paar_eingrenzen(m_paare[w * 64 + __builtin_ctzll(bits)], b, geaendert)) {
                return false;
            }
        }
    }
    return true;
}

// Takes up every rule with two notes or more open that reads a note whose set changed (bit m
// of `jetzt`), and the leap limit; the changes go into `geaendert` for the next round.
inline bool vorausschau::eine_runde(int d, int jetzt, notenbereiche& b, int& geaendert) const
{
    // Each changed note keeps its open neighbours within the leap of its values.
    for (int m = d; m <= m_e.kanon_tiefe; ++m) {
        if (((jetzt >> m) & 1) == 0) {
            continue;
        }
        const tonmenge reichweite = m == d ? m_umkreis[index_von(m_ton[d])] : gedehnt(b.note[m]);
        if (m < m_e.kanon_tiefe && !ersetzen(b.note[m + 1], und(b.note[m + 1], reichweite), m + 1, geaendert)) {
            return false;
        }
        if (m - 1 > d && !ersetzen(b.note[m - 1], und(b.note[m - 1], reichweite), m - 1, geaendert)) {
            return false;
        }
    }
    unsigned klang_bits = 0;
    uint64_t paar_bits[4] = {0, 0, 0, 0};
    for (int m = d; m <= m_e.kanon_tiefe; ++m) {
        if (((jetzt >> m) & 1) != 0) {
            klang_bits |= m_klaenge_an[m];
            for (int w = 0; w < 4; ++w) {
                paar_bits[w] |= m_paare_an[m][w];
            }
        }
    }
    for (; klang_bits != 0; klang_bits &= klang_bits - 1) {
        const klang_regel& k = m_klaenge[__builtin_ctz(klang_bits)];
        if (k.zweitletzte > d && !klang_eingrenzen(k, d, b, geaendert)) {
            return false;
        }
    }
    for (int w = 0; w < 4; ++w) {
        for (; paar_bits[w] != 0; paar_bits[w] &= paar_bits[w] - 1) {
            const paar_regel& p = m_paare[w * 64 + __builtin_ctzll(paar_bits[w])];
            if (p.a == p.c ? p.zweitletzte > d && !gleich_eingrenzen(p, b, geaendert)
                           : p.drittletzte <= d && p.zweitletzte > d && !paar_zwei_offen(p, b, geaendert)) {
                return false;
            }
        }
    }
    return true;
}

bool vorausschau::eingrenzen(int d, const int* melodie, notenbereiche& bereiche)
{
    m_ton = melodie;
    bereiche.note[d] = tonmenge_von(m_ton[d]);
    int geaendert = 0;
    if (!einmal_anwenden(d, bereiche, geaendert)) {
        return false;
    }
    // The parent branch left its sets settled; only note d and what the rules just applied
    // narrowed have changed since. At note 0 every rule is taken up once.
    int jetzt = d == 0 ? (1 << (m_e.kanon_tiefe + 1)) - 1 : geaendert | 1 << d;
    while (jetzt != 0) {
        geaendert = 0;
        if (!eine_runde(d, jetzt, bereiche, geaendert)) {
            return false;
        }
        jetzt = geaendert;
    }
    return true;
}

} // namespace kanongraph
