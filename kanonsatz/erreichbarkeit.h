// The ordinary walk under limits: which states (node and limits' key) can still finish a melody
// of the asked length, as one bitset per remaining length, and the walk that draws only among
// them. Owns its tables; keeps no reference to the graph.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "folge.h"
#include "graph.h"
#include "melodievorgaben.h"
#include "randknoten.h"
#include "schrittsummen.h"
#include "zufall.h"

namespace kanonsatz {

// The tables are computed backwards in the remaining length r: level r holds the states from
// which r more nodes finish an allowed melody. The levels repeat once one equals an earlier
// one, so only the levels up to the first repeat are stored. A limit set whose key would hold the
// pitch without a range (--schluss-auf-anfang alone) keeps the pitch out of the key and asks
// schrittsummen which sums the rest of the walk can reach; should those tables not fit, the
// pitch goes into the key, whose space grows with the length.
class erreichbarkeit
{
public:
    // The memory the tables may take by default.
    static const long standard_speicher = 384L << 20;

    // REQUIRES: laenge >= 1. terminal: where a progress line may go (fortschritt_terminal()).
    // rand: the nodes a melody may begin and end with (every node by default).
    erreichbarkeit(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge,
                   long speicher = standard_speicher, std::ostream* terminal = nullptr,
                   const randknoten& rand = randknoten());
    erreichbarkeit(const erreichbarkeit&) = delete;
    erreichbarkeit& operator=(const erreichbarkeit&) = delete;

    // False when the tables would take more than the memory given.
    bool vollstaendig() const { return m_vollstaendig; }
    // When not vollstaendig(): the largest length whose tables fit (at least 1).
    int hoechste_laenge() const { return m_hoechste_laenge; }
    // Whether an allowed melody of the length exists. REQUIRES: vollstaendig().
    bool moeglich() const { return m_moeglich; }
    // The levels kept in memory; fewer than the length once the levels repeat.
    int gespeicherte_ebenen() const { return m_summen ? m_summen->gespeicherte_ebenen() : m_gespeichert; }

    // A melody of the length: the start node uniformly among the nodes that may begin and
    // begin an allowed melody, each further node uniformly among the successors that can still finish one, a
    // single such successor taken without a draw. REQUIRES: vollstaendig() and moeglich().
    folge ziehen(zufall& quelle) const;

private:
    bool summen_berechnen(const melodievorgaben& vorgaben, int laenge, long speicher, std::ostream* terminal);
    bool schluessel_aufzaehlen(const melodievorgaben& vorgaben, int laenge, long speicher);
    bool darf_beginnen(int k) const { return m_rand.darf_beginnen(k); }
    bool ebenen_berechnen(int laenge, long speicher, std::ostream* terminal);
    int laengste_passende(const melodievorgaben& vorgaben, int laenge, long speicher) const;
    int ebene(int rest) const;
    bool gesetzt(int ebene_nummer, int knoten_nummer, int schluessel) const;
    // Whether node k reached in key q at pitch ton can still finish with rest more nodes.
    bool fortsetzbar(int k, int q, int ton, int rest) const
    {
        return m_summen ? m_summen->enthaelt(k, q, -static_cast<long>(ton), rest) : gesetzt(ebene(rest), k, q);
    }
    // The key after a step from key q, or -1 when the step breaks a limit.
    int weiter(int q, int schritt) const
    {
        return m_weiter[static_cast<std::size_t>(schritt + 7)][static_cast<std::size_t>(q)];
    }

    int m_laenge;
    randknoten m_rand;                      // the nodes a melody may begin and end with
    std::vector<int> m_schritt;             // the step of each node
    std::vector<int> m_anfang;              // successors of node k: m_anfang[k] to m_anfang[k+1]-1
    std::vector<int> m_nachfolger;          // in the graph's order, repeats kept
    std::vector<int> m_schritte_da;         // the distinct steps of the nodes
    int m_groesster_schritt = 0;            // the largest of them, either way
    int m_laengster_lauf = 1;               // the most notes of one pitch in a row a walk can sing
    std::vector<std::vector<int>> m_weiter; // per step -7 to 7: the key after it, -1 if broken
    int m_schluessel_anfang = 0;            // the key of the first note
    int m_schluesselzahl = 0;
    std::size_t m_woerter = 1;                        // 64-bit words per node in a level
    std::vector<std::vector<std::uint64_t>> m_ebenen; // the stored levels, m_woerter words per node
    int m_gespeichert = 0;
    std::unique_ptr<schrittsummen> m_summen; // the sums the rest can reach, when the key leaves out the pitch
    int m_vorlauf = 0;                       // the levels from here on repeat ...
    int m_periode = 0;                       // ... with this period; 0: no repeat seen
    bool m_vollstaendig = true;
    int m_hoechste_laenge = 0;
    bool m_moeglich = false;
};

} // namespace kanonsatz
