// Feasibility of the ordinary walk of rounds and cadences. Level r of (node k, key q) is the
// union over k's successors j of level r - 1 at (j, key after j's step); the lowest level, r
// equal to the cadence's steps, comes from the pieces of the end, each closing to the first
// nodes that follow a node after its last node with the step back to the first pitch.
#include "rundweg.h"

#include <algorithm>

namespace kanonsatz {

namespace {

constexpr int blockgroesse = 64;

bool bit(const std::vector<std::uint64_t>& bits, std::size_t i)
{
    return (bits[i / 64] >> (i % 64) & 1) != 0;
}

// The most keys whose tables fit: two levels of words and one of bits per level to draw.
long hoechste_schluessel(long speicher, int knotenzahl, int laenge)
{
    return speicher / (static_cast<long>(std::max(knotenzahl, 1)) * (20 + laenge / 8) + 128);
}

} // namespace

rundweg::rundweg(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
                 long speicher)
    : m_raum(kanongraph, vorgaben, laenge, rand, hoechste_schluessel(speicher, kanongraph.get_anzahl_knoten(), laenge))
{
    if (!m_raum.vollstaendig())
        return;
    // A step that breaks a limit leads to the word after the keys, which stays empty.
    for (int schritt = -7; schritt <= 7; ++schritt) {
        m_nach.emplace_back();
        for (int ziel : m_raum.weiter_nach(schritt))
            m_nach.back().push_back(ziel < 0 ? m_raum.schluesselzahl() : static_cast<std::size_t>(ziel));
    }
    anfaenge_pruefen();
}

bool rundweg::moeglich() const
{
    return std::any_of(m_startbar.begin(), m_startbar.end(), [](char ja) { return ja != 0; });
}

// The first nodes of the block from place `erster` to which an ending on `letzter` at `ton`
// closes; without a round the block's one bit, which stands for every first node.
rundweg::wort rundweg::schlussbits(int erster, int letzter, int ton) const
{
    if (!m_raum.rund())
        return 1;
    wort bits = 0;
    for (int j : m_raum.nachfolger(letzter)) {
        if (m_raum.schritt(j) != -ton)
            continue;
        for (int a : m_raum.nachfolger(j)) {
            const int platz = m_raum.platz(a) - erster;
            if (platz >= 0 && platz < blockgroesse)
                bits |= wort{1} << platz;
        }
    }
    return bits;
}

// Computes the levels of the block of first nodes from place `erster`, from the cadence's steps
// up to laenge - 2 remaining nodes or the first that equals the one below it; je_ebene(rest,
// tabelle, letzte) sees each, letzte true for the one that stands for all above.
template <class F>
void rundweg::ebenen_rechnen(int erster, F&& je_ebene) const
{
    const auto n = static_cast<std::size_t>(m_raum.knotenzahl());
    const std::size_t w = m_raum.schluesselzahl();
    const std::size_t z = zeilenlaenge();
    tabelle jetzt(n * z, 0);
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t q = 0; q < w; ++q)
            for (const schlussstueck* p = m_raum.stuecke_anfang(static_cast<int>(k), static_cast<int>(q));
                 p != m_raum.stuecke_ende(static_cast<int>(k), static_cast<int>(q)); ++p)
                jetzt[k * z + q] |= schlussbits(erster, p->letzter, p->ton);
    je_ebene(m_raum.gedaechtnis(), jetzt, m_raum.gedaechtnis() == m_raum.laenge() - 2);
    tabelle naechste(n * z, 0);
    std::vector<char> belegt(n); // per node: whether its row of the level below holds a bit
    std::size_t vorher = static_cast<std::size_t>(m_raum.aktive_schluessel(m_raum.gedaechtnis()));
    for (int rest = m_raum.gedaechtnis() + 1; rest <= m_raum.laenge() - 2; ++rest) {
        const auto aktiv = static_cast<std::size_t>(m_raum.aktive_schluessel(rest));
        std::fill(naechste.begin(), naechste.end(), 0);
        for (std::size_t k = 0; k < n; ++k)
            belegt[k] = std::any_of(jetzt.begin() + static_cast<long>(k * z),
                                    jetzt.begin() + static_cast<long>(k * z + vorher), [](wort x) { return x != 0; });
        for (std::size_t k = 0; k < n; ++k)
            for (int j : m_raum.nachfolger(static_cast<int>(k))) {
                if (!belegt[static_cast<std::size_t>(j)])
                    continue;
                const wort* von = jetzt.data() + static_cast<std::size_t>(j) * z;
                wort* hin = naechste.data() + k * z;
                const std::size_t* nach = m_nach[static_cast<std::size_t>(m_raum.schritt(j) + 7)].data();
                for (std::size_t q = 0; q < aktiv; ++q)
                    hin[q] |= von[nach[q]];
            }
        const bool fest = aktiv == w && vorher == w && jetzt == naechste;
        jetzt.swap(naechste);
        vorher = aktiv;
        je_ebene(rest, jetzt, fest || rest == m_raum.laenge() - 2);
        if (fest)
            return;
    }
}

// Which nodes begin an allowed melody: the first node's key after its own step, at the top level.
void rundweg::anfaenge_pruefen()
{
    const std::vector<int>& anfaenge = m_raum.anfaenge();
    const std::size_t z = zeilenlaenge();
    m_startbar.assign(static_cast<std::size_t>(m_raum.knotenzahl()), 0);
    const int bloecke = m_raum.rund() ? static_cast<int>(anfaenge.size() + blockgroesse - 1) / blockgroesse : 1;
    for (int b = 0; b < bloecke; ++b) {
        const int erster = b * blockgroesse;
        ebenen_rechnen(erster, [&](int, const tabelle& t, bool letzte) {
            if (!letzte)
                return;
            for (std::size_t i = 0; i < anfaenge.size(); ++i) {
                const int a = anfaenge[i];
                const int platz = m_raum.rund() ? static_cast<int>(i) - erster : 0;
                const int q = m_raum.weiter(0, m_raum.schritt(a));
                if (platz >= 0 && platz < blockgroesse && q >= 0 &&
                    (t[static_cast<std::size_t>(a) * z + static_cast<std::size_t>(q)] >> platz & 1) != 0)
                    m_startbar[static_cast<std::size_t>(a)] = 1;
            }
        });
    }
}

// Whether a melody begun on `anfang`, standing on node k at stand s (key q) with `rest` more
// nodes, can be finished: from the tables, or in the cadence's last steps by following them.
bool rundweg::fortsetzbar(int anfang, const std::vector<std::vector<std::uint64_t>>& ebenen, int k,
                          const melodievorgaben::stand& s, int q, int rest) const
{
    if (rest >= m_raum.gedaechtnis())
        return q >= 0 && bit(ebenen[std::min(static_cast<std::size_t>(rest), ebenen.size() - 1)],
                             static_cast<std::size_t>(k) * zeilenlaenge() + static_cast<std::size_t>(q));
    bool ja = false;
    m_raum.enden_suchen(k, s, rest, [&](int letzter, int ton) { ja = ja || m_raum.schliesst(anfang, letzter, ton); });
    return ja;
}

folge rundweg::ziehen(zufall& quelle) const
{
    std::vector<int> moegliche;
    for (std::size_t k = 0; k < m_startbar.size(); ++k)
        if (m_startbar[k] != 0)
            moegliche.push_back(static_cast<int>(k));
    // The start node is always drawn, as the walk without limits draws it.
    const int anfang = moegliche[static_cast<std::size_t>(quelle.zufallszahl_bis(static_cast<int>(moegliche.size())))];
    // The levels of the first node drawn, one bit per (node, key).
    const int platz = m_raum.rund() ? m_raum.platz(anfang) : 0;
    const int erster = platz - platz % blockgroesse;
    std::vector<std::vector<std::uint64_t>> ebenen;
    ebenen_rechnen(erster, [&](int rest, const tabelle& t, bool) {
        ebenen.resize(static_cast<std::size_t>(rest) + 1);
        std::vector<std::uint64_t>& bits = ebenen.back();
        bits.assign((t.size() + 63) / 64, 0);
        for (std::size_t i = 0; i < t.size(); ++i)
            bits[i / 64] |= static_cast<std::uint64_t>(t[i] >> (platz - erster) & 1) << (i % 64);
    });
    std::vector<int> werte{0, m_raum.schritt(anfang)};
    melodievorgaben::stand s = melodievorgaben::anfang();
    m_raum.vorgaben().weiter(s, werte.back());
    int q = m_raum.weiter(0, werte.back());
    int k = anfang;
    std::vector<melodievorgaben::stand> staende;
    std::vector<int> schluessel;
    for (int rest = m_raum.laenge() - 2; rest > 0; --rest) {
        moegliche.clear();
        staende.clear();
        schluessel.clear();
        for (int j : m_raum.nachfolger(k)) {
            const int schritt = m_raum.schritt(j);
            melodievorgaben::stand weiter_stand = s;
            const int z = q < 0 ? -1 : m_raum.weiter(q, schritt);
            if (m_raum.vorgaben().weiter(weiter_stand, schritt) &&
                fortsetzbar(anfang, ebenen, j, weiter_stand, z, rest - 1)) {
                moegliche.push_back(j);
                staende.push_back(weiter_stand);
                schluessel.push_back(z);
            }
        }
        const std::size_t wahl =
            moegliche.size() == 1
                ? 0
                : static_cast<std::size_t>(quelle.zufallszahl_bis(static_cast<int>(moegliche.size())));
        k = moegliche[wahl];
        s = staende[wahl];
        q = schluessel[wahl];
        werte.push_back(werte.back() + m_raum.schritt(k));
    }
    return folge(static_cast<int>(werte.size()), werte.data());
}

} // namespace kanonsatz
