// Counting rounds per first node. Level r of (node k, key q) is the sum over k's successors j of
// level r - 1 at (j, key after j's step); the lowest level comes from the pieces of the end, each
// closing to the first nodes that follow the node after its last node with the step back.
#include "rundzaehlung.h"

#include <algorithm>
#include <cmath>

#include "melodiezaehlung.h"
#include "rundweg.h"

namespace kanonsatz {

namespace {

// Whether the successors of every node carry pairwise different steps.
bool schritte_verschieden(const rundraum& raum)
{
    std::vector<int> schritte;
    for (int k = 0; k < raum.knotenzahl(); ++k) {
        schritte.clear();
        for (int j : raum.nachfolger(k))
            schritte.push_back(raum.schritt(j));
        std::sort(schritte.begin(), schritte.end());
        if (std::adjacent_find(schritte.begin(), schritte.end()) != schritte.end())
            return false;
    }
    return true;
}

// Whether two different first nodes of one step can begin walks that go on side by side
// forever: a cycle among the pairs of different nodes of equal step reached from such a pair, a
// pair leading to the pairs of their successors of equal step. Found by depth-first search over
// the pairs, numbered within each step.
bool paarkreis(const rundraum& raum)
{
    const int n = raum.knotenzahl();
    std::vector<int> rang(static_cast<std::size_t>(n));
    std::vector<long> groesse(15, 0);
    for (int k = 0; k < n; ++k)
        rang[static_cast<std::size_t>(k)] = static_cast<int>(groesse[static_cast<std::size_t>(raum.schritt(k) + 7)]++);
    std::vector<long> versatz(15, 0);
    for (std::size_t s = 1; s < 15; ++s)
        versatz[s] = versatz[s - 1] + groesse[s - 1] * groesse[s - 1];
    const auto nummer = [&](int u, int v) {
        const auto s = static_cast<std::size_t>(raum.schritt(u) + 7);
        return static_cast<std::size_t>(versatz[s] + rang[static_cast<std::size_t>(u)] * groesse[s] +
                                        rang[static_cast<std::size_t>(v)]);
    };
    std::vector<char> farbe(static_cast<std::size_t>(versatz[14] + groesse[14] * groesse[14]), 0); // 1 open, 2 done
    struct stelle {
        int u, v;
        std::size_t i, j; // the next pair of successors to look at
    };
    std::vector<stelle> pfad;
    for (int u0 : raum.anfaenge())
        for (int v0 : raum.anfaenge()) {
            if (u0 == v0 || raum.schritt(u0) != raum.schritt(v0) || farbe[nummer(u0, v0)] != 0)
                continue;
            farbe[nummer(u0, v0)] = 1;
            pfad.push_back({u0, v0, 0, 0});
            while (!pfad.empty()) {
                stelle& oben = pfad.back();
                const std::vector<int>& nach_u = raum.nachfolger(oben.u);
                const std::vector<int>& nach_v = raum.nachfolger(oben.v);
                if (oben.i == nach_u.size() || nach_v.empty()) {
                    farbe[nummer(oben.u, oben.v)] = 2;
                    pfad.pop_back();
                    continue;
                }
                const int x = nach_u[oben.i];
                const int y = nach_v[oben.j];
                if (++oben.j == nach_v.size()) {
                    oben.j = 0;
                    ++oben.i;
                }
                if (x == y || raum.schritt(x) != raum.schritt(y))
                    continue;
                char& f = farbe[nummer(x, y)];
                if (f == 1)
                    return true;
                if (f == 0) {
                    f = 1;
                    pfad.push_back({x, y, 0, 0});
                }
            }
        }
    return false;
}

// Whether every count fits in 127 bits: no more walks than the largest number of successors
// to the power of the length.
bool zahlen_passen(const rundraum& raum)
{
    std::size_t meiste = 1;
    for (int k = 0; k < raum.knotenzahl(); ++k)
        meiste = std::max(meiste, raum.nachfolger(k).size());
    return static_cast<double>(raum.laenge()) * std::log2(static_cast<double>(meiste)) < 126.0;
}

mpz_class als_zahl(unsigned long hoch, unsigned long tief)
{
    mpz_class z = hoch;
    z <<= 64;
    z += tief;
    return z;
}

} // namespace

rundzaehlung::rundzaehlung(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
                           double aufwand, long speicher)
    : m_raum(kanongraph, vorgaben, laenge, rand, speicher / (32L * std::max(kanongraph.get_anzahl_knoten(), 1) + 128)),
      m_speicher(speicher)
{
    if (!m_raum.vollstaendig() || !schritte_verschieden(m_raum) || !zahlen_passen(m_raum) || paarkreis(m_raum))
        return;
    // Only the first nodes that begin some round are counted, as rundweg finds them.
    const rundweg weg(kanongraph, vorgaben, laenge, rand);
    if (!weg.vollstaendig())
        return;
    for (int a : m_raum.anfaenge())
        if (weg.beginnt(a))
            m_anfaenge.push_back(a);
    // The first nodes counted at once, and the most of one step, which the draw holds at every level.
    const long je_anfang = 32L * m_raum.knotenzahl() * static_cast<long>(m_raum.schluesselzahl());
    const long block = m_speicher / std::max(je_anfang, 1L);
    std::vector<long> gleiche(15, 0);
    for (int a : m_anfaenge)
        ++gleiche[static_cast<std::size_t>(m_raum.schritt(a) + 7)];
    const long meiste = *std::max_element(gleiche.begin(), gleiche.end());
    long kanten = 0;
    for (int k = 0; k < m_raum.knotenzahl(); ++k)
        kanten += static_cast<long>(m_raum.nachfolger(k).size());
    m_zu_teuer = aufwand >= 0 && static_cast<double>(m_anfaenge.size()) * static_cast<double>(kanten) *
                                         static_cast<double>(m_raum.schluesselzahl()) * laenge >
                                     aufwand;
    if (block < 1 || m_zu_teuer)
        return;
    long gehalten = 0; // the counts a draw keeps: every level, for the first nodes of one step
    for (int rest = m_raum.gedaechtnis(); rest <= laenge - 2; ++rest)
        gehalten += 16L * m_raum.knotenzahl() * m_raum.aktive_schluessel(rest) * meiste;
    m_ziehbar = gehalten <= m_speicher;
    m_je_anfang.assign(static_cast<std::size_t>(m_raum.knotenzahl()), 0);
    const std::vector<int>& anfaenge = m_anfaenge;
    zahl summe = 0;
    for (std::size_t erster = 0; erster < anfaenge.size(); erster += static_cast<std::size_t>(block)) {
        const std::vector<int> teil(
            anfaenge.begin() + static_cast<long>(erster),
            anfaenge.begin() + static_cast<long>(std::min(anfaenge.size(), erster + static_cast<std::size_t>(block))));
        ebenen_rechnen(teil, [&](int rest, const tabelle& t, std::size_t aktiv) {
            if (rest != laenge - 2)
                return;
            for (std::size_t b = 0; b < teil.size(); ++b) {
                const int a = teil[b];
                const int q = m_raum.weiter(0, m_raum.schritt(a));
                if (q >= 0 && static_cast<std::size_t>(q) < aktiv)
                    m_je_anfang[static_cast<std::size_t>(a)] =
                        t[(static_cast<std::size_t>(a) * aktiv + static_cast<std::size_t>(q)) * teil.size() + b];
                summe += m_je_anfang[static_cast<std::size_t>(a)];
            }
        });
    }
    m_anzahl = als_zahl(static_cast<unsigned long>(summe >> 64), static_cast<unsigned long>(summe));
    m_vollstaendig = true;
}

// Computes the levels of the first nodes `block`, from the cadence's steps up to laenge - 2
// remaining nodes; je_ebene(rest, tabelle, keys) sees each, the keys a level needs first:
// entry ((node * keys) + key) * block size + place in the block.
template <class F>
void rundzaehlung::ebenen_rechnen(const std::vector<int>& block, F&& je_ebene) const
{
    const auto n = static_cast<std::size_t>(m_raum.knotenzahl());
    const std::size_t b_zahl = block.size();
    std::vector<int> platz(n, -1);
    for (std::size_t b = 0; b < b_zahl; ++b)
        platz[static_cast<std::size_t>(block[b])] = static_cast<int>(b);
    std::size_t aktiv = static_cast<std::size_t>(m_raum.aktive_schluessel(m_raum.gedaechtnis()));
    tabelle jetzt(n * aktiv * b_zahl, 0);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t q = 0; q < aktiv; ++q)
            for (const schlussstueck* p = m_raum.stuecke_anfang(static_cast<int>(k), static_cast<int>(q));
                 p != m_raum.stuecke_ende(static_cast<int>(k), static_cast<int>(q)); ++p)
                for (int j : m_raum.nachfolger(p->letzter)) {
                    if (m_raum.schritt(j) != -p->ton)
                        continue;
                    for (int a : m_raum.nachfolger(j))
                        if (platz[static_cast<std::size_t>(a)] >= 0)
                            jetzt[(k * aktiv + q) * b_zahl +
                                  static_cast<std::size_t>(platz[static_cast<std::size_t>(a)])] +=
                                static_cast<zahl>(p->wege);
                }
    je_ebene(m_raum.gedaechtnis(), jetzt, aktiv);
    tabelle naechste;
    std::vector<char> belegt(n); // per node: whether its row of the level below holds a walk
    for (int rest = m_raum.gedaechtnis() + 1; rest <= m_raum.laenge() - 2; ++rest) {
        const auto vorher = aktiv;
        aktiv = static_cast<std::size_t>(m_raum.aktive_schluessel(rest));
        naechste.assign(n * aktiv * b_zahl, 0);
        for (std::size_t k = 0; k < n; ++k)
            belegt[k] = std::any_of(jetzt.begin() + static_cast<long>(k * vorher * b_zahl),
                                    jetzt.begin() + static_cast<long>((k + 1) * vorher * b_zahl),
                                    [](zahl x) { return x != 0; });
        for (std::size_t k = 0; k < n; ++k)
            for (int j : m_raum.nachfolger(static_cast<int>(k))) {
                if (!belegt[static_cast<std::size_t>(j)])
                    continue;
                const zahl* von = jetzt.data() + static_cast<std::size_t>(j) * vorher * b_zahl;
                zahl* hin = naechste.data() + k * aktiv * b_zahl;
                const int schritt = m_raum.schritt(j);
                for (std::size_t q = 0; q < aktiv; ++q) {
                    const int z = m_raum.weiter(static_cast<int>(q), schritt);
                    if (z < 0 || static_cast<std::size_t>(z) >= vorher)
                        continue;
                    const zahl* quelle = von + static_cast<std::size_t>(z) * b_zahl;
                    zahl* ziel = hin + q * b_zahl;
                    for (std::size_t b = 0; b < b_zahl; ++b)
                        ziel[b] += quelle[b];
                }
            }
        jetzt.swap(naechste);
        je_ebene(rest, jetzt, aktiv);
    }
}

// The walks of `rest` more nodes, fewer than the cadence's steps, from node k at stand s that
// finish and close back to `anfang`.
rundzaehlung::zahl rundzaehlung::schlussanzahl(int anfang, int k, const melodievorgaben::stand& s, int rest) const
{
    zahl wege = 0;
    m_raum.enden_suchen(k, s, rest, [&](int letzter, int ton) {
        if (m_raum.schliesst(anfang, letzter, ton))
            ++wege;
    });
    return wege;
}

folge rundzaehlung::ziehen(zufall& quelle) const
{
    const auto als_mpz = [](zahl z) {
        return als_zahl(static_cast<unsigned long>(z >> 64), static_cast<unsigned long>(z));
    };
    // The first step: the rounds of all first nodes of each step together, steps in rising order.
    mpz_class nummer = gleichverteilt_unter(m_anzahl, quelle);
    std::vector<int> schritte;
    for (int a : m_anfaenge)
        schritte.push_back(m_raum.schritt(a));
    std::sort(schritte.begin(), schritte.end());
    schritte.erase(std::unique(schritte.begin(), schritte.end()), schritte.end());
    std::vector<int> block;
    zahl aktuell = 0;
    for (int schritt : schritte) {
        block.clear();
        zahl dort = 0;
        for (int a : m_anfaenge)
            if (m_raum.schritt(a) == schritt) {
                block.push_back(a);
                dort += m_je_anfang[static_cast<std::size_t>(a)];
            }
        const mpz_class anzahl = als_mpz(dort);
        if (nummer < anzahl) {
            aktuell = dort;
            break;
        }
        nummer -= anzahl;
    }
    // The levels of those first nodes, kept for the walk down.
    std::vector<tabelle> ebenen(static_cast<std::size_t>(m_raum.laenge() - 1));
    std::vector<std::size_t> aktive(ebenen.size(), 0);
    ebenen_rechnen(block, [&](int rest, const tabelle& t, std::size_t aktiv) {
        ebenen[static_cast<std::size_t>(rest)] = t;
        aktive[static_cast<std::size_t>(rest)] = aktiv;
    });
    // The walks still spelling the melody: (place in the block, node).
    std::vector<std::pair<std::size_t, int>> wege;
    for (std::size_t b = 0; b < block.size(); ++b)
        wege.emplace_back(b, block[b]);
    const int erster_schritt = m_raum.schritt(block[0]);
    std::vector<int> werte{0, erster_schritt};
    melodievorgaben::stand s = melodievorgaben::anfang();
    m_raum.vorgaben().weiter(s, erster_schritt);
    int q = m_raum.weiter(0, erster_schritt);
    const auto anzahl_bei = [&](std::size_t b, int k, const melodievorgaben::stand& st, int schluessel, int rest) {
        if (rest < m_raum.gedaechtnis())
            return schlussanzahl(block[b], k, st, rest);
        const std::size_t aktiv = aktive[static_cast<std::size_t>(rest)];
        if (schluessel < 0 || static_cast<std::size_t>(schluessel) >= aktiv)
            return zahl{0};
        return ebenen[static_cast<std::size_t>(rest)]
                     [(static_cast<std::size_t>(k) * aktiv + static_cast<std::size_t>(schluessel)) * block.size() + b];
    };
    std::vector<std::pair<std::size_t, int>> naechste;
    for (int rest = m_raum.laenge() - 2; rest > 0; --rest) {
        nummer = gleichverteilt_unter(als_mpz(aktuell), quelle);
        schritte.clear();
        for (const auto& [b, k] : wege)
            for (int j : m_raum.nachfolger(k))
                schritte.push_back(m_raum.schritt(j));
        std::sort(schritte.begin(), schritte.end());
        schritte.erase(std::unique(schritte.begin(), schritte.end()), schritte.end());
        for (int schritt : schritte) {
            melodievorgaben::stand weiter_stand = s;
            if (!m_raum.vorgaben().weiter(weiter_stand, schritt))
                continue;
            const int z = q < 0 ? -1 : m_raum.weiter(q, schritt);
            naechste.clear();
            zahl dort = 0;
            for (const auto& [b, k] : wege)
                for (int j : m_raum.nachfolger(k))
                    if (m_raum.schritt(j) == schritt) {
                        const zahl hier = anzahl_bei(b, j, weiter_stand, z, rest - 1);
                        if (hier != 0)
                            naechste.emplace_back(b, j);
                        dort += hier;
                    }
            const mpz_class anzahl = als_mpz(dort);
            if (nummer < anzahl) {
                aktuell = dort;
                s = weiter_stand;
                q = z;
                wege.swap(naechste);
                werte.push_back(werte.back() + schritt);
                break;
            }
            nummer -= anzahl;
        }
    }
    return folge(static_cast<int>(werte.size()), werte.data());
}

} // namespace kanonsatz
