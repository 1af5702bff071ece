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
    einheiten_bilden();
    if (!vorfeld_begrenzt()) {
        m_gueltig = 1;
        m_vollstaendig = false;
        m_einheiten.clear();
        return;
    }
    const std::size_t zustaende = m_zustand_schluessel.size();
    long belegt = static_cast<long>((2 * m_kanten.size() + 6 * zustaende) * sizeof(int));
    fortschritt zeile(terminal, "Tabellen", "Zustaende", static_cast<long>(zustaende));
    long fertig = 0;
    // A part that does not fit bounds the levels of every part after it.
    m_gueltig = ebenen;
    for (std::size_t u = 0; u < m_einheiten.size(); ++u) {
        const int gueltig = einheit_berechnen(static_cast<int>(u), m_gueltig, speicher, belegt);
        if (gueltig < m_gueltig) {
            m_gueltig = gueltig;
            m_vollstaendig = false;
        }
        fertig += static_cast<long>(m_einheiten[u].zustaende.size());
        zeile.melden(fertig);
    }
    if (!m_vollstaendig)
        m_einheiten.clear();
}

int schrittsummen::gespeicherte_ebenen() const
{
    std::size_t meiste = 0;
    for (const einheit& t : m_einheiten)
        meiste = std::max(meiste, t.ebenen.size());
    return static_cast<int>(meiste);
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
        const bool endet = e.schluss == nullptr || e.schluss->empty() || (*e.schluss)[k] != 0;
        m_endet.insert(m_endet.end(), da.size(), endet ? 1 : 0);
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

// The strongly connected parts of the states' graph by Tarjan's search, which finds every part
// after the parts it leads into. Parts that no cycle leads to stay out: their states are only
// met at a walk's start.
void schrittsummen::einheiten_bilden()
{
    const std::size_t n = m_zustand_schluessel.size();
    std::vector<int> nummer(n, -1);
    std::vector<int> tiefst(n, 0);
    std::vector<int> teil_von(n, -1);
    std::vector<int> offen;                        // visited states whose part is not yet closed
    std::vector<std::pair<std::size_t, int>> pfad; // the search's path: state and its next edge
    std::vector<std::vector<int>> teile;
    int zaehler = 0;
    const auto betreten = [&](std::size_t x) {
        nummer[x] = tiefst[x] = zaehler++;
        offen.push_back(static_cast<int>(x));
        pfad.emplace_back(x, m_kanten_anfang[x]);
    };
    for (std::size_t wurzel = 0; wurzel < n; ++wurzel) {
        if (nummer[wurzel] >= 0)
            continue;
        betreten(wurzel);
        while (!pfad.empty()) {
            const std::size_t x = pfad.back().first;
            const int p = pfad.back().second;
            if (p < m_kanten_anfang[x + 1]) {
                ++pfad.back().second;
                const auto y = static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(p)]);
                if (nummer[y] < 0)
                    betreten(y);
                else if (teil_von[y] < 0)
                    tiefst[x] = std::min(tiefst[x], nummer[y]);
                continue;
            }
            pfad.pop_back();
            if (!pfad.empty())
                tiefst[pfad.back().first] = std::min(tiefst[pfad.back().first], tiefst[x]);
            if (tiefst[x] != nummer[x])
                continue;
            teile.emplace_back();
            int y = -1;
            do {
                y = offen.back();
                offen.pop_back();
                teil_von[static_cast<std::size_t>(y)] = static_cast<int>(teile.size()) - 1;
                teile.back().push_back(y);
            } while (y != static_cast<int>(x));
        }
    }
    // The states some cycle leads to: those of parts with a cycle and all they lead into.
    std::vector<char> hinten(n, 0);
    std::vector<int> stapel;
    for (std::size_t x = 0; x < n; ++x) {
        const int* von = m_kanten.data() + m_kanten_anfang[x];
        const int* bis = m_kanten.data() + m_kanten_anfang[x + 1];
        const bool zyklisch =
            teile[static_cast<std::size_t>(teil_von[x])].size() > 1 || std::find(von, bis, static_cast<int>(x)) != bis;
        if (zyklisch && hinten[x] == 0) {
            hinten[x] = 1;
            stapel.push_back(static_cast<int>(x));
        }
    }
    while (!stapel.empty()) {
        const auto x = static_cast<std::size_t>(stapel.back());
        stapel.pop_back();
        for (int p = m_kanten_anfang[x]; p < m_kanten_anfang[x + 1]; ++p) {
            const auto y = static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(p)]);
            if (hinten[y] == 0) {
                hinten[y] = 1;
                stapel.push_back(static_cast<int>(y));
            }
        }
    }
    m_einheit.assign(n, -1);
    m_lokal.assign(n, 0);
    for (std::vector<int>& zustaende : teile) {
        if (hinten[static_cast<std::size_t>(zustaende[0])] == 0)
            continue;
        std::sort(zustaende.begin(), zustaende.end()); // neighbours in the graph stay near in memory
        for (std::size_t i = 0; i < zustaende.size(); ++i) {
            m_einheit[static_cast<std::size_t>(zustaende[i])] = static_cast<int>(m_einheiten.size());
            m_lokal[static_cast<std::size_t>(zustaende[i])] = static_cast<int>(i);
        }
        m_einheiten.emplace_back();
        m_einheiten.back().zustaende = std::move(zustaende);
    }
    m_kante_lokal.clear();
    for (std::size_t x = 0; x < n; ++x)
        for (int p = m_kanten_anfang[x]; p < m_kanten_anfang[x + 1]; ++p) {
            const auto y = static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(p)]);
            m_kante_lokal.push_back(m_einheit[y] >= 0 && m_einheit[y] == m_einheit[x] ? m_lokal[y] : -1);
        }
}

// ---- Levels ----

// The levels of part u up to `ebenen` or until they repeat; returns the levels computed exactly,
// fewer than `ebenen` when a set broke its form or the memory ran out. belegt: the memory in use.
int schrittsummen::einheit_berechnen(int u, int ebenen, long speicher, long& belegt)
{
    einheit& t = m_einheiten[static_cast<std::size_t>(u)];
    const long je_ebene = static_cast<long>(t.zustaende.size() * sizeof(menge));
    // A repeat of this part is proved over a common period of the parts it leads into, from
    // where all of them repeat.
    long grund = 1;
    int ab = 0;
    bool wiederholbar = true;
    for (int x : t.zustaende)
        for (int p = m_kanten_anfang[static_cast<std::size_t>(x)];
             wiederholbar && p < m_kanten_anfang[static_cast<std::size_t>(x) + 1]; ++p) {
            const int v = m_einheit[static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(p)])];
            if (v == u)
                continue;
            const einheit& d = m_einheiten[static_cast<std::size_t>(v)];
            grund = std::lcm(grund, static_cast<long>(d.periode));
            ab = std::max(ab, d.vorlauf);
            wiederholbar = d.periode > 0 && grund <= ebenen;
        }
    if (belegt + je_ebene > speicher)
        return 0;
    // The empty walk sums to 0, on the nodes where a walk may end; elsewhere no sum is reached.
    t.ebenen.emplace_back(t.zustaende.size(), menge{0, 0, 1, std::uint64_t{1} << 63});
    for (std::size_t i = 0; i < t.zustaende.size(); ++i)
        if (m_endet[static_cast<std::size_t>(t.zustaende[i])] == 0)
            t.ebenen[0][i] = menge{INT32_MAX, INT32_MIN, 0, 0};
    belegt += je_ebene;
    std::unordered_map<std::size_t, int> letzte_form{{form_hash(t.ebenen[0]), 0}};
    int kandidat = 0; // the period the latest levels repeat with ...
    int lauf = 0;     // ... for this many levels in a row
    int pruefen_ab = 0;
    for (int rest = 1; rest < ebenen; ++rest) {
        std::vector<menge> neu(t.zustaende.size());
        if (belegt + je_ebene > speicher || !ebene_berechnen(u, rest, neu))
            return rest;
        t.ebenen.push_back(std::move(neu));
        belegt += je_ebene;
        if (!wiederholbar)
            continue;
        // The period of the run so far goes on, else the latest level of the same form gives one.
        const std::size_t h = form_hash(t.ebenen.back());
        const auto frueher = letzte_form.find(h);
        long periode = 0;
        if (kandidat > 0 && kandidat <= rest && gleiche_form(t, rest - kandidat, rest))
            periode = kandidat;
        else if (frueher != letzte_form.end() && gleiche_form(t, frueher->second, rest))
            periode = rest - frueher->second;
        letzte_form[h] = rest;
        if (periode > 0 && periode % grund != 0) {
            periode = std::lcm(periode, grund);
            if (periode > rest || !gleiche_form(t, rest - static_cast<int>(periode), rest))
                periode = 0;
        }
        if (periode == 0) {
            lauf = 0;
            continue;
        }
        if (periode == kandidat) {
            ++lauf;
        } else {
            kandidat = static_cast<int>(periode);
            lauf = 1;
            pruefen_ab = kandidat + 1;
        }
        // Levels rest - lauf + 1 to rest each have the form of the level a period before, so
        // also of the level any multiple of the period before, as far back as the run goes.
        if (lauf >= pruefen_ab) {
            bool gefunden = false;
            for (int mal = 1; !gefunden && 2 * mal * kandidat <= lauf + kandidat - 1; ++mal)
                gefunden =
                    rest - 2 * mal * kandidat >= ab && wiederkehr_pruefen(u, rest - 2 * mal * kandidat, mal * kandidat);
            if (gefunden) {
                belegt -= static_cast<long>(rest + 1 - t.vorlauf - t.periode) * je_ebene;
                return ebenen;
            }
            pruefen_ab += std::max(1, pruefen_ab / 2);
        }
    }
    return ebenen;
}

// The sets of state x's successors on level `rest`, from `vorige` (that level of x's own part)
// or from the parts they belong to.
void schrittsummen::teile_sammeln(int x, int rest, const std::vector<menge>& vorige, std::vector<teil>& teile) const
{
    teile.clear();
    for (int p = m_kanten_anfang[static_cast<std::size_t>(x)]; p < m_kanten_anfang[static_cast<std::size_t>(x) + 1];
         ++p) {
        const auto y = static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(p)]);
        const int lokal = m_kante_lokal[static_cast<std::size_t>(p)];
        const menge m = lokal >= 0 ? vorige[static_cast<std::size_t>(lokal)] : ebene_von(static_cast<int>(y), rest);
        teile.push_back(teil{m, m_reduziert[y]});
    }
}

// Level `rest` of part u from its level rest - 1; false when a long set has a sum between its
// windows that no part covers.
bool schrittsummen::ebene_berechnen(int u, int rest, std::vector<menge>& neu) const
{
    const einheit& t = m_einheiten[static_cast<std::size_t>(u)];
    std::vector<teil> teile;
    for (std::size_t i = 0; i < t.zustaende.size(); ++i) {
        teile_sammeln(t.zustaende[i], rest - 1, t.ebenen.back(), teile);
        long lo = LONG_MAX;
        long hi = LONG_MIN;
        for (const teil& s : teile) {
            if (leer(s.m))
                continue;
            lo = std::min(lo, s.m.lo + s.schritt);
            hi = std::max(hi, s.m.hi + s.schritt);
        }
        menge& ergebnis = neu[i];
        ergebnis = menge{INT32_MAX, INT32_MIN, 0, 0};
        if (lo > hi)
            continue;
        ergebnis.lo = static_cast<std::int32_t>(lo);
        ergebnis.hi = static_cast<std::int32_t>(hi);
        const auto bits_ab = [&teile](long anfang) {
            std::uint64_t bits = 0;
            for (const teil& s : teile)
                bits |= wort(s.m, s.schritt, anfang);
            return bits;
        };
        ergebnis.unten = bits_ab(lo);
        ergebnis.oben = bits_ab(hi - fenster + 1);
        if (!gedeckt(teile, lo + fenster, hi - fenster, [](std::size_t) { return true; }))
            return false;
    }
    return true;
}

// Whether the parts that `zaehlt` accepts (by their place in teile) cover every sum from von to
// bis; runs of sums between a part's windows are skipped whole.
template <typename filter>
bool schrittsummen::gedeckt(const std::vector<teil>& teile, long von, long bis, const filter& zaehlt)
{
    for (long summe = von; summe <= bis;) {
        long bedeckt = summe;
        std::uint64_t bits = 0;
        for (std::size_t j = 0; j < teile.size(); ++j) {
            if (!zaehlt(j))
                continue;
            const menge& m = teile[j].m;
            const long schritt = teile[j].schritt;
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

bool schrittsummen::gleiche_form(const einheit& t, int r1, int r2) const
{
    const std::vector<menge>& e1 = t.ebenen[static_cast<std::size_t>(r1)];
    const std::vector<menge>& e2 = t.ebenen[static_cast<std::size_t>(r2)];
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

// Levels r0 to r0 + 2 T of part u are known and have equal forms a period T apart; the parts
// it leads into repeat from r0 on with periods dividing T. S_(a,b) stretches a set: a short set
// is moved by a = b, a long one M becomes (M up to c) + a, all of [c + a, c + b] and (M from c)
// + b, for any c between its windows (the same set for every such c, as M holds all of them).
// With z_i the stretch of each state from level r0 + i to r0 + T + i, the forms give
// M(r + T) = S_z(M(r)) for r = r0 to r0 + T. Claim: with z_T = z_0 it holds for every r >= r0,
// with z of phase (r - r0) mod T (outside parts by their own repeat, over T / their period of
// their periods). Step from r to r + 1, for a state x with stretch (a, b) and its parts y with
// (a_y, b_y), all moved by their steps: M_x(r + 1 + T) is the union of the S_(a_y,b_y)(M_y(r)).
// (1) Parts whose lowest sum lies within 64 of x's move as x (a_y = a); the others lie 64 or
// more above and move by a_y >= a, so they stay out of x's low window, which is therefore the
// window of x's lowest sum moved by a, as in S_(a,b)(M_x(r)); likewise at the top. Both hold
// again one period later (the distances of the others only grow), so they carry on.
// (2) a = b: every part moves by a (a <= a_y <= b_y <= b), the union by a.
// (3) a < b: the parts moving as x share a sum c between all their windows (lo_innen <= hi_innen)
// and cover x's middle; the union of sets S_(a,b) with one such c is S_(a,b) of their union, so
// they cover the middle of S_(a,b)(M_x(r)), and every other part stretched stays within the
// ends and windows already accounted for. The checks are the same at r + T as at r, as (1) shows.
bool schrittsummen::wiederkehr_pruefen(int u, int r0, int periode)
{
    einheit& t = m_einheiten[static_cast<std::size_t>(u)];
    const std::size_t zustaende = t.zustaende.size();
    // The stretch of each state from level r0 + i to r0 + periode + i; false when one shrinks
    // or moves a short set other than as a whole.
    const auto strecken = [&](int i, std::vector<zuwachs>& z) {
        const std::vector<menge>& basis = t.ebenen[static_cast<std::size_t>(r0 + i)];
        const std::vector<menge>& spaeter = t.ebenen[static_cast<std::size_t>(r0 + periode + i)];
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
    std::vector<teil> teile;
    std::vector<zuwachs> zt;
    for (int i = 0; i < periode; ++i) {
        const std::vector<menge>& ganze = t.ebenen[static_cast<std::size_t>(r0 + i + 1)];
        const std::vector<zuwachs>& zg = z[static_cast<std::size_t>(i) + 1];
        for (std::size_t x = 0; x < zustaende; ++x) {
            const menge& g = ganze[x];
            if (leer(g))
                continue;
            const int zx = t.zustaende[x];
            teile_sammeln(zx, r0 + i, t.ebenen[static_cast<std::size_t>(r0 + i)], teile);
            zt.clear();
            for (int p = m_kanten_anfang[static_cast<std::size_t>(zx)];
                 p < m_kanten_anfang[static_cast<std::size_t>(zx) + 1]; ++p) {
                const int y = m_kanten[static_cast<std::size_t>(p)];
                zt.push_back(
                    m_einheit[static_cast<std::size_t>(y)] == u
                        ? z[static_cast<std::size_t>(i)][static_cast<std::size_t>(m_lokal[static_cast<std::size_t>(y)])]
                        : zuwachs_ueber(y, r0 + i, periode));
            }
            long lo_innen = LONG_MIN; // the sums every part moving as x holds between its windows
            long hi_innen = LONG_MAX;
            for (std::size_t j = 0; j < teile.size(); ++j) {
                if (leer(teile[j].m))
                    continue;
                const long lo = teile[j].m.lo + teile[j].schritt;
                const long hi = teile[j].m.hi + teile[j].schritt;
                if (lo < g.lo + fenster ? zt[j].a != zg[x].a : zt[j].a < zg[x].a)
                    return false;
                if (hi > g.hi - fenster ? zt[j].b != zg[x].b : zt[j].b > zg[x].b)
                    return false;
                if (zt[j].a == zg[x].a && zt[j].b == zg[x].b) {
                    lo_innen = std::max(lo_innen, lo + fenster);
                    hi_innen = std::min(hi_innen, hi - fenster);
                }
            }
            const auto gleich = [&](std::size_t j) { return zt[j].a == zg[x].a && zt[j].b == zg[x].b; };
            if (zg[x].a != zg[x].b && (lo_innen > hi_innen || !gedeckt(teile, g.lo + fenster, g.hi - fenster, gleich)))
                return false;
        }
    }
    t.vorlauf = r0;
    t.periode = periode;
    z.pop_back();
    t.zuwaechse = std::move(z);
    t.ebenen.resize(static_cast<std::size_t>(r0 + periode));
    t.ebenen.shrink_to_fit();
    return true;
}

// The stretch of a state of a repeating part from level `rest` to rest + laenge, laenge a
// multiple of its period and rest at or after its repeat's start.
schrittsummen::zuwachs schrittsummen::zuwachs_ueber(int x, int rest, int laenge) const
{
    const einheit& t = m_einheiten[static_cast<std::size_t>(m_einheit[static_cast<std::size_t>(x)])];
    const zuwachs& w = t.zuwaechse[static_cast<std::size_t>((rest - t.vorlauf) % t.periode)]
                                  [static_cast<std::size_t>(m_lokal[static_cast<std::size_t>(x)])];
    const int mal = laenge / t.periode;
    return zuwachs{w.a * mal, w.b * mal};
}

schrittsummen::menge schrittsummen::ebene_von(int x, int rest) const
{
    const einheit& t = m_einheiten[static_cast<std::size_t>(m_einheit[static_cast<std::size_t>(x)])];
    const auto zx = static_cast<std::size_t>(m_lokal[static_cast<std::size_t>(x)]);
    if (t.periode == 0 || rest < t.vorlauf + t.periode)
        return t.ebenen[static_cast<std::size_t>(rest)][zx];
    const int phase = (rest - t.vorlauf) % t.periode;
    const long perioden = (rest - t.vorlauf) / t.periode;
    menge m = t.ebenen[static_cast<std::size_t>(t.vorlauf + phase)][zx];
    if (!leer(m)) {
        const zuwachs& w = t.zuwaechse[static_cast<std::size_t>(phase)][zx];
        m.lo = static_cast<std::int32_t>(m.lo + perioden * w.a);
        m.hi = static_cast<std::int32_t>(m.hi + perioden * w.b);
    }
    return m;
}

// The states no cycle leads to form the front of the graph, answered path by path: a front whose
// paths into the cycles are too many, or too long for the recursion, is refused rather than
// walked for ever. Counts the paths from every front state, saturating, in reverse topological
// order found by an explicit stack.
bool schrittsummen::vorfeld_begrenzt() const
{
    constexpr long hoechste_pfade = 5000000; // over all front states together
    constexpr int hoechste_tiefe = 10000;
    const std::size_t n = m_einheit.size();
    std::vector<long> pfade(n, 0);
    std::vector<int> tiefe(n, 0);
    std::vector<char> fertig(n, 0);
    std::vector<std::pair<std::size_t, int>> stapel;
    long summe = 0;
    for (std::size_t wurzel = 0; wurzel < n; ++wurzel) {
        if (m_einheit[wurzel] >= 0 || fertig[wurzel] != 0)
            continue;
        stapel.emplace_back(wurzel, m_kanten_anfang[wurzel]);
        while (!stapel.empty()) {
            const std::size_t x = stapel.back().first;
            const int p = stapel.back().second;
            if (p < m_kanten_anfang[x + 1]) {
                ++stapel.back().second;
                const auto y = static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(p)]);
                if (m_einheit[y] < 0 && fertig[y] == 0)
                    stapel.emplace_back(y, m_kanten_anfang[y]);
                continue;
            }
            stapel.pop_back();
            long eigene = 0;
            int tiefste = 0;
            for (int q = m_kanten_anfang[x]; q < m_kanten_anfang[x + 1]; ++q) {
                const auto y = static_cast<std::size_t>(m_kanten[static_cast<std::size_t>(q)]);
                eigene = std::min(hoechste_pfade, eigene + (m_einheit[y] >= 0 ? 1 : pfade[y]));
                tiefste = std::max(tiefste, m_einheit[y] >= 0 ? 0 : tiefe[y]);
            }
            pfade[x] = std::max(1L, eigene);
            tiefe[x] = tiefste + 1;
            fertig[x] = 1;
            summe = std::min(hoechste_pfade, summe + pfade[x]);
            if (summe >= hoechste_pfade || tiefe[x] > hoechste_tiefe)
                return false;
        }
    }
    return true;
}

// A state no cycle leads to is answered through its successors; it lies on no cycle, so this
// ends after at most as many steps as the states before the cycles.
bool schrittsummen::enthaelt_zustand(int x, long summe, int rest) const
{
    if (m_einheit[static_cast<std::size_t>(x)] >= 0)
        return enthalten(ebene_von(x, rest), summe);
    if (rest == 0)
        return summe == 0 && m_endet[static_cast<std::size_t>(x)] != 0;
    for (int p = m_kanten_anfang[static_cast<std::size_t>(x)]; p < m_kanten_anfang[static_cast<std::size_t>(x) + 1];
         ++p) {
        const int y = m_kanten[static_cast<std::size_t>(p)];
        if (enthaelt_zustand(y, summe - m_reduziert[static_cast<std::size_t>(y)], rest - 1))
            return true;
    }
    return false;
}

bool schrittsummen::enthaelt(int knoten, int schluessel, long summe, int rest) const
{
    const int x = zustand(knoten, schluessel);
    const long reduziert = summe - static_cast<long>(rest) * m_versatz;
    if (x < 0 || reduziert % m_faktor != 0)
        return false;
    return enthaelt_zustand(x, reduziert / m_faktor, rest);
}

} // namespace kanonsatz
