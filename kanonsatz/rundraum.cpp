// The keys and the pieces of the end of rounds and cadences.
#include "rundraum.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace kanonsatz {

namespace {

// Step s sits in row s + 7, so -7 is row 0 and 7 is row 14. A node value outside that range would
// index past the tables.
constexpr int schrittzahl = 15; // steps from -7 to 7

int klasse_von(int ton)
{
    // The remainder in C++ takes the sign of the dividend, hence the second round: -3 gives -3,
    // then 4, and 4 is the class. The result lies in 0 to 6.
    return ((ton % 7) + 7) % 7;
}

} // namespace

rundraum::rundraum(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
                   long hoechstens)
    : m_vorgaben(vorgaben), m_laenge(laenge), m_rand(rand), m_gedaechtnis(vorgaben.kadenz_schritte())
{
    const int n = kanongraph.get_anzahl_knoten();
    for (int k = 0; k < n; ++k) {
        const knoten& kn = kanongraph.get_knoten(k);
        m_schritt.push_back(kn.get_wert());
        m_nachfolger.emplace_back();
        for (int p = 0; p < kn.get_anzahl_adjazenzen(); ++p)
            m_nachfolger.back().push_back(kn.get_adjazenz_nummer(p));
        m_groesster_schritt = std::max(m_groesster_schritt, std::abs(kn.get_wert()));
        // The place is taken from the size before the push below, so it equals the node's index in
        // m_anfaenge.
        m_platz.push_back(rand.darf_beginnen(k) ? static_cast<int>(m_anfaenge.size()) : -1);
        if (rand.darf_beginnen(k))
            m_anfaenge.push_back(k);
    }
    // The tables built on this run from m_gedaechtnis up to laenge - 2 remaining nodes, so at
    // least one level must exist: with 3 cadence steps the shortest length is 5.
    if (laenge < m_gedaechtnis + 2 || !schluessel_aufzaehlen(hoechstens))
        return;
    stuecke_sammeln();
    m_vollstaendig = true;
}

// Every key the limits without the cadence give a melody from its first note, with the pitch
// class when a cadence asks for it; a pitch in the key stays within what a melody of the
// length can reach and still bring back. Numbered by the size of the pitch.
bool rundraum::schluessel_aufzaehlen(long hoechstens)
{
    const melodievorgaben ohne = m_vorgaben.ohne_kadenz();
    std::vector<int> schritte = m_schritt;
    std::sort(schritte.begin(), schritte.end());
    schritte.erase(std::unique(schritte.begin(), schritte.end()), schritte.end());
    // The way out and the way back, closing step included, share m_laenge steps, so the shorter
    // has at most half: length 9 and largest step 2 give 2 * 4 = 8.
    const long tonschranke = static_cast<long>(m_groesster_schritt) * (m_laenge / 2);
    const auto schluessel_von = [&](const melodievorgaben::stand& s) {
        // The class needs bits 60 to 62, which the key from ohne must leave free.
        return ohne.schluessel(s) | static_cast<std::uint64_t>(m_gedaechtnis > 0 ? klasse_von(s.ton) : 0) << 60;
    };
    std::vector<melodievorgaben::stand> vertreter{melodievorgaben::anfang()};
    std::unordered_map<std::uint64_t, int> nummer{{schluessel_von(vertreter[0]), 0}};
    std::vector<std::vector<int>> nach(schrittzahl);
    // The vector doubles as the queue of a breadth-first search and grows inside the loop, so the
    // stand is copied, not referenced.
    for (std::size_t q = 0; q < vertreter.size(); ++q) {
        for (auto& liste : nach)
            liste.push_back(-1);
        for (int schritt : schritte) {
            melodievorgaben::stand s = vertreter[q];
            if (!ohne.weiter(s, schritt) || (ohne.ton_im_schluessel() && std::abs(s.ton) > tonschranke) ||
                s.lauf > m_laenge)
                continue;
            // A known key keeps its old number. A new one gets the index its stand is about to
            // take, so the push must follow directly.
            const auto eintrag = nummer.emplace(schluessel_von(s), static_cast<int>(vertreter.size()));
            if (eintrag.second)
                vertreter.push_back(s);
            nach[static_cast<std::size_t>(schritt + 7)].back() = eintrag.first->second;
        }
        if (static_cast<long>(vertreter.size()) > hoechstens)
            return false;
    }
    std::vector<int> reihe(vertreter.size());
    std::iota(reihe.begin(), reihe.end(), 0);
    // Walks start from key 0, the stand of anfang(). The stable sort keeps it ahead of other keys
    // with the same pitch size.
    if (ohne.ton_im_schluessel())
        std::stable_sort(reihe.begin(), reihe.end(), [&](int a, int b) {
            return std::abs(vertreter[static_cast<std::size_t>(a)].ton) <
                   std::abs(vertreter[static_cast<std::size_t>(b)].ton);
        });
    // The inverse of reihe, from old number to new: reihe {0, 2, 3, 1} gives neu {0, 3, 1, 2}.
    // Both the rows and the targets in m_weiter need renumbering.
    std::vector<int> neu(reihe.size());
    for (std::size_t i = 0; i < reihe.size(); ++i)
        neu[static_cast<std::size_t>(reihe[i])] = static_cast<int>(i);
    m_weiter.assign(schrittzahl, std::vector<int>(vertreter.size(), -1));
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        const auto alt = static_cast<std::size_t>(reihe[i]);
        m_vertreter.push_back(vertreter[alt]);
        for (std::size_t s = 0; s < schrittzahl; ++s) {
            const int z = nach[s][alt];
            m_weiter[s][i] = z < 0 ? -1 : neu[static_cast<std::size_t>(z)];
        }
    }
    return true;
}

int rundraum::aktive_schluessel(int rest) const
{
    if (!m_vorgaben.ton_im_schluessel())
        return static_cast<int>(m_vertreter.size());
    // For a round of length 9 with largest step 2 and rest 2, hin is 12 and zurueck is 6, so keys
    // up to pitch size 6 count. The binary search below needs the keys ordered by that size.
    const long hin = static_cast<long>(m_groesster_schritt) * (m_laenge - 1 - rest);
    const long zurueck = static_cast<long>(m_groesster_schritt) * (rest + (rund() ? 1 : 0));
    const long schranke = std::min(hin, zurueck);
    const auto ende =
        std::partition_point(m_vertreter.begin(), m_vertreter.end(),
                             [&](const melodievorgaben::stand& s) { return std::abs(s.ton) <= schranke; });
    return static_cast<int>(ende - m_vertreter.begin());
}

// The endings of every (node, key) at the cadence's steps from the end, each (last node,
// pitch) once with the number of walks to it.
void rundraum::stuecke_sammeln()
{
    const int aktiv = aktive_schluessel(m_gedaechtnis);
    std::map<std::pair<int, int>, long> gefunden;
    m_stueck_anfang.push_back(0);
    for (std::size_t k = 0; k < m_schritt.size(); ++k)
        for (std::size_t q = 0; q < m_vertreter.size(); ++q) {
            if (static_cast<int>(q) < aktiv) {
                melodievorgaben::stand s = m_vertreter[q];
                // The stand kept for a key comes from the first path that found it, so its note
                // count is set to the one that holds here, and the last steps are cleared because
                // the cadence still lies wholly ahead.
                s.noten = m_laenge - m_gedaechtnis;
                s.letzte = 0;
                gefunden.clear();
                enden_suchen(static_cast<int>(k), s, m_gedaechtnis, [&](int letzter, int ton) {
                    ++gefunden[{letzter, ton}];
                });
                for (const auto& [ende, wege] : gefunden)
                    m_stuecke.push_back({ende.first, ende.second, wege});
            }
            // Inactive keys get an entry too, an empty range, so that index(k, q) + 1 is valid for
            // the last pair as well.
            m_stueck_anfang.push_back(static_cast<int>(m_stuecke.size()));
        }
}

bool rundraum::schliesst(int anfang, int letzter, int ton) const
{
    if (!rund())
        return true;
    for (int j : nachfolger(letzter)) {
        const std::vector<int>& danach = nachfolger(j);
        // The node j comes after the melody's last one; it is the extra step back that
        // aktive_schluessel grants a round. An ending at pitch 3 needs a successor of step -3 that
        // leads on to anfang.
        if (schritt(j) == -ton && std::find(danach.begin(), danach.end(), anfang) != danach.end())
            return true;
    }
    return false;
}

} // namespace kanonsatz
