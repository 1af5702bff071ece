// Depth-first search for admissible windows and insertion into the opening tree.
// The look-ahead leaves for the next note exactly the values that pass the slots they complete,
// without those that no admissible window can take, so the search tries only those and tests no
// slot itself. Windows are still found in ascending order, so the tree, the pools and their
// messages are those of the exhaustive search. Branches whose continuations depend on the
// same placed notes have the same subtree: the search works out each such subtree once and
// copies it afterwards, node by node in the order in which the search would have made them.
#include "suche.h"

#include "einstellungen.h"
#include "fortschritt.h"
#include "regeln.h"
#include "speicher.h"
#include "vorausschau.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kanongraph {

int schritte[10];
suchstatistik statistik;

// bereiche[d]: what the look-ahead left for the notes after d in the branch being searched.
static notenbereiche bereiche[11];

// melodie[k]: pitch of leader note k in the branch being searched.
static int melodie[11];

// pfad[k]: the tree node of the leader notes 1 to k being searched, null while no window
// through them is recorded; pfad[0] is the root.
static knoten* pfad[11];

// Where the search in progress shows the nodes it made; null outside suchen().
static fortschritt* suchmeldung = nullptr;

static void fortschritt_melden()
{
    if (suchmeldung != nullptr) {
        suchmeldung->melden(anz_knt);
    }
}

// ---------------------------------------------------------------- slot tests

int spalte_besteht(const einstellungen& e, int d)
{
    if (prf_kons(e, d) == 0) {
        return 0;
    }
    if (e.quart_flag == 2 && prf_bass_quart(e, d) == 0) {
        return 0;
    }
    return prf_parallelen(e, d);
}

int eroeffnung_besteht(const einstellungen& e)
{
    if (prf_kons(e, 0) == 0) {
        return 0;
    }
    return e.quart_flag == 2 ? prf_bass_quart(e, 0) : 1;
}

int schluss_besteht(const einstellungen& e)
{
    for (int j = e.kanon_tiefe + 1; j <= e.unters_tiefe; ++j) {
        if (prf_kons(e, j) == 0 || prf_parallelen(e, j) == 0) {
            return 0;
        }
    }
    return 1;
}

static bool pools_intakt()
{
    return kont_knt == 1 && kont_lst == 1;
}

// ---------------------------------------------------------------- growing the tree

// A new child with the given step at the head of the parent's list, the list element taken
// first, exactly as eintragen makes it; null when a pool ran out.
static knoten* kind_anhaengen(knoten* eltern, int schritt)
{
    listenelement* element = g_lst();
    if (element == nullptr) {
        return nullptr;
    }
    element->naechstes = eltern->wohin;
    eltern->wohin = element;
    knoten* kind = g_knt();
    element->kn = kind;
    if (kind == nullptr) {
        return nullptr;
    }
    kind->intervall = schritt;
    return kind;
}

// Makes the nodes of leader notes 1 to `tiefe` that are still missing, from the top. Windows come
// in ascending order, so a node of the current notes, once made, is the head of its parent's
// list, and eintragen would find it there or make it. False when a pool ran out.
static bool pfad_anlegen(int tiefe)
{
    int k = tiefe;
    while (pfad[k] == nullptr) {
        --k;
    }
    for (++k; k <= tiefe; ++k) {
        pfad[k] = kind_anhaengen(pfad[k - 1], melodie[k] - melodie[k - 1]);
        if (pfad[k] == nullptr) {
            return false;
        }
    }
    return true;
}

// Copies the subtree below `vorlage` below `ziel`, children in ascending order (the reverse of
// their list) and each before its own children: the order in which the search finds them.
// False when a pool ran out.
static bool teilbaum_kopieren(const knoten* vorlage, knoten* ziel)
{
    const knoten* kinder[15];
    int anzahl = 0;
    for (const listenelement* l = vorlage->wohin; l != nullptr; l = l->naechstes) {
        kinder[anzahl++] = l->kn;
    }
    while (anzahl > 0) {
        const knoten* kind = kinder[--anzahl];
        knoten* kopie = kind_anhaengen(ziel, kind->intervall);
        if (kopie == nullptr || !teilbaum_kopieren(kind, kopie)) {
            return false;
        }
    }
    return true;
}

// Copies the subtree below pool node `vorlage`, made of the nodes vorlage+1 to ende-1, below the
// new node `ziel`. In the search every node comes with its list element, so a subtree's nodes
// and elements share their indices and form a closed block in pool order: when the pools have
// room for all of it, the block is copied in one pass with its links moved along. Otherwise
// node by node, so that the pool runs out at the same record as in the search.
static bool block_kopieren(int vorlage, int ende, knoten* ziel)
{
    const int anzahl = ende - vorlage - 1;
    if (anz_lst != anz_knt || anz_knt + anzahl > knoten_kapazitaet || anz_lst + anzahl > listen_kapazitaet) {
        return teilbaum_kopieren(&kntr[vorlage], ziel);
    }
    const std::ptrdiff_t versatz = anz_knt - (vorlage + 1);
    for (int i = vorlage + 1; i < ende; ++i) {
        listenelement* element = g_lst();
        knoten* kopie = g_knt();
        const knoten& k = kntr[i];
        kopie->intervall = k.intervall;
        kopie->wohin = k.wohin != nullptr ? k.wohin + versatz : nullptr;
        element->kn = lstr[i].kn + versatz;
        element->naechstes = lstr[i].naechstes != nullptr ? lstr[i].naechstes + versatz : nullptr;
    }
    ziel->wohin = kntr[vorlage].wohin + versatz;
    return true;
}

// ---------------------------------------------------------------- subtrees already searched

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

static std::unique_ptr<teilbaum[], freigeben_mit_free> teilbaeume;
static std::size_t tafelgroesse = 0; // entries of teilbaeume, a power of two
static unsigned laufnummer = 0;
static std::size_t belegt = 0;
// merken[d]: the decisive notes at depth d, or 0 where they are all the notes placed, so that
// no two branches can share them.
static int merken[11];

// The table grows with the node pool, from 2^16 to 2^20 entries; without room the search
// simply searches every branch.
static void teilbaeume_vorbereiten(const einstellungen& e)
{
    std::size_t groesse = std::size_t{1} << 16;
    while (groesse < (std::size_t{1} << 20) && groesse < 4 * static_cast<std::size_t>(knoten_kapazitaet)) {
        groesse *= 2;
    }
    if (tafelgroesse != groesse || ++laufnummer == 0) {
        teilbaeume.reset(static_cast<teilbaum*>(std::calloc(groesse, sizeof(teilbaum))));
        tafelgroesse = teilbaeume ? groesse : 0;
        laufnummer = 1;
    }
    belegt = 0;
    for (int d = 0; d < e.kanon_tiefe; ++d) {
        const int noten = entscheidende_noten(d);
        merken[d] = d > 0 && noten != (2 << d) - 1 ? noten : 0;
    }
}

// The decisive notes of depth d as a key: each pitch in one byte, taken relative to note d
// when note 0 is not among them, since then a transposed branch has the same continuations.
static void schluessel_bilden(int d, std::uint64_t* schluessel)
{
    const int noten = merken[d];
    const int basis = (noten & 1) != 0 ? 0 : melodie[d];
    schluessel[0] = static_cast<std::uint64_t>(d);
    schluessel[1] = 0;
    int stelle = 1;
    for (int m = 0; m <= d; ++m) {
        if (((noten >> m) & 1) != 0) {
            const std::uint64_t byte = static_cast<std::uint8_t>(melodie[m] - basis);
            schluessel[stelle >> 3] |= byte << ((stelle & 7) * 8);
            ++stelle;
        }
    }
}

static std::size_t streuwert(const std::uint64_t* schluessel)
{
    std::uint64_t h = schluessel[0] * 0x9E3779B97F4A7C15u ^ schluessel[1] * 0xC2B2AE3D27D4EB4Fu;
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9u >> 20);
}

// The entry of the key, or the free place for it; null when the table is full there.
static teilbaum* platz_suchen(const std::uint64_t* schluessel)
{
    if (tafelgroesse == 0) {
        return nullptr;
    }
    const std::size_t maske = tafelgroesse - 1;
    std::size_t i = streuwert(schluessel) & maske;
    for (int versuch = 0; versuch < 64; ++versuch, i = (i + 1) & maske) {
        teilbaum& t = teilbaeume[i];
        if (t.lauf != laufnummer) {
            return &t;
        }
        if (t.schluessel[0] == schluessel[0] && t.schluessel[1] == schluessel[1]) {
            return &t;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- search

// Leader note 0 is fixed at pitch 0; the search goes on only if the opening chord passes and
// some window can follow it.
static void erster_ton(const einstellungen& e)
{
    statistik = suchstatistik{};
    vorausschau_vorbereiten(e);
    teilbaeume_vorbereiten(e);
    for (knoten*& k : pfad) {
        k = nullptr;
    }
    pfad[0] = &wurzel;
    melodie[0] = 0;
    setze(e, 0, 0);
    if (eroeffnung_besteht(e) == 0) {
        return;
    }
    bereiche[0] = alle_bereiche();
    if (vorausschau(0, melodie, bereiche[0])) {
        versuche(e, 1);
    }
}

// Below leader note `index`: the look-ahead, then the next note.
static void absteigen(const einstellungen& e, int index)
{
    bereiche[index] = bereiche[index - 1];
    if (vorausschau(index, melodie, bereiche[index])) {
        versuche(e, index + 1);
    }
}

// A branch whose decisive notes were searched before takes a copy of that subtree; a new one
// is searched and remembered (while the table has room).
static void absteigen_oder_kopieren(const einstellungen& e, int index)
{
    std::uint64_t schluessel[2];
    schluessel_bilden(index, schluessel);
    teilbaum* t = platz_suchen(schluessel);
    if (t != nullptr && t->lauf == laufnummer) {
        if (t->vorlage >= 0 && pfad_anlegen(index)) {
            block_kopieren(t->vorlage, t->ende, pfad[index]);
            fortschritt_melden();
        }
        return;
    }
    absteigen(e, index);
    if (t != nullptr && pools_intakt() && 2 * belegt < tafelgroesse) {
        t->schluessel[0] = schluessel[0];
        t->schluessel[1] = schluessel[1];
        t->vorlage = pfad[index] != nullptr ? static_cast<int>(pfad[index] - kntr) : -1;
        t->ende = anz_knt;
        t->lauf = laufnummer;
        ++belegt;
    }
}

// Calls f(ton) for every pitch of the set, ascending, while the pools hold out.
template <typename F>
static void fuer_jeden_ton(const tonmenge& m, F f)
{
    for (int w = 0; w < 3; ++w) {
        for (std::uint64_t bits = m.wort[w]; bits != 0 && pools_intakt(); bits &= bits - 1) {
            f(w * 64 + __builtin_ctzll(bits) + tonmenge::tiefster);
        }
    }
}

// Only values the look-ahead left are tried; at the last note each is a window. Once a pool
// is exhausted nothing more can be recorded, so the search stops.
void versuche(const einstellungen& e, int index)
{
    if (index == 0) {
        erster_ton(e);
        return;
    }
    const tonmenge& moeglich = bereiche[index - 1].note[index];
    if (index == e.kanon_tiefe) {
        fuer_jeden_ton(moeglich, [&](int x) {
            ++statistik.gepruefte_kandidaten;
            melodie[index] = x;
            pfad_anlegen(index);
            pfad[index] = nullptr;
            fortschritt_melden();
        });
        return;
    }
    const bool merkbar = merken[index] != 0;
    fuer_jeden_ton(moeglich, [&](int x) {
        ++statistik.gepruefte_kandidaten;
        melodie[index] = x;
        if (merkbar) {
            absteigen_oder_kopieren(e, index);
        } else {
            absteigen(e, index);
        }
        pfad[index] = nullptr;
    });
}

void suchen(const einstellungen& e, fortschritt& meldung)
{
    suchmeldung = &meldung;
    versuche(e, 0);
    suchmeldung = nullptr;
}

void schrittfolge(const einstellungen& e)
{
    for (int k = 0; k < e.kanon_tiefe; ++k) {
        schritte[k] = satz[0][k + 1] - satz[0][k];
    }
}

// ---------------------------------------------------------------- opening tree

static knoten* kind_mit_schritt(knoten* eltern, int schritt)
{
    for (listenelement* e = eltern->wohin; e != nullptr; e = e->naechstes) {
        if (e->kn->intervall == schritt) {
            return e->kn;
        }
    }
    return nullptr;
}

void eintragen(const einstellungen& e, const int* s, knoten* eltern, int tiefe)
{
    knoten* kind = kind_mit_schritt(eltern, s[0]);
    if (kind == nullptr) {
        listenelement* element = g_lst();
        if (element == nullptr) {
            return;
        }
        element->naechstes = eltern->wohin;
        eltern->wohin = element;
        kind = g_knt();
        element->kn = kind;
        if (kind == nullptr) {
            return;
        }
        kind->intervall = s[0];
        kind->vertreter = nullptr;
        kind->wohin = nullptr;
        kind->woher = nullptr;
    }
    if (tiefe < e.kanon_tiefe - 1) {
        eintragen(e, s + 1, kind, tiefe + 1);
    }
}

} // namespace kanongraph
