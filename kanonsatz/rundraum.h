// The state space of the tables of rounds and cadences: the graph as lists, the keys of the
// limits without the cadence, ordered by the size of their pitch, and the pieces of the end,
// the last nodes followed one by one where the cadence looks back at them.
#pragma once

#include <cstdint>
#include <vector>

#include "graph.h"
#include "melodievorgaben.h"
#include "randknoten.h"

namespace kanonsatz {

// A piece of the end: an ending reached from a (node, key) at the cadence's steps before the
// end, by its last node and pitch, and by how many walks.
struct schlussstueck {
    int letzter;
    int ton;
    long wege;
};

// Built once and read by the tables. The key of a stand leaves out the cadence's last steps
// (with a cadence it holds the pitch class): at least that many nodes before the end they all
// lie ahead. A pitch in the key (a round or an ending on the first pitch) is bounded by what
// the melody can reach and still bring back.
class rundraum
{
public:
    // REQUIRES: vorgaben.mit_schluss(). hoechstens: the most keys to number.
    rundraum(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
             long hoechstens);

    // False when the length is shorter than the cadence's steps and two, or there are more
    // keys than allowed.
    bool vollstaendig() const { return m_vollstaendig; }

    const melodievorgaben& vorgaben() const { return m_vorgaben; }
    int laenge() const { return m_laenge; }
    bool rund() const { return m_vorgaben.rund(); }
    // The nodes of the end that the pieces follow: the cadence's steps, 0 without one.
    int gedaechtnis() const { return m_gedaechtnis; }
    int knotenzahl() const { return static_cast<int>(m_schritt.size()); }
    int schritt(int k) const { return m_schritt[static_cast<std::size_t>(k)]; }
    const std::vector<int>& nachfolger(int k) const { return m_nachfolger[static_cast<std::size_t>(k)]; }
    // The nodes that may begin, in order, and each node's place among them (-1 if none).
    const std::vector<int>& anfaenge() const { return m_anfaenge; }
    int platz(int k) const { return m_platz[static_cast<std::size_t>(k)]; }

    std::size_t schluesselzahl() const { return m_vertreter.size(); }
    // The key after a step from key q (of the first note: 0), -1 when it breaks a limit or the
    // pitch bound.
    int weiter(int q, int schritt) const
    {
        return m_weiter[static_cast<std::size_t>(schritt + 7)][static_cast<std::size_t>(q)];
    }
    // The keys after a step from every key, in the keys' order.
    const std::vector<int>& weiter_nach(int schritt) const { return m_weiter[static_cast<std::size_t>(schritt + 7)]; }
    // The keys a level of `rest` remaining nodes can need come first: this many.
    int aktive_schluessel(int rest) const;

    // The pieces of (node k, key q), at the cadence's steps before the end.
    const schlussstueck* stuecke_anfang(int k, int q) const { return m_stuecke.data() + m_stueck_anfang[index(k, q)]; }
    const schlussstueck* stuecke_ende(int k, int q) const
    {
        return m_stuecke.data() + m_stueck_anfang[index(k, q) + 1];
    }

    // Calls ende(last node, pitch) for every walk of `rest` more nodes from node k at stand s
    // that keeps the limits and may end there, not yet asking a round to close.
    template <class F>
    void enden_suchen(int k, const melodievorgaben::stand& s, int rest, F&& ende) const
    {
        if (rest == 0) {
            if (m_rand.darf_enden(k) && m_vorgaben.am_ziel(s))
                ende(k, s.ton);
            return;
        }
        for (int j : nachfolger(k)) {
            melodievorgaben::stand weiter_stand = s;
            if (m_vorgaben.weiter(weiter_stand, schritt(j)))
                enden_suchen(j, weiter_stand, rest - 1, ende);
        }
    }
    // Whether a round begun on `anfang` closes after its last node at pitch `ton`: a successor
    // of the last node steps back to the first pitch and leads on to the first node. Always
    // true without a round.
    bool schliesst(int anfang, int letzter, int ton) const;

private:
    std::size_t index(int k, int q) const
    {
        return static_cast<std::size_t>(k) * m_vertreter.size() + static_cast<std::size_t>(q);
    }
    bool schluessel_aufzaehlen(long hoechstens);
    void stuecke_sammeln();

    melodievorgaben m_vorgaben;
    int m_laenge;
    randknoten m_rand;
    int m_gedaechtnis;
    int m_groesster_schritt = 0;                // the largest step of any node, either way
    std::vector<int> m_schritt;                 // the step of each node
    std::vector<std::vector<int>> m_nachfolger; // the successors of each node, repeats kept
    std::vector<int> m_anfaenge;
    std::vector<int> m_platz;
    std::vector<melodievorgaben::stand> m_vertreter; // a stand of each key
    std::vector<std::vector<int>> m_weiter;          // per step -7 to 7 and key: the key after it
    std::vector<int> m_stueck_anfang;                // per (node, key): its pieces from here
    std::vector<schlussstueck> m_stuecke;
    bool m_vollstaendig = false;
};

} // namespace kanonsatz
