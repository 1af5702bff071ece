// The state of the builder for one canon as one value: the two record pools with their counters
// and flags, the root of the opening tree, the score matrix, the figures of the last search, the
// number of graph nodes, and the transcript stream the stages report to. Every stage is handed
// the bauplatz it works on, so two canons can be built side by side, each in a bauplatz of its own.
#pragma once

#include "regeln.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kanongraph {

struct listenelement;

// One node of the opening tree and later of the canon graph.
struct knoten {
    int intervall : 8; // the step the node stands for, -7 to 7
    // On a tonal graph the pitch class 0 (c) to 6 (h) of the note before the step, else 0.
    int tonklasse : 8;
    // On a graph with checked closing bars 1 when a melody may end with this node, else 0.
    int schluss : 8;
    int nummer;           // number from 1 once the graph nodes are numbered
    knoten* vertreter;    // representative of the node's class; null in the opening tree
    listenelement* wohin; // head of the successor list (children in the opening tree)
};
static_assert(sizeof(knoten) == 24, "a node record stays at 24 bytes");

// One entry of a successor or predecessor list; chains may be shared by several nodes.
struct listenelement {
    knoten* kn;               // the node the entry stands for
    listenelement* naechstes; // next entry, null at the end
};

// One mark for each memory page of a pool: 1 where a record on it is still read. Set by threads
// side by side.
using seitenmarken = std::vector<std::atomic<unsigned char>>;

// Where the records of a pool lie among the memory pages: taken once for a walk that marks pages.
struct seitenlage {
    std::uintptr_t erste; // number of the page of the pool's record 0
    int bits;             // the page size is 2 to this power

    // Sets the marks of the pages that record `r` lies on.
    template <typename T>
    void behalten(seitenmarken& marken, const T* r) const
    {
        const std::uintptr_t von = reinterpret_cast<std::uintptr_t>(r);
        for (std::uintptr_t s = von >> bits; s <= (von + sizeof(T) - 1) >> bits; ++s) {
            marken[s - erste].store(1, std::memory_order_relaxed);
        }
    }
};

constexpr int standard_knoten = 2000; // node pool of a run without --knoten; the list pool is twice as large
// The most records a node pool holds, whatever limit it is given: pool indices of twice as many
// list elements still fit an int. A tree folded on the compact tree may be larger than that.
constexpr int groesste_gehaltene_knoten = 1000000000;

// What the nodes of a graph carry beyond their steps: set by the stage that marks them.
struct graphart {
    bool tonal = false;         // the nodes' pitch classes are meaningful
    bool schlussmarken = false; // the nodes' end marks are meaningful
    // With end marks: whether the canon of the melody of one note passes every rule, by the pitch
    // class of that note (on a modal graph only the first entry is meaningful).
    std::array<bool, 7> einton{};
};

// Figures of the last search, for measuring it.
struct suchstatistik {
    long long gepruefte_kandidaten = 0; // candidate notes tried (subtrees copied count none)
};

// Gives back a pool of a bauplatz: with delete[], or the mapping of that many bytes.
struct poolfreigabe {
    std::size_t bytes = 0; // 0 for a pool from new[]
    void operator()(knoten* pool) const;
    void operator()(listenelement* pool) const;
};

// Owns the pools: arrays allocated once and never grown, so every pointer into them stays valid
// for the life of the bauplatz. Records are handed out in array order, which later stages rely on
// (merging, numbering and listing go by pool order); none is freed singly, but the memory pages of
// nodes no later stage reads can be given back, and zuruecksetzen starts both pools afresh. A record is set up when it is handed out, so a large pool costs memory only
// for the records a canon uses. A section (abschnitt) of a bauplatz hands out a range of the
// records of another one, so that threads can fill parts of one pool side by side. Not copyable
// or movable: records point at each other and at the root.
class bauplatz
{
public:
    // A bauplatz for trees of up to `knoten_grenze` nodes: a node pool of as many records, at most
    // groesste_gehaltene_knoten, and a list pool of twice as many, both empty. Throws
    // std::bad_alloc when the memory is not there. With `bei_gebrauch` only address space is
    // reserved, however large, and memory is taken as records are set up: for a canon folded on the
    // compact tree, whose pools hold far fewer records than the limit allows.
    // REQUIRES: knoten_grenze >= 1; `mitschrift` outlives the bauplatz.
    bauplatz(long long knoten_grenze, std::ostream& mitschrift, bool bei_gebrauch = false);
    bauplatz(const bauplatz&) = delete;
    bauplatz& operator=(const bauplatz&) = delete;

    // A bauplatz as above, or null when the memory for its pools is not there.
    static std::unique_ptr<bauplatz> anlegen(long long knoten_grenze, std::ostream& mitschrift,
                                             bool bei_gebrauch = false);

    // A section of `ganz`: hands out its nodes and list elements `anfang` to `ende`-1, paired by
    // index, with a root of its own; pool indices are those of `ganz`. Its transcript is that of
    // `ganz`. REQUIRES: ganz has handed out those records without setting them up, and outlives
    // the section; no two sections overlap. A section is never reset.
    static std::unique_ptr<bauplatz> abschnitt(bauplatz& ganz, int anfang, int ende);

    // Starts both pools, the opening tree, the matrix, the figures and the node count afresh for a new canon.
    void zuruecksetzen();

    // The next free record, its links empty, or null (after one transcript line "Arbeitsspeicher
    // reicht nicht!", marking the pool exhausted) when the pool is used up.
    knoten* neuer_knoten()
    {
        return m_knoten_vergeben < m_knoten_kapazitaet ? &(m_knoten[m_knoten_vergeben++] = knoten{})
                                                       : erschoepft(m_knotenpool_erschoepft);
    }
    listenelement* neues_listenelement()
    {
        return m_listen_vergeben < listen_kapazitaet() ? &(m_listen[m_listen_vergeben++] = listenelement{})
                                                       : erschoepft(m_listenpool_erschoepft);
    }
    // The next `anzahl` records of each pool at once, emptied, in pool order: a node and a list
    // element for each. REQUIRES: both pools have room for them.
    void paare_vergeben(int anzahl)
    {
        std::fill(m_knoten + m_knoten_vergeben, m_knoten + m_knoten_vergeben + anzahl, knoten{});
        std::fill(m_listen + m_listen_vergeben, m_listen + m_listen_vergeben + anzahl, listenelement{});
        paare_ungefuellt_vergeben(anzahl);
    }
    // The same without setting the records up, for a caller that writes every field of each.
    void paare_ungefuellt_vergeben(int anzahl)
    {
        m_knoten_vergeben += anzahl;
        m_listen_vergeben += anzahl;
    }
    // The next `anzahl` list elements at once, not set up, for a caller that writes both fields
    // of each. REQUIRES: the list pool has room for them.
    void elemente_ungefuellt_vergeben(int anzahl) { m_listen_vergeben += anzahl; }
    // The next `anzahl` nodes at once likewise, for a caller that writes every field of each.
    // REQUIRES: the node pool has room for them.
    void knoten_ungefuellt_vergeben(int anzahl) { m_knoten_vergeben += anzahl; }

    // Marks the node pool exhausted, with its transcript line, as a search does whose tree needs
    // more nodes than the pool holds; hands out nothing.
    void knotenpool_voll_melden() { erschoepft(m_knotenpool_erschoepft); }

    bool knotenpool_erschoepft() const { return m_knotenpool_erschoepft; }
    bool listenpool_erschoepft() const { return m_listenpool_erschoepft; }
    // True while every request for a record was met.
    bool pools_intakt() const { return !m_knotenpool_erschoepft && !m_listenpool_erschoepft; }

    // The limit of the tree's nodes that the bauplatz was made for.
    long long knoten_grenze() const { return m_knoten_grenze; }
    // The records that may be handed out in this canon: pool indices below them.
    int knoten_kapazitaet() const { return m_knoten_kapazitaet; }
    int listen_kapazitaet() const { return static_cast<int>(std::min<long long>(m_listen_kapazitaet, m_listen_platz)); }
    int knoten_vergeben() const { return m_knoten_vergeben; }         // in this canon
    int listenelemente_vergeben() const { return m_listen_vergeben; } // in this canon

    // For a graph folded without holding its whole opening tree: the tree's nodes and list
    // elements that the pools would hold beyond the records handed out, had the tree been
    // stored. The list pool's room shrinks by those elements, so that it runs out where it would.
    void ungehaltene_nachtragen(long long knoten, long long elemente)
    {
        m_knoten_ungehalten += knoten;
        m_listen_ungehalten += elemente;
        m_listen_kapazitaet -= elemente;
    }
    // The records handed out in this canon, with those that a stored tree would have taken.
    long long knoten_insgesamt() const { return m_knoten_vergeben + m_knoten_ungehalten; }
    long long listenelemente_insgesamt() const { return m_listen_vergeben + m_listen_ungehalten; }

    // Handed-out records by pool index, and the pool index of a handed-out record.
    knoten& knoten_bei(int i) { return m_knoten[i]; }
    const knoten& knoten_bei(int i) const { return m_knoten[i]; }
    listenelement& element_bei(int i) { return m_listen[i]; }
    const listenelement& element_bei(int i) const { return m_listen[i]; }
    int index_von(const knoten* k) const { return static_cast<int>(k - m_knoten); }
    int index_von(const listenelement* e) const { return static_cast<int>(e - m_listen); }

    // Marks for the pages of the node pool, counted from the page of node 0 up to that of the
    // last handed-out node, all 0, and where the nodes lie among them.
    seitenmarken knotenmarken() const { return seitenmarken(seite(m_knoten, m_knoten + m_knoten_vergeben) + 1); }
    seitenlage knotenlage() const { return {reinterpret_cast<std::uintptr_t>(m_knoten) >> m_seitenbits, m_seitenbits}; }
    // Gives the memory of every page whose mark is 0 back to the system, of those that lie wholly
    // within the handed-out nodes; every node on them reads as empty (zeros, null) afterwards.
    // REQUIRES: the marks come from knotenmarken.
    void knoten_freigeben(const seitenmarken& marken);

    // Root of the opening tree, outside the pool; only its successor list is used.
    knoten& wurzel() { return m_wurzel; }
    const knoten& wurzel() const { return m_wurzel; }

    satzmatrix& satz() { return m_satz; }
    const satzmatrix& satz() const { return m_satz; }

    suchstatistik& statistik() { return m_statistik; }
    const suchstatistik& statistik() const { return m_statistik; }

    // What the nodes carry beyond their steps; reset with the pools.
    const graphart& art() const { return m_art; }
    void art_setzen(const graphart& art) { m_art = art; }

    // Number of graph nodes (representatives), set by graphknoten_zaehlen.
    int graphknoten() const { return m_graphknoten; }
    void graphknoten_setzen(int anzahl) { m_graphknoten = anzahl; }

    // The transcript: progress lines, pool messages, listing.
    std::ostream& mitschrift() { return m_mitschrift; }
    // Writes one transcript line and flushes it.
    void zeile(const std::string& text);

private:
    // Marks a pool exhausted and reports it in the transcript; null.
    std::nullptr_t erschoepft(bool& flag);

    // The page of the byte `r` counted from the page of `anfang`.
    std::size_t seite(const void* anfang, const void* r) const
    {
        return (reinterpret_cast<std::uintptr_t>(r) >> m_seitenbits) -
               (reinterpret_cast<std::uintptr_t>(anfang) >> m_seitenbits);
    }
    // A section of `ganz`, empty up to `anfang`.
    bauplatz(bauplatz& ganz, int anfang, int ende);

    int m_seitenbits;              // the memory page size is 2 to this power
    long long m_knoten_grenze;     // the tree's nodes that may be searched
    int m_knoten_kapazitaet;       // records up to this pool index may be handed out
    long long m_listen_kapazitaet; // list elements the tree and the graph may take, held or not
    int m_listen_platz;            // list elements up to this pool index may be handed out
    std::unique_ptr<knoten[], poolfreigabe> m_eigene_knoten; // the pools a bauplatz owns; empty in a section
    std::unique_ptr<listenelement[], poolfreigabe> m_eigene_listen;
    knoten* m_knoten;                     // the node pool, owned or of the whole
    listenelement* m_listen;              // the list pool likewise
    int m_knoten_vergeben = 0;            // nodes handed out in this canon: pool indices below it
    int m_listen_vergeben = 0;            // list elements likewise
    long long m_knoten_ungehalten = 0;    // tree nodes folded without being held (ungehaltene_nachtragen)
    long long m_listen_ungehalten = 0;    // their list elements
    bool m_knotenpool_erschoepft = false; // a node request was refused in this canon
    bool m_listenpool_erschoepft = false; // a list element request was refused
    knoten m_wurzel = {0, 0, 0, 0, nullptr, nullptr};
    graphart m_art;
    satzmatrix m_satz;
    suchstatistik m_statistik;
    int m_graphknoten = 0;
    std::ostream& m_mitschrift;
};

} // namespace kanongraph
