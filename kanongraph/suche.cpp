// Depth-first search for admissible windows and insertion into the opening tree.
// Each candidate note is tested on the slot it completes, and the look-ahead then drops every
// continuation that no admissible window can take. Windows are still found in ascending order,
// so the tree, the pools and their messages are those of the exhaustive search.
#include "suche.h"

#include "einstellungen.h"
#include "regeln.h"
#include "speicher.h"
#include "vorausschau.h"

int schritte[10];
suchstatistik statistik;

// bereiche[d]: what the look-ahead left for the notes after d in the branch being searched.
static notenbereiche bereiche[11];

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

// ---------------------------------------------------------------- search

// Leader note 0 is fixed at pitch 0; the search goes on only if the opening chord passes and
// some window can follow it.
static void erster_ton(const einstellungen& e)
{
    statistik = suchstatistik{};
    vorausschau_vorbereiten(e);
    setze(e, 0, 0);
    if (eroeffnung_besteht(e) == 0) {
        return;
    }
    bereiche[0] = alle_bereiche();
    if (vorausschau(0, bereiche[0])) {
        versuche(e, 1);
    }
}

// Leader note `index` placed and its slot passed: descend, or record the complete window.
static void weiter(const einstellungen& e, int index)
{
    if (index < e.kanon_tiefe) {
        bereiche[index] = bereiche[index - 1];
        if (vorausschau(index, bereiche[index])) {
            versuche(e, index + 1);
        }
    } else if (schluss_besteht(e) == 1) {
        schrittfolge(e);
        eintragen(e, schritte, &wurzel, 0);
    }
}

// Only values the look-ahead left are tried. Once a pool is exhausted nothing more can be
// recorded, so the search stops.
void versuche(const einstellungen& e, int index)
{
    if (index == 0) {
        erster_ton(e);
        return;
    }
    const int vorgaenger = satz[0][index - 1];
    const tonmenge& moeglich = bereiche[index - 1].note[index];
    for (int x = vorgaenger - e.maxsprung; x <= vorgaenger + e.maxsprung && pools_intakt(); ++x) {
        if (!moeglich.hat(x)) {
            continue;
        }
        ++statistik.gepruefte_kandidaten;
        setze(e, x, index);
        if (spalte_besteht(e, index) == 1) {
            weiter(e, index);
        }
        setze(e, KEIN_TON, index);
    }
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
