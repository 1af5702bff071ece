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

int spalte_besteht(int d)
{
    if (prf_kons(d) == 0) {
        return 0;
    }
    if (quart_flag == 2 && prf_bass_quart(d) == 0) {
        return 0;
    }
    return prf_parallelen(d);
}

int schluss_besteht()
{
    for (int j = kanon_tiefe + 1; j <= unters_tiefe; ++j) {
        if (prf_kons(j) == 0 || prf_parallelen(j) == 0) {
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

// Leader note 0 is fixed at pitch 0; the search goes on only if some window can follow it.
static void erster_ton()
{
    statistik = suchstatistik{};
    vorausschau_vorbereiten();
    setze(0, 0);
    bereiche[0] = alle_bereiche();
    if (vorausschau(0, bereiche[0])) {
        versuche(1);
    }
}

// Leader note `index` placed and its slot passed: descend, or record the complete window.
static void weiter(int index)
{
    if (index < kanon_tiefe) {
        bereiche[index] = bereiche[index - 1];
        if (vorausschau(index, bereiche[index])) {
            versuche(index + 1);
        }
    } else if (schluss_besteht() == 1) {
        schrittfolge();
        eintragen(schritte, &wurzel, 0);
    }
}

// Only values the look-ahead left are tried. Once a pool is exhausted nothing more can be
// recorded, so the search stops.
void versuche(int index)
{
    if (index == 0) {
        erster_ton();
        return;
    }
    const int vorgaenger = satz[0][index - 1];
    const tonmenge& moeglich = bereiche[index - 1].note[index];
    for (int x = vorgaenger - maxsprung; x <= vorgaenger + maxsprung && pools_intakt(); ++x) {
        if (!moeglich.hat(x)) {
            continue;
        }
        ++statistik.gepruefte_kandidaten;
        setze(x, index);
        if (spalte_besteht(index) == 1) {
            weiter(index);
        }
        setze(KEIN_TON, index);
    }
}

void schrittfolge()
{
    for (int k = 0; k < kanon_tiefe; ++k) {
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

void eintragen(const int* s, knoten* eltern, int tiefe)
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
    if (tiefe < kanon_tiefe - 1) {
        eintragen(s + 1, kind, tiefe + 1);
    }
}
