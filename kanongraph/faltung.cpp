// Graph folding. Chains are shared, never copied: a full window takes over the very
// child chain of the node that stands for its continuation, so linking allocates nothing.
#include "faltung.h"

#include "einstellungen.h"
#include "konsole.h"
#include "speicher.h"

int weg[16];
int anzahl_nicht_stille_knoten = 0;

static bool ist_vertreter(const knoten& k)
{
    return k.vertreter == &k;
}

// ---------------------------------------------------------------- window linking

// A one-step window (every rhythmic distance 0) is followed by every one-step window: each
// slot is then judged on its own, so any sequence of admissible steps is admissible, and the
// root's child list, the list of all admissible steps, is the continuation of every window.
static knoten* fortsetzung_von_weg(const einstellungen& e)
{
    if (e.kanon_tiefe == 1) {
        return &wurzel;
    }
    return suche(e, &wurzel, weg + 1, 0);
}

void alle_kinder(const einstellungen& e, knoten* k, int d)
{
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        knoten* t = el->kn;
        weg[d] = t->intervall;
        if (d < e.kanon_tiefe - 1) {
            alle_kinder(e, t, d + 1);
        } else {
            knoten* f = fortsetzung_von_weg(e);
            if (f != nullptr) {
                t->wohin = f->wohin;
            }
        }
    }
}

knoten* suche(const einstellungen& e, knoten* k, const int* p, int d)
{
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        if (el->kn->intervall == p[0]) {
            return d < e.kanon_tiefe - 2 ? suche(e, el->kn, p + 1, d + 1) : el->kn;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- merging and rewriting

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

void verschmelzen(const einstellungen& e)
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

void umschreiben(knoten* k)
{
    for (listenelement* e = k->wohin; e != nullptr; e = e->naechstes) {
        e->kn = e->kn->vertreter;
    }
}

void alle_umschreiben()
{
    for (int i = 0; i < anz_knt; ++i) {
        if (ist_vertreter(kntr[i])) {
            umschreiben(&kntr[i]);
        }
    }
}

// ---------------------------------------------------------------- dead ends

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

void sackgassen_loeschen()
{
    while (sackgassen_markieren()) {
        for (int i = 0; i < anz_knt; ++i) {
            if (ist_vertreter(kntr[i]) && kntr[i].wohin != nullptr) {
                entferne_sackgassen_aus_adjazenzliste(&kntr[i]);
            }
        }
    }
}

static bool ziel_entfernt(const listenelement* e)
{
    return e->kn->vertreter == nullptr;
}

void entferne_sackgassen_aus_adjazenzliste(knoten* k)
{
    while (k->wohin != nullptr && ziel_entfernt(k->wohin)) {
        k->wohin = k->wohin->naechstes;
    }
    for (listenelement* e = k->wohin; e != nullptr; e = e->naechstes) {
        while (e->naechstes != nullptr && ziel_entfernt(e->naechstes)) {
            e->naechstes = e->naechstes->naechstes;
        }
    }
}

// ---------------------------------------------------------------- counting, predecessors, numbers

void zaehlen()
{
    anzahl_nicht_stille_knoten = 0;
    for (int i = 0; i < anz_knt; ++i) {
        if (ist_vertreter(kntr[i])) {
            ++anzahl_nicht_stille_knoten;
        }
    }
}

int inzidenzen(knoten* g)
{
    for (listenelement* e = g->wohin; e != nullptr; e = e->naechstes) {
        if (e->kn == nullptr) {
            zeile("Fehler: durchlaeufer->kn == NULL");
            continue;
        }
        listenelement* eintrag = g_lst();
        if (eintrag == nullptr) {
            return 0;
        }
        eintrag->kn = g;
        eintrag->naechstes = e->kn->woher;
        e->kn->woher = eintrag;
    }
    return 1;
}

int inzidenzlisten_erstellen()
{
    for (int i = 0; i < anz_knt; ++i) {
        if (ist_vertreter(kntr[i]) && inzidenzen(&kntr[i]) == 0) {
            return 0;
        }
    }
    return 1;
}

void umnummerieren()
{
    int zaehler = 1;
    for (int i = 0; i < anz_knt; ++i) {
        if (ist_vertreter(kntr[i])) {
            kntr[i].nummer = zaehler++;
        }
    }
}
