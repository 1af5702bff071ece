// The folding stages in their plain form: quadratic merging, a lookup from the root per full
// window, dead ends pass by pass. Slow, but each follows its definition step by step.
#include "paarweise_faltung.h"

#include "bauplatz.h"
#include "einstellungen.h"
#include "faltung.h"

namespace kanongraph {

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
static knoten* fortsetzung_von_weg(const einstellungen& e, knoten* wurzel, const int* weg)
{
    if (e.kanon_tiefe == 1) {
        return wurzel;
    }
    return suche(e, wurzel, weg + 1, 0);
}

// weg[d]: step of the node at depth d+1 on the path that linking is visiting.
static void verknuepfen_ab(const einstellungen& e, knoten* wurzel, knoten* k, int d, int* weg)
{
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        knoten* t = el->kn;
        weg[d] = t->intervall;
        if (d < e.kanon_tiefe - 1) {
            verknuepfen_ab(e, wurzel, t, d + 1, weg);
        } else {
            knoten* f = fortsetzung_von_weg(e, wurzel, weg);
            if (f != nullptr) {
                t->wohin = f->wohin;
            }
        }
    }
}

void schlicht_verknuepfen(const einstellungen& e, bauplatz& platz)
{
    int weg[16];
    verknuepfen_ab(e, &platz.wurzel(), &platz.wurzel(), 0, weg);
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

void paarweise_verschmelzen(const einstellungen& e, bauplatz& platz)
{
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        knoten& a = platz.knoten_bei(i);
        if (a.vertreter != nullptr) {
            continue;
        }
        a.vertreter = &a;
        for (int j = i + 1; j < platz.knoten_vergeben(); ++j) {
            knoten& b = platz.knoten_bei(j);
            if (b.vertreter == nullptr && vergleiche(e, &a, &b, 0) == 1) {
                b.vertreter = &a;
            }
        }
    }
}

static bool ist_vertreter(const knoten& k)
{
    return k.vertreter == &k;
}

// Removes every representative without successors; true when it removed any.
static bool sackgassen_markieren(bauplatz& platz)
{
    bool entfernt = false;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        knoten& k = platz.knoten_bei(i);
        if (ist_vertreter(k) && k.wohin == nullptr) {
            k.vertreter = nullptr;
            entfernt = true;
        }
    }
    return entfernt;
}

void sackgassen_in_durchgaengen_loeschen(bauplatz& platz)
{
    while (sackgassen_markieren(platz)) {
        for (int i = 0; i < platz.knoten_vergeben(); ++i) {
            knoten& k = platz.knoten_bei(i);
            if (ist_vertreter(k) && k.wohin != nullptr) {
                entferne_sackgassen_aus_adjazenzliste(&k);
            }
        }
    }
}

} // namespace kanongraph
