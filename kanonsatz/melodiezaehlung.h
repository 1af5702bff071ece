// All melodies of one length that the graph spells and the limits allow, counted exactly, and
// a melody drawn from them: each distinct melody equally likely, or step by step among the
// successors from which some allowed melody can still be finished. A round (vorgaben.rund())
// is a closed walk: its states are pairs of the walk's first node and its current one, so that
// the end can ask for a node that leads from the last node back to the first.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "folge.h"
#include "graph.h"
#include "melodievorgaben.h"
#include "randknoten.h"
#include "zufall.h"

namespace kanonsatz {

// A uniform number from 0 to n - 1, built from whole draws of the source and drawn again until
// it falls below n, as every fair draw takes its numbers. REQUIRES: n >= 1.
mpz_class gleichverteilt_unter(const mpz_class& n, zufall& quelle);

// How far a melodiezaehlung may grow before it gives up.
struct zaehlgrenzen {
    long zustaende = 10000000; // states over all levels
    long mengen = 2000000;     // distinct node sets (art::melodien)
    long zahlbytes = 1L << 29; // memory of all counts together
};

// Explores, level by level, every state a melody can be in after k of its notes: where the
// graph may stand, and where the melody stands under the limits. Holds all levels, so that
// drawing never runs into a state without an allowed ending. Refuses to grow beyond the limits
// it is given. Keeps no reference to the graph.
class melodiezaehlung
{
public:
    enum class art {
        melodien, // each distinct melody counts once; the graph may stand on any of a set of nodes
        wege      // each walk counts; the graph stands on one node (the ordinary walk under limits)
    };

    // REQUIRES: laenge >= 1. terminal: where a progress line may go (fortschritt_terminal()).
    // rand: the nodes a melody may begin and end with (every node by default); a melody counts
    // when some walk that spells it begins and ends so. With vorgaben.rund() a melody counts when
    // some such walk n1 ... nL-1 has a successor j of nL-1 whose step returns to the first pitch
    // and of which n1 is a successor (for one note: a node of step 0 that may begin and is its
    // own successor).
    melodiezaehlung(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, art wie,
                    const zaehlgrenzen& bis = zaehlgrenzen(), std::ostream* terminal = nullptr,
                    const randknoten& rand = randknoten());
    melodiezaehlung(const melodiezaehlung&) = delete;
    melodiezaehlung& operator=(const melodiezaehlung&) = delete;

    // For a melodiezaehlung that did not fit: the largest shorter length whose melodies fit within
    // the same limits (0 when none does). kanongraph and vorgaben are those it was made with.
    int hoechste_laenge(const graph& kanongraph, const melodievorgaben& vorgaben) const;

    // False when the exploration grew too large; grund() then says why, in German.
    bool vollstaendig() const { return m_grund.empty(); }
    const std::string& grund() const { return m_grund; }

    // The number of allowed melodies (art::melodien) of laenge notes; for art::wege 0 when none
    // exists and 1 otherwise. REQUIRES: vollstaendig().
    const mpz_class& anzahl() const { return m_anzahl; }

    // A melody of laenge notes. art::melodien: every allowed melody equally likely. art::wege:
    // the start node uniformly among all nodes that begin an allowed melody, each further node
    // uniformly among the successors that can still finish one (a single one without a draw).
    // REQUIRES: vollstaendig() and anzahl() > 0.
    folge ziehen(zufall& quelle) const;

private:
    // The states after one number of notes, with their edges to the next level.
    struct ebene {
        std::vector<int> automat;                    // node, or node set, the graph may stand on
        std::vector<melodievorgaben::stand> staende; // where the melody stands
        std::vector<int> kinder_anfang;              // edges of entry i: kinder_anfang[i] to [i+1]-1
        std::vector<int> kinder;                     // entry of the next level
        std::vector<int> schritte;                   // the step of each edge
    };

    struct mengen_hash {
        std::size_t operator()(const std::vector<int>& menge) const;
    };

    const std::vector<std::pair<int, int>>& uebergaenge(int zustand);
    int menge_eintragen(std::vector<int>& menge);
    bool ebenen_aufbauen(const melodievorgaben& vorgaben, int laenge, std::ostream* terminal);
    bool zaehlen(const melodievorgaben& vorgaben, std::ostream* terminal);
    int waehlen(int stufe, int eintrag, zufall& quelle) const;
    bool darf_enden(int zustand, int ton) const;
    bool eintrag_darf_enden(int eintrag, int ton) const;
    bool schliesst(int anfang, int letzter, int ton) const;
    int knoten_von(int eintrag) const { return m_rund ? m_paare[static_cast<std::size_t>(eintrag)].second : eintrag; }
    int eintrag_von(int anfang, int knoten);

    art m_art;
    bool m_rund;       // entries are pairs (first node, current node) in m_paare, else nodes
    randknoten m_rand; // the nodes a melody may begin and end with
    zaehlgrenzen m_grenzen;
    std::ostream* m_terminal;                   // where progress lines go, or nullptr
    std::vector<int> m_schritt;                 // the step of each node
    std::vector<std::vector<int>> m_nachfolger; // the successors of each node
    std::vector<std::vector<int>> m_mengen;     // art::melodien: the node sets, by number
    std::unordered_map<std::vector<int>, int, mengen_hash> m_mengennummer;
    std::vector<std::vector<std::pair<int, int>>> m_mengen_uebergaenge; // computed once per set
    std::vector<bool> m_uebergaenge_da;
    std::vector<std::pair<int, int>> m_knoten_uebergaenge; // art::wege: those of the last node asked
    long m_groesster_schritt = 0;                          // the largest step of any node, either way
    std::vector<int> m_teil;                  // a round's nodes: their strongly connected part, -1 on no cycle
    std::vector<std::pair<int, int>> m_paare; // a round's entries: first node, current node
    std::unordered_map<std::uint64_t, int> m_paarnummer;
    long m_mengenelemente = 0;
    std::vector<ebene> m_ebenen;
    std::vector<std::vector<mpz_class>> m_melodien; // art::melodien: allowed endings per entry
    std::vector<std::vector<char>> m_moeglich;      // art::wege: whether an allowed ending exists
    mpz_class m_anzahl;
    std::string m_grund;
    int m_laenge;
    int m_passende_ebenen; // the levels built before the states or node sets outgrew their limit
};

} // namespace kanonsatz
