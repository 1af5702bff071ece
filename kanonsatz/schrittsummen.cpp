// Step sums per state and remaining length. Level r + 1 of state x is the union over x's
// successor states y of level r of y moved by y's step; its ends are exact, since the lowest 64
// sums of a union are those of the unions of the lowest 64 sums of its parts (likewise the
// highest), and the sums between are checked to be covered by the parts.
#include "schrittsummen.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

#include "fortschritt.h"

namespace kanonsatz {

namespace {

using menge = schrittsummen::menge;

constexpr long fenster = 64; // sums kept as bits at each end

bool leer(const menge& m)
{
    return m.lo > m.hi;
}

// Long sets have sums between their two windows, all of which belong to them.
bool lang(const menge& m)
{
    return static_cast<long>(m.hi) - m.lo + 1 > 2 * fenster;
}

// A word whose bit i stands for the sum basis + i, with bit i standing for anfang + i instead.
std::uint64_t verschoben(std::uint64_t wort, long basis, long anfang)
{
    const long abstand = basis - anfang;
    if (abstand >= fenster || abstand <= -fenster)
        return 0;
    return abstand >= 0 ? wort << abstand : wort >> -abstand;
}

// The sums von to bis as bits from anfang.
std::uint64_t bereich(long von, long bis, long anfang)
{
    von = std::max(von, anfang);
    bis = std::min(bis, anfang + fenster - 1);
    if (von > bis)
        return 0;
    const long breite = bis - von + 1;
    const std::uint64_t maske = breite == fenster ? ~std::uint64_t{0} : (std::uint64_t{1} << breite) - 1;
    return maske << (von - anfang);
}

// The members of m moved by verschiebung among the sums anfang to anfang + 63, as bits.
std::uint64_t wort(const menge& m, long verschiebung, long anfang)
{
    if (leer(m))
        return 0;
    const long lo = m.lo + verschiebung;
    const long hi = m.hi + verschiebung;
    std::uint64_t bits = verschoben(m.unten, lo, anfang) | verschoben(m.oben, hi - fenster + 1, anfang);
    if (lang(m))
        bits |= bereich(lo + fenster, hi - fenster, anfang);
    return bits;
}

bool enthalten(const menge& m, long summe)
{
    if (summe < m.lo || summe > m.hi)
        return false;
    if (summe - m.lo < fenster)
        return (m.unten >> (summe - m.lo) & 1) != 0;
    if (m.hi - summe < fenster)
        return (m.oben >> (summe - (m.hi - fenster + 1)) & 1) != 0;
    return true;
}

// The ones at the bottom of a word.
int einsen_unten(std::uint64_t bits)
{
    return bits == ~std::uint64_t{0} ? 64 : __builtin_ctzll(~bits);
}

std::size_t form_hash(const std::vector<menge>& ebene)
{
    std::uint64_t h = 1469598103934665603ULL;
    const auto hinzu = [&h](std::uint64_t x) { h = (h ^ x) * 1099511628211ULL; };
    for (const menge& m : ebene) {
        if (leer(m)) {
            hinzu(1);
            continue;
        }
        hinzu(m.unten);
        hinzu(m.oben);
        hinzu(lang(m) ? 0 : static_cast<std::uint64_t>(m.hi - m.lo) + 2);
    }
    return static_cast<std::size_t>(h);
}

} // namespace

schrittsummen::schrittsummen(const eingabe& e, int ebenen, long speicher, std::ostream* terminal)
{
    zustaende_aufbauen(e);
    const std::size_t zustaende = m_zustand_schluessel.size();
    const long feste = static_cast<long>((m_kanten.size() + 4 * zustaende) * sizeof(int));
    const long je_ebene = static_cast<long>(zustaende * sizeof(menge));
    // The empty walk sums to 0, on the nodes where a walk may end; elsewhere no sum is reached.
    m_ebenen.emplace_back(zustaende, menge{0, 0, 1, std::uint64_t{1} << 63});
    if (e.schluss != nullptr && !e.schluss->empty())
        for (std::size_t k = 0; k + 1 < m_zustand_anfang.size(); ++k)
            if ((*e.schluss)[k] == 0)
                for (int x = m_zustand_anfang[k]; x < m_zustand_anfang[k + 1]; ++x)
                    m_ebenen[0][static_cast<std::size_t>(x)] = menge{INT32_MAX, INT32_MIN, 0, 0};
    fortschritt zeile(terminal, "Tabellen", "Noten", ebenen);
    std::unordered_map<std::size_t, int> letzte_form{{form_hash(m_ebenen[0]), 0}};
    int kandidat = 0; // the period the latest levels repeat with ...
    int lauf = 0;     // ... for this many levels in a row
    int pruefen_ab = 0;
    for (int rest = 1; rest < ebenen; ++rest) {
        zeile.melden(rest);
        std::vector<menge> neu(zustaende);
        if (feste + (rest + 1) * je_ebene > speicher || !ebene_berechnen(m_ebenen.back(), neu)) {
            m_vollstaendig = false;
            m_gueltig = rest;
            m_ebenen.clear();
            return;
        }
        m_ebenen.push_back(std::move(neu));
        const std::size_t h = form_hash(m_ebenen.back());
        const auto frueher = letzte_form.find(h);
        const int periode =
            frueher != letzte_form.end() && gleiche_form(frueher->second, rest) ? rest - frueher->second : 0;
        letzte_form[h] = rest;
        if (periode == 0) {
            lauf = 0;
            continue;
        }
        if (periode == kandidat) {
            ++lauf;
        } else {
            kandidat = periode;
            lauf = 1;
            pruefen_ab = periode + 1;
        }
        // Levels rest - lauf + 1 to rest each have the form of the level a period before, so
        // also of the level any multiple of the period before, as far back as the run goes.
        if (lauf >= pruefen_ab) {
            bool gefunden = false;
            for (int mal = 1; !gefunden && 2 * mal * periode <= lauf + periode - 1; ++mal)
                gefunden = wiederkehr_pruefen(rest - 2 * mal * periode, mal * periode);
            if (gefunden)
                break;
            pruefen_ab += std::max(1, pruefen_ab / 2);
        }
    }
    m_gueltig = ebenen;
}

void schrittsummen::zustaende_aufbauen(const eingabe& e)
{
    const std::size_t n = e.schritt.size();
    m_versatz = n > 0 ? e.schritt[0] : 0;
    m_faktor = 0;
    for (int s : e.schritt)
        m_faktor = std::gcd(m_faktor, s - m_versatz);
    m_faktor = std::max(m_faktor, 1);
    // The keys a node can be reached in: those its step leads into.
    std::vector<std::vector<int>> schluessel_nach(e.weiter.size());
    for (std::size_t s = 0; s < e.weiter.size(); ++s) {
        for (int z : e.weiter[s])
            if (z >= 0)
                schluessel_nach[s].push_back(z);
        std::sort(schluessel_nach[s].begin(), schluessel_nach[s].end());
        schluessel_nach[s].erase(std::unique(schluessel_nach[s].begin(), schluessel_nach[s].end()),
                                 schluessel_nach[s].end());
    }
    const auto index = [](int schritt) { return static_cast<std::size_t>(schritt + 7); };
    m_zustand_anfang.push_back(0);
    for (std::size_t k = 0; k < n; ++k) {
        const std::vector<int>& da = schluessel_nach[index(e.schritt[k])];
        m_zustand_schluessel.insert(m_zustand_schluessel.end(), da.begin(), da.end());
        m_zustand_anfang.push_back(static_cast<int>(m_zustand_schluessel.size()));
        m_reduziert.insert(m_reduziert.end(), da.size(), (e.schritt[k] - m_versatz) / m_faktor);
    }
    m_kanten_anfang.push_back(0);
    for (std::size_t k = 0; k < n; ++k) {
        for (int x = m_zustand_anfang[k]; x < m_zustand_anfang[k + 1]; ++x) {
            const int q = m_zustand_schluessel[static_cast<std::size_t>(x)];
            for (int p = e.anfang[k]; p < e.anfang[k + 1]; ++p) {
                const int j = e.nachfolger[static_cast<std::size_t>(p)];
                const int z = e.weiter[index(e.schritt[static_cast<std::size_t>(j)])][static_cast<std::size_t>(q)];
                if (z >= 0)
                    m_kanten.push_back(zustand(j, z));
            }
            m_kanten_anfang.push_back(static_cast<int>(m_kanten.size()));
        }
    }
}

int schrittsummen::zustand(int knoten, int schluessel) const
{
    const auto von = m_zustand_schluessel.begin() + m_zustand_anfang[static_cast<std::size_t>(knoten)];
    const auto bis = m_zustand_schluessel.begin() + m_zustand_anfang[static_cast<std::size_t>(knoten) + 1];
    const auto gefunden = std::lower_bound(von, bis, schluessel);
    return gefunden != bis && *gefunden == schluessel ? static_cast<int>(gefunden - m_zustand_schluessel.begin()) : -1;
}

// ---- Levels ----

// False when a long set of the new level has a sum between its windows that no part covers.
bool schrittsummen::ebene_berechnen(const std::vector<menge>& vorige, std::vector<menge>& neu) const
{
    for (std::size_t x = 0; x + 1 < m_kanten_anfang.size(); ++x) {
        const int* von = m_kanten.data() + m_kanten_anfang[x];
        const int* bis = m_kanten.data() + m_kanten_anfang[x + 1];
        long lo = LONG_MAX;
        long hi = LONG_MIN;
        for (const int* y = von; y != bis; ++y) {
            const menge& m = vorige[static_cast<std::size_t>(*y)];
            if (leer(m))
                continue;
            lo = std::min(lo, m.lo + static_cast<long>(m_reduziert[static_cast<std::size_t>(*y)]));
            hi = std::max(hi, m.hi + static_cast<long>(m_reduziert[static_cast<std::size_t>(*y)]));
        }
        menge& ergebnis = neu[x];
        ergebnis = menge{INT32_MAX, INT32_MIN, 0, 0};
        if (lo > hi)
            continue;
        ergebnis.lo = static_cast<std::int32_t>(lo);
        ergebnis.hi = static_cast<std::int32_t>(hi);
        const auto bits_ab = [&](long anfang) {
            std::uint64_t bits = 0;
            for (const int* y = von; y != bis; ++y)
                bits |= wort(vorige[static_cast<std::size_t>(*y)], m_reduziert[static_cast<std::size_t>(*y)], anfang);
            return bits;
        };
        ergebnis.unten = bits_ab(lo);
        ergebnis.oben = bits_ab(hi - fenster + 1);
        if (!gedeckt(vorige, x, lo + fenster, hi - fenster, [](std::size_t) { return true; }))
            return false;
    }
    return true;
}

// Whether the parts of state x that `zaehlt` accepts cover every sum from von to bis; runs of
// sums between a part's windows are skipped whole.
template <typename filter>
bool schrittsummen::gedeckt(const std::vector<menge>& vorige, std::size_t x, long von, long bis,
                            const filter& zaehlt) const
{
    const int* erste = m_kanten.data() + m_kanten_anfang[x];
    const int* letzte = m_kanten.data() + m_kanten_anfang[x + 1];
    for (long summe = von; summe <= bis;) {
        long bedeckt = summe;
        std::uint64_t bits = 0;
        for (const int* y = erste; y != letzte; ++y) {
            const auto teil = static_cast<std::size_t>(*y);
            if (!zaehlt(teil))
                continue;
            const menge& m = vorige[teil];
            const long schritt = m_reduziert[teil];
            if (lang(m) && m.lo + schritt + fenster <= summe && m.hi + schritt - fenster >= summe)
                bedeckt = std::max(bedeckt, m.hi + schritt - fenster + 1);
            bits |= wort(m, schritt, summe);
        }
        if (bedeckt == summe) {
            const int einsen = einsen_unten(bits);
            if (einsen == 0)
                return false;
            bedeckt = summe + einsen;
        }
        summe = bedeckt;
    }
    return true;
}

bool schrittsummen::gleiche_form(int r1, int r2) const
{
    const std::vector<menge>& e1 = m_ebenen[static_cast<std::size_t>(r1)];
    const std::vector<menge>& e2 = m_ebenen[static_cast<std::size_t>(r2)];
    for (std::size_t x = 0; x < e1.size(); ++x) {
        const menge& a = e1[x];
        const menge& b = e2[x];
        if (leer(a) != leer(b))
            return false;
        if (leer(a))
            continue;
        if (a.unten != b.unten || a.oben != b.oben || lang(a) != lang(b) || (!lang(a) && a.hi - a.lo != b.hi - b.lo))
            return false;
    }
    return true;
}

// Levels r0 to r0 + 2 T are known. With z_i the stretch from level r0 + i to r0 + T + i, and
// z_T = z_0, every later level is a stretch of one of r0 to r0 + T - 1 when stretching commutes
// with the step from each level to the next. Why it does, for a state x and its parts y: x's
// low window and lowest sum come only from parts whose lowest sums lie within 64 of x's, and
// these move as x's (a_y = a_x), while the others move away (a_y >= a_x); likewise at the top.
// Between the windows: a set S, long, stretched by (a, b) is (S below c) + a, all of [c + a,
// c + b] and (S above c) + b for any c between its windows; so parts moving as x (a and b)
// that share such a c and cover the middle of x stretch into a union that covers the middle
// of x stretched.
bool schrittsummen::wiederkehr_pruefen(int r0, int periode)
{
    const std::size_t zustaende = m_zustand_schluessel.size();
    // The stretch of each state from level r0 + i to r0 + periode + i; false when one shrinks
    // or moves a short set other than as a whole.
    const auto strecken = [&](int i, std::vector<zuwachs>& z) {
        const std::vector<menge>& basis = m_ebenen[static_cast<std::size_t>(r0 + i)];
        const std::vector<menge>& spaeter = m_ebenen[static_cast<std::size_t>(r0 + periode + i)];
        z.assign(zustaende, zuwachs{0, 0});
        for (std::size_t x = 0; x < zustaende; ++x) {
            if (leer(basis[x]))
                continue;
            z[x] = zuwachs{spaeter[x].lo - basis[x].lo, spaeter[x].hi - basis[x].hi};
            if (z[x].a > z[x].b || (z[x].a != z[x].b && !lang(basis[x])))
                return false;
        }
        return true;
    };
    std::vector<std::vector<zuwachs>> z(static_cast<std::size_t>(periode) + 1);
    if (!strecken(0, z[0]) || !strecken(periode, z.back()))
        return false;
    for (std::size_t x = 0; x < zustaende; ++x)
        if (z[0][x].a != z.back()[x].a || z[0][x].b != z.back()[x].b)
            return false;
    for (int i = 1; i < periode; ++i)
        if (!strecken(i, z[static_cast<std::size_t>(i)]))
            return false;
    for (int i = 0; i < periode; ++i) {
        const std::vector<menge>& teile = m_ebenen[static_cast<std::size_t>(r0 + i)];
        const std::vector<menge>& ganze = m_ebenen[static_cast<std::size_t>(r0 + i + 1)];
        const std::vector<zuwachs>& zt = z[static_cast<std::size_t>(i)];
        const std::vector<zuwachs>& zg = z[static_cast<std::size_t>(i) + 1];
        for (std::size_t x = 0; x < zustaende; ++x) {
            const menge& g = ganze[x];
            if (leer(g))
                continue;
            long lo_innen = LONG_MIN; // the sums every part moving as x holds between its windows
            long hi_innen = LONG_MAX;
            for (int p = m_kanten_anfang[x]; p < m_kanten_anfang[x + 1]; ++p) {
                const auto y = static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(p)]);
                const menge& t = teile[y];
                if (leer(t))
                    continue;
                const long lo = t.lo + static_cast<long>(m_reduziert[y]);
                const long hi = t.hi + static_cast<long>(m_reduziert[y]);
                if (lo < g.lo + fenster ? zt[y].a != zg[x].a : zt[y].a < zg[x].a)
                    return false;
                if (hi > g.hi - fenster ? zt[y].b != zg[x].b : zt[y].b > zg[x].b)
                    return false;
                if (zt[y].a == zg[x].a && zt[y].b == zg[x].b) {
                    lo_innen = std::max(lo_innen, lo + fenster);
                    hi_innen = std::min(hi_innen, hi - fenster);
                }
            }
            const auto gleich = [&](std::size_t y) { return zt[y].a == zg[x].a && zt[y].b == zg[x].b; };
            if (zg[x].a != zg[x].b &&
                (lo_innen > hi_innen || !gedeckt(teile, x, g.lo + fenster, g.hi - fenster, gleich)))
                return false;
        }
    }
    m_vorlauf = r0;
    m_periode = periode;
    z.pop_back();
    m_zuwachs = std::move(z);
    m_ebenen.resize(static_cast<std::size_t>(r0 + periode));
    m_ebenen.shrink_to_fit();
    return true;
}

schrittsummen::menge schrittsummen::ebene_von(int x, int rest) const
{
    const auto zx = static_cast<std::size_t>(x);
    if (m_periode == 0 || rest < m_vorlauf + m_periode)
        return m_ebenen[static_cast<std::size_t>(rest)][zx];
    const int phase = (rest - m_vorlauf) % m_periode;
    const long perioden = (rest - m_vorlauf) / m_periode;
    menge m = m_ebenen[static_cast<std::size_t>(m_vorlauf + phase)][zx];
    if (!leer(m)) {
        const zuwachs& w = m_zuwachs[static_cast<std::size_t>(phase)][zx];
        m.lo = static_cast<std::int32_t>(m.lo + perioden * w.a);
        m.hi = static_cast<std::int32_t>(m.hi + perioden * w.b);
    }
    return m;
}

bool schrittsummen::enthaelt(int knoten, int schluessel, long summe, int rest) const
{
    const int x = zustand(knoten, schluessel);
    const long reduziert = summe - static_cast<long>(rest) * m_versatz;
    if (x < 0 || reduziert % m_faktor != 0)
        return false;
    return enthalten(ebene_von(x, rest), reduziert / m_faktor);
}

} // namespace kanonsatz
