// Feasibility of the ordinary walk of rounds and cadences. Level r of (node k, key q) is the
// union over k's successors j of level r - 1 at (j, key after j's step); the lowest level, r
// equal to the cadence's steps, comes from the pieces of the end, each closing to the first
// nodes that follow a node after its last node with the step back to the first pitch.
#include "rundweg.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

namespace kanonsatz {

namespace {

constexpr int schrittzahl = 15; // steps from -7 to 7
constexpr int blockgroesse = 64;

int klasse_von(int ton)
{
    return ((ton % 7) + 7) % 7;
}

bool bit(const std::vector<std::uint64_t>& bits, std::size_t i)
{
    return (bits[i / 64] >> (i % 64) & 1) != 0;
}

} // namespace

rundweg::rundweg(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
                 long speicher)
    : m_vorgaben(vorgaben), m_laenge(laenge), m_rand(rand), m_rund(vorgaben.rund()),
      m_gedaechtnis(vorgaben.kadenz_schritte())
{
    const int n = kanongraph.get_anzahl_knoten();
    for (int k = 0; k < n; ++k) {
        const knoten& kn = kanongraph.get_knoten(k);
        m_schritt.push_back(kn.get_wert());
        m_nachfolger.emplace_back();
        for (int p = 0; p < kn.get_anzahl_adjazenzen(); ++p)
            m_nachfolger.back().push_back(kn.get_adjazenz_nummer(p));
        m_groesster_schritt = std::max(m_groesster_schritt, std::abs(kn.get_wert()));
        m_platz.push_back(rand.darf_beginnen(k) ? static_cast<int>(m_anfaenge.size()) : -1);
        if (rand.darf_beginnen(k))
            m_anfaenge.push_back(k);
    }
    if (laenge < m_gedaechtnis + 2 || !schluessel_aufzaehlen(speicher))
        return;
    schlussstuecke_sammeln();
    anfaenge_pruefen();
    m_vollstaendig = true;
}

bool rundweg::moeglich() const
{
    return std::any_of(m_startbar.begin(), m_startbar.end(), [](char ja) { return ja != 0; });
}

// ---- Keys ----

// Every key the limits without the cadence give a melody from its first note, with the pitch
// class when a cadence asks for it; a pitch in the key stays within what a melody of the
// length can reach and still bring back. False when the tables over them would not fit.
bool rundweg::schluessel_aufzaehlen(long speicher)
{
    const melodievorgaben ohne = m_vorgaben.ohne_kadenz();
    std::vector<int> schritte = m_schritt;
    std::sort(schritte.begin(), schritte.end());
    schritte.erase(std::unique(schritte.begin(), schritte.end()), schritte.end());
    const long tonschranke = static_cast<long>(m_groesster_schritt) * (m_laenge / 2);
    const auto schluessel_von = [&](const melodievorgaben::stand& s) {
        return ohne.schluessel(s) | static_cast<std::uint64_t>(m_gedaechtnis > 0 ? klasse_von(s.ton) : 0) << 60;
    };
    const auto n = static_cast<long>(m_schritt.size());
    const long hoechstens = speicher / (n * (20 + m_laenge / 8) + 4 * schrittzahl + 64);
    std::vector<melodievorgaben::stand> vertreter{melodievorgaben::anfang()};
    std::unordered_map<std::uint64_t, int> nummer{{schluessel_von(vertreter[0]), 0}};
    std::vector<std::vector<int>> nach(schrittzahl);
    for (std::size_t q = 0; q < vertreter.size(); ++q) {
        for (auto& liste : nach)
            liste.push_back(-1);
        for (int schritt : schritte) {
            melodievorgaben::stand s = vertreter[q];
            if (!ohne.weiter(s, schritt) || (ohne.ton_im_schluessel() && std::abs(s.ton) > tonschranke) ||
                s.lauf > m_laenge)
                continue;
            const auto eintrag = nummer.emplace(schluessel_von(s), static_cast<int>(vertreter.size()));
            if (eintrag.second)
                vertreter.push_back(s);
            nach[static_cast<std::size_t>(schritt + 7)].back() = eintrag.first->second;
        }
        if (static_cast<long>(vertreter.size()) > hoechstens)
            return false;
    }
    // Renumbered by the size of the pitch, so that the keys a level can need come first.
    std::vector<int> reihe(vertreter.size());
    std::iota(reihe.begin(), reihe.end(), 0);
    if (ohne.ton_im_schluessel())
        std::stable_sort(reihe.begin(), reihe.end(), [&](int a, int b) {
            return std::abs(vertreter[static_cast<std::size_t>(a)].ton) <
                   std::abs(vertreter[static_cast<std::size_t>(b)].ton);
        });
    std::vector<int> neu(reihe.size());
    for (std::size_t i = 0; i < reihe.size(); ++i)
        neu[static_cast<std::size_t>(reihe[i])] = static_cast<int>(i);
    m_schluesselzahl = vertreter.size();
    m_weiter.assign(schrittzahl, std::vector<int>(m_schluesselzahl, -1));
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        const auto alt = static_cast<std::size_t>(reihe[i]);
        m_vertreter.push_back(vertreter[alt]);
        for (int s = 0; s < schrittzahl; ++s) {
            const int z = nach[static_cast<std::size_t>(s)][alt];
            m_weiter[static_cast<std::size_t>(s)][i] = z < 0 ? -1 : neu[static_cast<std::size_t>(z)];
        }
    }
    return true;
}

// The keys a level of `rest` remaining nodes can need: those whose pitch the melody can reach
// by then and still bring back (all keys when the key holds no pitch).
int rundweg::aktive_schluessel(int rest) const
{
    if (!m_vorgaben.ton_im_schluessel())
        return static_cast<int>(m_schluesselzahl);
    const long hin = static_cast<long>(m_groesster_schritt) * (m_laenge - 1 - rest);
    const long zurueck = static_cast<long>(m_groesster_schritt) * (rest + (m_rund ? 1 : 0));
    const long schranke = std::min(hin, zurueck);
    const auto ende =
        std::partition_point(m_vertreter.begin(), m_vertreter.end(),
                             [&](const melodievorgaben::stand& s) { return std::abs(s.ton) <= schranke; });
    return static_cast<int>(ende - m_vertreter.begin());
}

// ---- The end ----

// Calls ende(last node, pitch) for every walk of `rest` more nodes from node k at stand s that
// keeps the limits and may end there (not yet asking a round to close).
template <class F>
void rundweg::enden_suchen(int k, const melodievorgaben::stand& s, int rest, F&& ende) const
{
    if (rest == 0) {
        if (m_rand.darf_enden(k) && m_vorgaben.am_ziel(s))
            ende(k, s.ton);
        return;
    }
    for (int j : m_nachfolger[static_cast<std::size_t>(k)]) {
        melodievorgaben::stand weiter_stand = s;
        if (m_vorgaben.weiter(weiter_stand, m_schritt[static_cast<std::size_t>(j)]))
            enden_suchen(j, weiter_stand, rest - 1, ende);
    }
}

// Whether a round begun on `anfang` closes after its last node at pitch `ton`: a successor of
// the last node steps back to the first pitch and leads on to the first node.
bool rundweg::schliesst(int anfang, int letzter, int ton) const
{
    if (!m_rund)
        return true;
    for (int j : m_nachfolger[static_cast<std::size_t>(letzter)]) {
        const std::vector<int>& danach = m_nachfolger[static_cast<std::size_t>(j)];
        if (m_schritt[static_cast<std::size_t>(j)] == -ton &&
            std::find(danach.begin(), danach.end(), anfang) != danach.end())
            return true;
    }
    return false;
}

// The first nodes of the block from place `erster` to which an ending on `letzter` at `ton`
// closes; without a round the block's one bit, which stands for every first node.
std::uint64_t rundweg::schlussbits(int erster, int letzter, int ton) const
{
    if (!m_rund)
        return 1;
    std::uint64_t bits = 0;
    for (int j : m_nachfolger[static_cast<std::size_t>(letzter)]) {
        if (m_schritt[static_cast<std::size_t>(j)] != -ton)
            continue;
        for (int a : m_nachfolger[static_cast<std::size_t>(j)]) {
            const int platz = m_platz[static_cast<std::size_t>(a)] - erster;
            if (platz >= 0 && platz < blockgroesse)
                bits |= std::uint64_t{1} << platz;
        }
    }
    return bits;
}

// The endings of every (node, key) at the cadence's steps from the end, each pair once.
void rundweg::schlussstuecke_sammeln()
{
    const int aktiv = aktive_schluessel(m_gedaechtnis);
    std::vector<std::pair<int, int>> gefunden;
    m_stueck_anfang.push_back(0);
    for (std::size_t k = 0; k < m_schritt.size(); ++k)
        for (std::size_t q = 0; q < m_schluesselzahl; ++q) {
            if (static_cast<int>(q) < aktiv) {
                melodievorgaben::stand s = m_vertreter[q];
                s.noten = m_laenge - m_gedaechtnis;
                s.letzte = 0;
                gefunden.clear();
                enden_suchen(static_cast<int>(k), s, m_gedaechtnis,
                             [&](int letzter, int ton) { gefunden.emplace_back(letzter, ton); });
                std::sort(gefunden.begin(), gefunden.end());
                gefunden.erase(std::unique(gefunden.begin(), gefunden.end()), gefunden.end());
                m_stuecke.insert(m_stuecke.end(), gefunden.begin(), gefunden.end());
            }
            m_stueck_anfang.push_back(static_cast<int>(m_stuecke.size()));
        }
}

// ---- Levels ----

// Computes the levels of the block of first nodes from place `erster`, from the cadence's steps
// up to laenge - 2 remaining nodes; je_ebene(rest, tabelle) sees each.
template <class F>
void rundweg::ebenen_rechnen(int erster, F&& je_ebene) const
{
    const std::size_t n = m_schritt.size();
    const std::size_t w = m_schluesselzahl;
    tabelle jetzt(n * w, 0);
    for (std::size_t i = 0; i < n * w; ++i)
        for (int p = m_stueck_anfang[i]; p < m_stueck_anfang[i + 1]; ++p) {
            const auto& [letzter, ton] = m_stuecke[static_cast<std::size_t>(p)];
            jetzt[i] |= schlussbits(erster, letzter, ton);
        }
    je_ebene(m_gedaechtnis, jetzt);
    tabelle naechste(n * w, 0);
    for (int rest = m_gedaechtnis + 1; rest <= m_laenge - 2; ++rest) {
        const auto aktiv = static_cast<std::size_t>(aktive_schluessel(rest));
        std::fill(naechste.begin(), naechste.end(), 0);
        for (std::size_t k = 0; k < n; ++k)
            for (int j : m_nachfolger[k]) {
                const std::vector<int>& nach =
                    m_weiter[static_cast<std::size_t>(m_schritt[static_cast<std::size_t>(j)] + 7)];
                const std::uint64_t* von = jetzt.data() + static_cast<std::size_t>(j) * w;
                std::uint64_t* hin = naechste.data() + k * w;
                for (std::size_t q = 0; q < aktiv; ++q) {
                    const int z = nach[q];
                    if (z >= 0)
                        hin[q] |= von[z];
                }
            }
        jetzt.swap(naechste);
        je_ebene(rest, jetzt);
    }
}

// Which nodes begin an allowed melody: the first node's key after its own step, at the top level.
void rundweg::anfaenge_pruefen()
{
    m_startbar.assign(m_schritt.size(), 0);
    const int bloecke = m_rund ? static_cast<int>(m_anfaenge.size() + blockgroesse - 1) / blockgroesse : 1;
    for (int b = 0; b < bloecke; ++b) {
        const int erster = b * blockgroesse;
        ebenen_rechnen(erster, [&](int rest, const tabelle& t) {
            if (rest != m_laenge - 2)
                return;
            for (std::size_t i = 0; i < m_anfaenge.size(); ++i) {
                const int a = m_anfaenge[i];
                const int platz = m_rund ? static_cast<int>(i) - erster : 0;
                const int q = weiter(0, m_schritt[static_cast<std::size_t>(a)]);
                if (platz >= 0 && platz < blockgroesse && q >= 0 &&
                    (t[static_cast<std::size_t>(a) * m_schluesselzahl + static_cast<std::size_t>(q)] >> platz & 1) != 0)
                    m_startbar[static_cast<std::size_t>(a)] = 1;
            }
        });
    }
}

// ---- Drawing ----

// Whether a melody begun on `anfang`, standing on node k at stand s (key q) with `rest` more
// nodes, can be finished: from the tables, or in the cadence's last steps by following them.
bool rundweg::fortsetzbar(int anfang, const std::vector<std::vector<std::uint64_t>>& ebenen, int k,
                          const melodievorgaben::stand& s, int q, int rest) const
{
    if (rest >= m_gedaechtnis)
        return q >= 0 && bit(ebenen[static_cast<std::size_t>(rest)],
                             static_cast<std::size_t>(k) * m_schluesselzahl + static_cast<std::size_t>(q));
    bool ja = false;
    enden_suchen(k, s, rest, [&](int letzter, int ton) { ja = ja || schliesst(anfang, letzter, ton); });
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
    const int platz = m_rund ? m_platz[static_cast<std::size_t>(anfang)] : 0;
    const int erster = platz - platz % blockgroesse;
    std::vector<std::vector<std::uint64_t>> ebenen(static_cast<std::size_t>(m_laenge - 1));
    ebenen_rechnen(erster, [&](int rest, const tabelle& t) {
        std::vector<std::uint64_t>& bits = ebenen[static_cast<std::size_t>(rest)];
        bits.assign((t.size() + 63) / 64, 0);
        for (std::size_t i = 0; i < t.size(); ++i)
            bits[i / 64] |= (t[i] >> (platz - erster) & 1) << (i % 64);
    });
    std::vector<int> werte{0, m_schritt[static_cast<std::size_t>(anfang)]};
    melodievorgaben::stand s = melodievorgaben::anfang();
    m_vorgaben.weiter(s, werte.back());
    int q = weiter(0, werte.back());
    int k = anfang;
    std::vector<melodievorgaben::stand> staende;
    std::vector<int> schluessel;
    for (int rest = m_laenge - 2; rest > 0; --rest) {
        moegliche.clear();
        staende.clear();
        schluessel.clear();
        for (int j : m_nachfolger[static_cast<std::size_t>(k)]) {
            const int schritt = m_schritt[static_cast<std::size_t>(j)];
            melodievorgaben::stand weiter_stand = s;
            const int z = q < 0 ? -1 : weiter(q, schritt);
            if (m_vorgaben.weiter(weiter_stand, schritt) && fortsetzbar(anfang, ebenen, j, weiter_stand, z, rest - 1)) {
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
        werte.push_back(werte.back() + m_schritt[static_cast<std::size_t>(k)]);
    }
    return folge(static_cast<int>(werte.size()), werte.data());
}

} // namespace kanonsatz
