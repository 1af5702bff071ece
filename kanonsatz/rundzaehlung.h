// The exact number of rounds of one length and the fair draw among them, over counts per first
// node, on graphs where each round's melody has a single closed walk: then counting walks counts
// distinct melodies, and the draw takes exactly the numbers and choices that melodiezaehlung
// (art::melodien) takes. Owns its counts; keeps no reference to the graph.
#pragma once

#include <gmpxx.h>

#include <vector>

#include "folge.h"
#include "graph.h"
#include "melodievorgaben.h"
#include "randknoten.h"
#include "rundraum.h"
#include "zufall.h"

namespace kanonsatz {

// A melody has a single closed walk when the successors of every node carry pairwise different
// steps (so its first node fixes its walk) and no two different nodes of one step can walk on
// side by side, step by step, forever (no cycle of such pairs), so that no two first nodes spell
// one round. Level r of (node, key) holds, per first node of a block, the walks of r more nodes
// that finish and close back to it, from the pieces of the end upwards.
class rundzaehlung
{
public:
    // The memory the counts may take by default.
    static const long standard_speicher = 256L << 20;

    // The most sums of two counts a count may take by default: none.
    static constexpr double unbegrenzt = -1;

    // REQUIRES: vorgaben.rund(). rand: the nodes a melody may begin and end with. aufwand: the
    // most sums of two counts the count may take (unbegrenzt: any); beyond it, it stops before
    // counting and zu_teuer() says so.
    rundzaehlung(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
                 double aufwand = unbegrenzt, long speicher = standard_speicher);
    rundzaehlung(const rundzaehlung&) = delete;
    rundzaehlung& operator=(const rundzaehlung&) = delete;

    // False when the graph lets one melody have two closed walks, the length is shorter than
    // the cadence's steps and two, the counts would not fit or take too long; melodiezaehlung is then the one
    // to take.
    bool vollstaendig() const { return m_vollstaendig; }
    // True when the count would take more than the sums allowed.
    bool zu_teuer() const { return m_zu_teuer; }
    // False when the counts that a draw keeps for every level would not fit (the number itself
    // is there all the same).
    bool ziehbar() const { return m_ziehbar; }
    // The number of distinct rounds. REQUIRES: vollstaendig().
    const mpz_class& anzahl() const { return m_anzahl; }
    // Every round equally likely, with the numbers melodiezaehlung draws from the same source.
    // REQUIRES: ziehbar() and anzahl() > 0.
    folge ziehen(zufall& quelle) const;

private:
    __extension__ typedef unsigned __int128 zahl;
    using tabelle = std::vector<zahl>; // per node, key and first node of the block

    template <class F>
    void ebenen_rechnen(const std::vector<int>& block, F&& je_ebene) const;
    zahl schlussanzahl(int anfang, int k, const melodievorgaben::stand& s, int rest) const;

    rundraum m_raum;
    long m_speicher;
    std::vector<int> m_anfaenge;   // the first nodes of some round, in order
    std::vector<zahl> m_je_anfang; // per node: the rounds begun on it
    mpz_class m_anzahl;
    bool m_vollstaendig = false;
    bool m_ziehbar = false;
    bool m_zu_teuer = false;
};

} // namespace kanonsatz
