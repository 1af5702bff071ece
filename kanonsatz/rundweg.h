// The ordinary walk of rounds and cadences: which states (node and limits' key) can still
// finish a melody, as bitset tables over the first nodes, 64 at a time, and the walk that draws
// among them exactly as the level-by-level walk of melodiezaehlung does. Owns its tables; keeps
// no reference to the graph.
#pragma once

#include <cstdint>
#include <vector>

#include "folge.h"
#include "graph.h"
#include "melodievorgaben.h"
#include "randknoten.h"
#include "rundraum.h"
#include "zufall.h"

namespace kanonsatz {

// The tables are computed backwards in the remaining nodes r, from the pieces of the end at
// r equal to the cadence's steps. A word of level r at (node, key) holds a bit per first node of
// its block: set when a melody begun on that node, standing on the node in the key, can still be
// finished and, for a round, closed back to it. Without a round one bit stands for every first
// node. Once a level equals the one below it over every key, every higher level equals it too
// on the states a melody can reach, and the levels stop there.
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
    bool vollstaendig() const { return m_raum.vollstaendig(); }
    // Whether an allowed melody of the length exists. REQUIRES: vollstaendig().
    bool moeglich() const;
    // Whether node k begins an allowed melody. REQUIRES: vollstaendig().
    bool beginnt(int k) const { return m_startbar[static_cast<std::size_t>(k)] != 0; }

    // The melody melodiezaehlung (art::wege) draws for the same source: the first node
    // uniformly among those that begin an allowed melody, each further node uniformly among the
    // successors (repeats kept) that can still finish one, a single one without a draw.
    // REQUIRES: vollstaendig() and moeglich().
    folge ziehen(zufall& quelle) const;

private:
    using wort = std::uint64_t;        // a bit per first node of a block
    using tabelle = std::vector<wort>; // per node a row: a word per key and an empty one

    wort schlussbits(int erster, int letzter, int ton) const;
    template <class F>
    void ebenen_rechnen(int erster, F&& je_ebene) const;
    void anfaenge_pruefen();
    bool fortsetzbar(int anfang, const std::vector<std::vector<std::uint64_t>>& ebenen, int k,
                     const melodievorgaben::stand& s, int q, int rest) const;

    std::size_t zeilenlaenge() const { return m_raum.schluesselzahl() + 1; }

    rundraum m_raum;
    std::vector<std::vector<std::size_t>> m_nach; // per step -7 to 7 and key: the word of the key after it
    std::vector<char> m_startbar;                 // per node: begins an allowed melody
};

} // namespace kanonsatz
