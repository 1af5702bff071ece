// The ordinary walk of rounds and cadences: which states (node and limits' key) can still
// finish a melody, as bitset tables over the first nodes, 64 at a time, and the walk that draws
// among them exactly as the level-by-level walk of melodiezaehlung does. Owns its tables; keeps
// no reference to the graph.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "folge.h"
#include "graph.h"
#include "melodievorgaben.h"
#include "randknoten.h"
#include "zufall.h"

namespace kanonsatz {

// The tables are computed backwards in the remaining nodes r. The key leaves out the cadence's
// last steps: for r at least the steps a cadence remembers, they all lie ahead, so the ending is
// found by following the last nodes themselves (the pieces of the end). A word of level r at
// (node, key) holds a bit per first node of its block: set when a melody begun on that node,
// standing on the node in the key, can still be finished and, for a round, closed back to it.
// The pitch is in the key of a round; it is bounded by what the remaining steps can bring back.
class rundweg
{
public:
    // The memory the tables may take by default.
    static const long standard_speicher = 384L << 20;

    // REQUIRES: vorgaben.mit_schluss(). rand: the nodes a melody may begin and end with.
    rundweg(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
            long speicher = standard_speicher);
    rundweg(const rundweg&) = delete;
    rundweg& operator=(const rundweg&) = delete;

    // False when the length is shorter than the cadence's steps and two, or the tables would not
    // fit; the level-by-level walk is then the one to take.
    bool vollstaendig() const { return m_vollstaendig; }
    // Whether an allowed melody of the length exists. REQUIRES: vollstaendig().
    bool moeglich() const;

    // The melody melodiezaehlung (art::wege) draws for the same source: the first node
    // uniformly among those that begin an allowed melody, each further node uniformly among the
    // successors (repeats kept) that can still finish one, a single one without a draw.
    // REQUIRES: vollstaendig() and moeglich().
    folge ziehen(zufall& quelle) const;

private:
    using tabelle = std::vector<std::uint64_t>; // one word per node and key

    bool schluessel_aufzaehlen(long speicher);
    void schlussstuecke_sammeln();
    template <class F>
    void enden_suchen(int k, const melodievorgaben::stand& s, int rest, F&& ende) const;
    bool schliesst(int anfang, int letzter, int ton) const;
    std::uint64_t schlussbits(int erster, int letzter, int ton) const;
    int aktive_schluessel(int rest) const;
    template <class F>
    void ebenen_rechnen(int erster, F&& je_ebene) const;
    void anfaenge_pruefen();
    bool fortsetzbar(int anfang, const std::vector<std::vector<std::uint64_t>>& ebenen, int k,
                     const melodievorgaben::stand& s, int q, int rest) const;
    int weiter(int q, int schritt) const
    {
        return m_weiter[static_cast<std::size_t>(schritt + 7)][static_cast<std::size_t>(q)];
    }

    melodievorgaben m_vorgaben;
    int m_laenge;
    randknoten m_rand;
    bool m_rund;
    int m_gedaechtnis;                          // the steps the cadence remembers, 0 without one
    int m_groesster_schritt = 0;                // the largest step of any node, either way
    std::vector<int> m_schritt;                 // the step of each node
    std::vector<std::vector<int>> m_nachfolger; // the successors of each node, repeats kept
    std::vector<int> m_anfaenge;                // the nodes that may begin, in order
    std::vector<int> m_platz;                   // per node its place among them, -1 if none
    // Keys, ordered by the size of their pitch: a representative stand of each and the key
    // after each step from -7 to 7, -1 when it breaks a limit or the pitch bound.
    std::vector<melodievorgaben::stand> m_vertreter;
    std::vector<std::vector<int>> m_weiter;
    std::size_t m_schluesselzahl = 0;
    // The pieces of the end: per (node, key) at the cadence's steps from the end, the last
    // node and pitch of every allowed ending, m_stueck_anfang[i] to [i + 1] - 1.
    std::vector<int> m_stueck_anfang;
    std::vector<std::pair<int, int>> m_stuecke;
    std::vector<char> m_startbar; // per node: begins an allowed melody
    bool m_vollstaendig = false;
};

} // namespace kanonsatz
