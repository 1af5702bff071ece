// The folding stages in their plain form: quadratic merging, a lookup from the root per full
// window, dead ends pass by pass. Slow, but each follows its definition step by step.
#include "paarweise_faltung.h"

#include "einstellungen.h"
#include "faltung.h"
#include "speicher.h"

namespace kanongraph {

// weg[d]: step of the node at depth d+1 on the path that linking is visiting.
static int weg[16];

knoten* suche(const einstellungen& e, knoten* k, const int* p, int d)
{
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        if (el->kn->intervall == p[0]) {
            return d < e.kanon_tiefe - 2 ? suche(e, el->kn, p + 1, d + 1) : el->kn;
        }
    }
    return nullptr;
}

// A one-step window continues with the root's list, every admissible step.
static knoten* fortsetzung_von_weg(const einstellungen& e)
{
    if (e.kanon_tiefe == 1) {
        return &wurzel;
    }
    return suche(e, &wurzel, weg + 1, 0);
}

void schlicht_verknuepfen(const einstellungen& e, knoten* k, int d)
{
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        knoten* t = el->kn;
        weg[d] = t->intervall;
        if (d < e.kanon_tiefe - 1) {
            schlicht_verknuepfen(e, t, d + 1);
        } else {
            knoten* f = fortsetzung_von_weg(e);
            if (f != nullptr) {
                t->wohin = f->wohin;
            }
        }
    }
}

int vergleiche(const einstellungen& e, knoten* a, knoten* b, int d)
{
    if (a->intervall != b->intervall) {
        return 0;
    }
    if (d >= e.kanon_tiefe - 2 || a->wohin == b->wohin) {
        return 1;
    }
    listenelement* ea = a->wohin;
    listenelement* eb = b->wohin;
    for (; ea != nullptr && eb != nullptr; ea = ea->naechstes, eb = eb->naechstes) {
        if (vergleiche(e, ea->kn, eb->kn, d + 1) == 0) {
            return 0;
        }
    }
    return ea == nullptr && eb == nullptr ? 1 : 0;
}

void paarweise_verschmelzen(const einstellungen& e)
{
    for (int i = 0; i < anz_knt; ++i) {
        if (kntr[i].vertreter != nullptr) {
            continue;
        }
        kntr[i].vertreter = &kntr[i];
        for (int j = i + 1; j < anz_knt; ++j) {
            if (kntr[j].vertreter == nullptr && vergleiche(e, &kntr[i], &kntr[j], 0) == 1) {
                kntr[j].vertreter = &kntr[i];
            }
        }
    }
}

static bool ist_vertreter(const knoten& k)
{
    return k.vertreter == &k;
}

// Removes every representative without successors; true when it removed any.
static bool sackgassen_markieren()
{
    bool entfernt = false;
    for (int i = 0; i < anz_knt; ++i) {
        if (ist_vertreter(kntr[i]) && kntr[i].wohin == nullptr) {
            kntr[i].vertreter = nullptr;
            entfernt = true;
        }
    }
    return entfernt;
}

void sackgassen_in_durchgaengen_loeschen()
{
    while (sackgassen_markieren()) {
        for (int i = 0; i < anz_knt; ++i) {
            if (ist_vertreter(kntr[i]) && kntr[i].wohin != nullptr) {
                entferne_sackgassen_aus_adjazenzliste(&kntr[i]);
            }
        }
    }
}

} // namespace kanongraph
