// The ordinary walk's tables for an ending on the first pitch without a range: for every state
// (node and the limits' finite key) and remaining length r, the set of step sums of the walks of
// r more nodes that keep the limits, compressed to its ends. Owns its tables.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace kanonsatz {

// A set of sums is kept as its lowest and highest sum, the bits of the 64 sums from each end, and
// the claim that every sum between those windows belongs to it; the claim is checked on every
// level computed. The states are taken part by part (the strongly connected parts of the states'
// graph, the parts a part leads into first): once a part's levels repeat up to a stretch (each
// state's lowest sum moving by A and its highest by B per period), its later levels are computed
// from the stored ones, so each part finds its own period. States no cycle leads to are never
// stored: a walk passes them only at its start, and they are answered through their successors.
class schrittsummen
{
public:
    // The graph as successor lists (anfang, nachfolger) with the step of each node, and the
    // finite keys: weiter[schritt + 7][q] is the key after that step from key q, -1 when it
    // breaks a limit; schluss, when given and not empty, is per node 1 when a walk may end
    // with it. ebenen: the remaining lengths asked for, 0 to ebenen - 1.
    struct eingabe {
        const std::vector<int>& schritt;
        const std::vector<int>& anfang;
        const std::vector<int>& nachfolger;
        const std::vector<std::vector<int>>& weiter;
        int schluesselzahl;
        const std::vector<char>* schluss = nullptr;
    };

    schrittsummen(const eingabe& graph_und_schluessel, int ebenen, long speicher, std::ostream* terminal = nullptr);
    schrittsummen(const schrittsummen&) = delete;
    schrittsummen& operator=(const schrittsummen&) = delete;

    // False when a set broke its compressed form or the levels did not fit in the memory given.
    bool vollstaendig() const { return m_vollstaendig; }
    // The levels that were computed exactly (all asked for when vollstaendig()).
    int gueltige_ebenen() const { return m_gueltig; }
    // The most levels one part keeps in memory.
    int gespeicherte_ebenen() const;
    // Whether a walk of `rest` more nodes from node k reached in key q keeps the limits and its
    // steps sum to `summe`. REQUIRES: rest < gueltige_ebenen() or vollstaendig().
    bool enthaelt(int knoten, int schluessel, long summe, int rest) const;

    // A set of sums of one state on one level; lo > hi for the empty set. Bit i of unten is the
    // sum lo + i, bit i of oben the sum hi - 63 + i; every sum from lo + 64 to hi - 64 belongs.
    struct menge {
        std::int32_t lo;
        std::int32_t hi;
        std::uint64_t unten;
        std::uint64_t oben;
    };

private:
    // How the lowest and highest sum of one state grow per period.
    struct zuwachs {
        std::int32_t a;
        std::int32_t b;
    };

    // A strongly connected part of the states' graph and its levels: ebenen[r][i] is the set of
    // its state zustaende[i] for r more nodes; from vorlauf on they repeat with the period.
    struct einheit {
        std::vector<int> zustaende;
        std::vector<std::vector<menge>> ebenen;
        int vorlauf = -1;
        int periode = 0;                             // 0: no repeat found, every level asked for is stored
        std::vector<std::vector<zuwachs>> zuwaechse; // per level of a period: the stretch of each state
    };
    // A successor's set on the level below, moved by its step.
    struct teil {
        menge m;
        long schritt;
    };

    void zustaende_aufbauen(const eingabe& e);
    void einheiten_bilden();
    int einheit_berechnen(int u, int ebenen, long speicher, long& belegt);
    void teile_sammeln(int x, int rest, const std::vector<menge>& vorige, std::vector<teil>& teile) const;
    bool ebene_berechnen(int u, int rest, std::vector<menge>& neu) const;
    template <typename filter>
    static bool gedeckt(const std::vector<teil>& teile, long von, long bis, const filter& zaehlt);
    bool gleiche_form(const einheit& t, int r1, int r2) const;
    bool wiederkehr_pruefen(int u, int r0, int periode);
    zuwachs zuwachs_ueber(int zustand, int rest, int perioden_laenge) const;
    menge ebene_von(int zustand, int rest) const;
    bool enthaelt_zustand(int zustand, long summe, int rest) const;
    // False when the states before the cycles have too many or too long paths into them.
    bool vorfeld_begrenzt() const;
    int zustand(int knoten, int schluessel) const;

    int m_faktor = 1;                      // every step is m_versatz + m_faktor * its reduced step
    int m_versatz = 0;                     // so a sum of r steps is r * m_versatz + m_faktor * a reduced sum
    std::vector<int> m_zustand_anfang;     // states of node k: m_zustand_anfang[k] to [k+1]-1
    std::vector<int> m_zustand_schluessel; // the key of each state, ascending within a node
    std::vector<char> m_endet;             // per state: 1 when a walk may end on its node
    std::vector<int> m_kanten_anfang;      // successor states of state x: m_kanten_anfang[x] to [x+1]-1
    std::vector<int> m_kanten;
    std::vector<int> m_reduziert;     // the reduced step of each state's node
    std::vector<int> m_einheit;       // the part of each state, -1 when no cycle leads to it
    std::vector<int> m_lokal;         // its place within its part
    std::vector<int> m_kante_lokal;   // per edge: the target's place when it lies in the source's part, else -1
    std::vector<einheit> m_einheiten; // every part after the parts it leads into
    int m_gueltig = 0;
    bool m_vollstaendig = true;
};

} // namespace kanonsatz
