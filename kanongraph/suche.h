// The exhaustive search for admissible windows and the opening tree that records them.
// A window is a run of kanon_tiefe steps of the leader melody from pitch 0; each one whose
// canon passes the voice-leading rules goes into the prefix tree below the root of a bauplatz.
// A tonal search does so once for each pitch class of the first note, the classes in the nodes.
#pragma once

#include "regeln.h"
#include "vorausschau.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class fortschritt;

namespace kanongraph {

struct einstellungen;
struct knoten;
class bauplatz;

// The search with look-ahead and its tables: what the look-ahead left for each note of the branch
// being searched, the branch itself, and the subtrees already searched. The table of subtrees
// is allocated when the pool size of a search calls for a new size (2^16 to 2^20 entries of 32
// bytes, pages touched as they are used) and kept for the next search, which tells its own
// entries apart without clearing it. One object serves one search at a time; nothing in it is
// shared with another object.
class fenstersuche
{
public:
    fenstersuche() = default;
    fenstersuche(const fenstersuche&) = delete;
    fenstersuche& operator=(const fenstersuche&) = delete;

    // Searches the windows of e into the opening tree of `platz`, list element and node for node
    // as a search testing every candidate with the slot tests below would record them, and stops
    // where its pool would run out. Of the matrix it sets only leader note 0. Sets the figures of
    // platz. REQUIRES: the pools and the matrix of platz are reset, the depths of e derived.
    void suchen(const einstellungen& e, bauplatz& platz);
    // The same, showing the nodes handed out so far on `meldung` once for every window and
    // every subtree copied.
    void suchen(const einstellungen& e, bauplatz& platz, fortschritt& meldung);

    static constexpr int notenplaetze = groesster_rhythmischer_abstand + 2; // leader notes 0 to kanon_tiefe

    // One part of a parallel search: a branch of leader notes 0 to `tiefe`, what the look-ahead
    // left after it, the tree nodes below its own node and where they go in the pool.
    struct teilsuche {
        int tiefe;
        int grundklasse;
        int melodie[notenplaetze];
        notenbereiche bereiche;
        long long knotenzahl = 0; // nodes at depths tiefe+1 and beyond; 0 when no window goes through it
        long long anfang = 0;     // pool index of the first of them in the whole tree
        knoten* pfad = nullptr;   // the branch's own node, made before the parts are filled
    };
    // The branches at depth `tiefe` (below kanon_tiefe) that the look-ahead leaves, in the order
    // in which the search comes to them, each with the nodes its subtree holds; once the tree is
    // known to hold more than `grenze` nodes counting stops, the parts after that counted as 0.
    // Sets leader note 0 in the matrix of platz and the figures of platz, leaves the pools untouched.
    std::vector<teilsuche> teile_zaehlen(const einstellungen& e, bauplatz& platz, int tiefe, long long grenze);
    // Compiles the look-ahead of e once for the parts this object fills.
    void teile_vorbereiten(const einstellungen& e);
    // Fills the subtree of part t below the root of `abschnitt`, node for node as the whole
    // search makes it below the part's node, and adds its candidates to the figures of `abschnitt`.
    // REQUIRES: teile_vorbereiten(e) was called on this object with these settings.
    void teil_fuellen(const einstellungen& e, const teilsuche& t, bauplatz& abschnitt);

private:
    // One searched branch: its depth and decisive notes, the pool index of its tree node (-1 when
    // no window continues it) and the end of its subtree in the pool. lauf tells the searches
    // apart (0 for a free entry), so the table is never cleared: it comes zeroed from calloc, and
    // the pages a search does not touch cost nothing.
    struct teilbaum {
        std::uint64_t schluessel[2];
        int vorlage;
        int ende;
        unsigned lauf;
    };
    struct freigeben_mit_free {
        void operator()(teilbaum* t) const { std::free(t); }
    };
    // Steps of the search; inline, defined and used in suche.cpp only (versuche recurses).
    inline void erster_ton();
    void versuche(int index);
    inline void absteigen(int index);
    inline void absteigen_oder_kopieren(int index);
    inline knoten* kind_anhaengen(knoten* eltern, int schritt, int tonklasse);
    inline void tonal_vorbereiten();
    inline bool tonal_zulaessig(int index, int ton) const;
    inline int tonal_entscheidend(int d) const;
    inline void von_grundklasse(int grundklasse);
    inline bool pfad_anlegen(int tiefe);
    inline bool teilbaum_kopieren(const knoten* vorlage, knoten* ziel);
    inline bool block_kopieren(int vorlage, int ende, knoten* ziel);
    inline void teilbaeume_vorbereiten();
    inline void schluessel_bilden(int d, std::uint64_t* schluessel) const;
    inline teilbaum* platz_suchen(const std::uint64_t* schluessel);
    inline void merkstellen_bestimmen();
    void teile_sammeln(int index, int tiefe, std::vector<teilsuche>& teile);
    long long zaehlen(int index);

    // The search under way: its settings and its bauplatz, set by suchen for its duration.
    const einstellungen* m_e = nullptr;
    bauplatz* m_platz = nullptr;
    fortschritt* m_meldung = nullptr;
    vorausschau m_vorausschau;
    // m_bereiche[d]: what the look-ahead left for the notes after d in the branch being searched.
    notenbereiche m_bereiche[notenplaetze];
    // m_melodie[k]: pitch of leader note k in the branch being searched.
    int m_melodie[notenplaetze];
    // m_pfad[k]: the tree node of the leader notes 1 to k being searched, null while no window
    // through them is recorded; m_pfad[0] is the root.
    knoten* m_pfad[notenplaetze];
    // m_merken[d]: the decisive notes at depth d, or 0 where they are all the notes placed, so
    // that no two branches can share them.
    int m_merken[notenplaetze];
    // The tonal rules of a tonal search: the pitch class of the leader's first note, and for each
    // ordered pair of voices in which the second enters `abstand` notes later (or with the first),
    // their transpositions; a note then sounds with the note `abstand` before it in the other voice.
    struct stimmenpaar {
        int abstand;
        int oben;  // transposition of the voice singing the later note
        int unten; // transposition of the voice singing the earlier note
    };
    int m_grundklasse = 0;
    stimmenpaar m_paare[hoechste_stimmenzahl * (hoechste_stimmenzahl - 1)];
    int m_anz_paare = 0;
    std::unique_ptr<teilbaum[], freigeben_mit_free> m_teilbaeume;
    std::size_t m_tafelgroesse = 0; // entries of m_teilbaeume, a power of two
    unsigned m_laufnummer = 0;
    std::size_t m_belegt = 0;
    // Counting: the nodes below each branch already counted, by the key of its decisive notes.
    struct schluesselstreuung {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& s) const;
    };
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, long long, schluesselstreuung> m_gezaehlt;
    long long m_zaehlgrenze = 0; // nodes that may still be counted before counting gives up
};

// The leader notes after note 0 that part b shares with part a (null: none) from the front.
int gemeinsame_noten(const fenstersuche::teilsuche* a, const fenstersuche::teilsuche& b);
// Gives each part that holds a window its place in the pool, behind the nodes of its branch that
// the part before it did not make, as the search on one thread makes them; returns the nodes
// of the whole tree.
long long plaetze_verteilen(std::vector<fenstersuche::teilsuche>& teile);

// The whole search of e into platz with a search object of its own (see fenstersuche::suchen).
void fenster_suchen(const einstellungen& e, bauplatz& platz);
// The same, showing the tree nodes made so far on `meldung` once for every window and every
// subtree copied.
void fenster_suchen_mit_fortschritt(const einstellungen& e, bauplatz& platz, fortschritt& meldung);
// The same search on up to `faeden` threads: the branches a few notes deep are counted first,
// then filled side by side into their places in the pool, so that the pools hold exactly what the
// search on one thread leaves, for every number of threads. A tree too small to share out is
// searched on one thread. When the count shows that the tree does not fit the node pool, nothing
// is filled: the node pool is marked exhausted with the line the search would write when it ran
// out. Shows the nodes filled so far on `meldung`. Its figures add up those of the parts, which search subtrees that a search on one
// thread would have copied from another part.
void fenster_suchen_parallel(const einstellungen& e, bauplatz& platz, int faeden, fortschritt& meldung);

// The slot tests, on the notes placed in the matrix.
// 1 when slot d, complete once leader note d is placed, passes every rule that applies
// (the fourth rule only while fourths are dissonant), else 0.
int spalte_besteht(const einstellungen& e, const satzmatrix& satz, int d);

// 1 when slot 0, the opening chord of the leader and the voices entering with it, passes the
// triad rule and, while fourths are dissonant, the fourth rule. It is the same for every window,
// since every window starts on pitch 0; when it fails, no window is admissible.
// REQUIRES: leader note 0 is placed.
int eroeffnung_besteht(const einstellungen& e, const satzmatrix& satz);

// 1 when the slots after the window (e.kanon_tiefe+1 to e.unters_tiefe), in which only later
// voices still sing, pass the triad and parallel rules, else 0; the fourth rule is not applied there.
int schluss_besteht(const einstellungen& e, const satzmatrix& satz);

// Writes the e.kanon_tiefe steps of the window in the leader's row of the matrix into schritte[0]
// onwards: entry k is leader note k+1 minus note k. Nothing beyond entry kanon_tiefe-1 is written.
void schrittfolge(const einstellungen& e, const satzmatrix& satz, int* schritte);

// Inserts the steps s[0], s[1], ... below the node `eltern` that lies at depth `tiefe`.
// Each new tree node takes one list element and then one node from the pools of platz.
void eintragen(const einstellungen& e, bauplatz& platz, const int* s, knoten* eltern, int tiefe);

} // namespace kanongraph
