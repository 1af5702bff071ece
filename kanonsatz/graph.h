// The composer's canon graph: owns its nodes, indexed by node number, and draws the leader's
// melody from them by a random walk.
#pragma once

#include <vector>

#include "folge.h"
#include "knoten.h"
#include "zufall.h"

namespace kanonsatz {

// Made with its final number of nodes, all blank (step 0, no successors), and filled node by
// node. Never copied (it owns its nodes). Successor numbers must be node numbers of this
// graph; the graph does not check that.
class graph
{
public:
    // A count of 0 or less gives a graph without nodes.
    explicit graph(int anzahl_knoten);
    graph(const graph&) = delete;
    graph& operator=(const graph&) = delete;

    int get_anzahl_knoten() const { return static_cast<int>(m_knoten.size()); }
    // Makes node nummer a copy of neuer_knoten; inserting a second time replaces.
    // REQUIRES: 0 <= nummer < get_anzahl_knoten().
    void einfuegen(int nummer, const knoten& neuer_knoten)
    {
        m_knoten[static_cast<std::size_t>(nummer)] = neuer_knoten;
    }
    const knoten& get_knoten(int nummer) const { return m_knoten[static_cast<std::size_t>(nummer)]; }

    // Value 0 is 0, each further one the running sum of the steps of the visited nodes; ends
    // after laenge values or at a node without successors. Draws the start node and each
    // choice among several successors from quelle, in the order of the walk. laenge < 1 gives
    // the empty sequence, a graph without nodes only the first note 0.
    folge zufallsfolge(int laenge, zufall& quelle) const;

private:
    std::vector<knoten> m_knoten;
};

} // namespace kanonsatz
