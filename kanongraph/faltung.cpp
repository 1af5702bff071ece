// Graph folding. Chains are shared, never copied: a full window takes over the very
// child chain of the node that stands for its continuation, so linking allocates nothing.
// Merging refines classes level by level from signatures (step and the classes of the
// successors one level deeper) instead of comparing nodes pairwise; dead-end removal follows
// the predecessors of each removed node instead of sweeping the whole pool pass after pass.
#include "faltung.h"

#include "einstellungen.h"
#include "konsole.h"
#include "speicher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

int anzahl_nicht_stille_knoten = 0;

static bool ist_vertreter(const knoten& k)
{
    return k.vertreter == &k;
}

// ---------------------------------------------------------------- window linking

// The first child of k that carries the step, or null; also null when k is null.
static knoten* kind_mit_schritt(const knoten* k, int schritt)
{
    if (k == nullptr) {
        return nullptr;
    }
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        if (el->kn->intervall == schritt) {
            return el->kn;
        }
    }
    return nullptr;
}

// Links the full windows below k at depth d. `ohne_ersten` is the node that stands for the
// steps leading to k without the first one (wurzel for a node at depth 1), or null when no
// stored window begins with them. Going one level down it moves to its own child with the
// child's step, so at a full window it is the continuation that a lookup from the root finds.
// A one-step window (every rhythmic distance 0) thereby continues with wurzel's list, every
// admissible step: each slot is then judged on its own.
static void verknuepfen(const einstellungen& e, knoten* k, int d, const knoten* ohne_ersten)
{
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        knoten* t = el->kn;
        const knoten* fortsetzung = d == 0 ? &wurzel : kind_mit_schritt(ohne_ersten, t->intervall);
        if (fortsetzung == nullptr) {
            continue; // every full window below t stays a dead end
        }
        if (d < e.kanon_tiefe - 1) {
            verknuepfen(e, t, d + 1, fortsetzung);
        } else {
            t->wohin = fortsetzung->wohin;
        }
    }
}

void alle_kinder(const einstellungen& e, knoten* k, int d)
{
    verknuepfen(e, k, d, nullptr);
}

// ---------------------------------------------------------------- merging and rewriting

namespace {

// Pool index of an entry's target, which stands for its class one level deeper; -1 for an
// entry without target.
int ziel_index(const listenelement* el)
{
    return el->kn == nullptr ? -1 : static_cast<int>(el->kn - kntr);
}

std::uint64_t mischen(std::uint64_t h)
{
    h ^= h >> 31;
    h *= 0x7fb5d329728ea185ull;
    h ^= h >> 27;
    h *= 0x81dadef4bc2dd44dull;
    return h ^ (h >> 33);
}

// Signature of k at one level: its step and, unless `unten` is null, the classes one level
// deeper of its successors in list order. Equal signatures give equal hashes.
std::uint32_t signatur_hash(const knoten& k, const int* unten)
{
    std::uint64_t h = mischen(static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.intervall)));
    if (unten != nullptr) {
        for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
            const int i = ziel_index(el);
            h = mischen(h + static_cast<std::uint64_t>(static_cast<std::uint32_t>(i < 0 ? -1 : unten[i])));
        }
    }
    return static_cast<std::uint32_t>(h >> 32);
}

bool gleiche_signatur(const knoten& a, const knoten& b, const int* unten)
{
    if (a.intervall != b.intervall) {
        return false;
    }
    if (unten == nullptr || a.wohin == b.wohin) {
        return true;
    }
    const listenelement* ea = a.wohin;
    const listenelement* eb = b.wohin;
    for (; ea != nullptr && eb != nullptr; ea = ea->naechstes, eb = eb->naechstes) {
        const int ia = ziel_index(ea);
        const int ib = ziel_index(eb);
        if ((ia < 0 ? -1 : unten[ia]) != (ib < 0 ? -1 : unten[ib])) {
            return false;
        }
    }
    return ea == nullptr && eb == nullptr;
}

// Open-addressing table of the classes of one level. A slot holds the upper half of a class's
// signature hash and, below it, the pool index of the class's first node plus 1; 0 is empty.
class klassentafel {
public:
    klassentafel() : plaetze(1024, 0) {}

    // Gives every node i the pool index of the first node with its signature in klasse[i];
    // returns the number of classes.
    int klassen_bilden(const int* unten, std::vector<int>& klasse)
    {
        std::fill(plaetze.begin(), plaetze.end(), 0);
        belegt = 0;
        for (int i = 0; i < anz_knt; ++i) {
            klasse[static_cast<std::size_t>(i)] = finden_oder_eintragen(i, unten);
        }
        return belegt;
    }

private:
    int finden_oder_eintragen(int i, const int* unten)
    {
        const std::uint32_t h = signatur_hash(kntr[i], unten);
        const std::size_t maske = plaetze.size() - 1;
        for (std::size_t p = h & maske;; p = (p + 1) & maske) {
            const std::uint64_t platz = plaetze[p];
            if (platz == 0) {
                plaetze[p] = (static_cast<std::uint64_t>(h) << 32) | static_cast<std::uint32_t>(i + 1);
                if (2 * static_cast<std::size_t>(++belegt) > plaetze.size()) {
                    vergroessern();
                }
                return i;
            }
            const int erster = static_cast<int>(static_cast<std::uint32_t>(platz)) - 1;
            if (static_cast<std::uint32_t>(platz >> 32) == h && gleiche_signatur(kntr[i], kntr[erster], unten)) {
                return erster;
            }
        }
    }

    void vergroessern()
    {
        std::vector<std::uint64_t> alt(plaetze.size() * 2, 0);
        alt.swap(plaetze);
        const std::size_t maske = plaetze.size() - 1;
        for (const std::uint64_t platz : alt) {
            if (platz != 0) {
                std::size_t p = static_cast<std::uint32_t>(platz >> 32) & maske;
                while (plaetze[p] != 0) {
                    p = (p + 1) & maske;
                }
                plaetze[p] = platz;
            }
        }
    }

    std::vector<std::uint64_t> plaetze; // size a power of two, at most half full
    int belegt = 0;
};

} // namespace

// Two nodes are equal at comparison level d when they carry the same step and, below level
// kanon_tiefe-2, their successor lists are equally long and pairwise equal at level d+1. So the
// classes of level kanon_tiefe-2 are the steps, and each level above takes the signatures of
// the level below. Every level refines the one below; once a level keeps the number of classes
// it keeps the classes, and so does every level above it.
void verschmelzen(const einstellungen& e)
{
    std::vector<int> unten(static_cast<std::size_t>(anz_knt));
    std::vector<int> oben(static_cast<std::size_t>(anz_knt));
    klassentafel tafel;
    int klassen = tafel.klassen_bilden(nullptr, unten);
    for (int stufe = e.kanon_tiefe - 3; stufe >= 0; --stufe) {
        const int feiner = tafel.klassen_bilden(unten.data(), oben);
        unten.swap(oben);
        if (feiner == klassen) {
            break;
        }
        klassen = feiner;
    }
    // A node that already has a representative keeps it; of the others, the first of each
    // class in pool order represents it, as when each unassigned node claims the later ones.
    std::vector<int>& erster = oben;
    std::fill(erster.begin(), erster.end(), -1);
    for (int i = 0; i < anz_knt; ++i) {
        if (kntr[i].vertreter == nullptr) {
            int& v = erster[static_cast<std::size_t>(unten[static_cast<std::size_t>(i)])];
            if (v < 0) {
                v = i;
            }
            kntr[i].vertreter = &kntr[v];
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

static bool ziel_entfernt(const listenelement* e)
{
    return e->kn->vertreter == nullptr;
}

// A representative goes when none of its successors is left; a target without representative
// counts as gone from the start. Each representative keeps the number of its entries whose
// target is still there; when a node goes, its predecessors' numbers go down, and each one that
// reaches 0 goes in turn. That is the fixed point that repeated passes reach, so the removed
// nodes are the same, and filtering each remaining list once keeps its order. As with the
// passes, nothing happens unless some representative has no successors at all.
void sackgassen_loeschen()
{
    std::vector<int> dicht(static_cast<std::size_t>(anz_knt), -1); // pool index -> representative number
    std::vector<int> vertreter;                                      // representative number -> pool index
    bool einer_leer = false;
    for (int i = 0; i < anz_knt; ++i) {
        if (ist_vertreter(kntr[i])) {
            dicht[static_cast<std::size_t>(i)] = static_cast<int>(vertreter.size());
            vertreter.push_back(i);
            einer_leer = einer_leer || kntr[i].wohin == nullptr;
        }
    }
    if (!einer_leer) {
        return;
    }
    const std::size_t r = vertreter.size();
    std::vector<int> uebrig(r, 0);     // entries whose target is still there
    std::vector<int> anfang(r + 1, 0); // predecessor entries of representative v: [anfang[v], anfang[v+1])
    auto jede_kante = [&](auto&& tun) {
        for (std::size_t u = 0; u < r; ++u) {
            for (const listenelement* el = kntr[vertreter[u]].wohin; el != nullptr; el = el->naechstes) {
                if (el->kn != nullptr && el->kn->vertreter != nullptr) {
                    tun(u, dicht[static_cast<std::size_t>(el->kn - kntr)]);
                }
            }
        }
    };
    jede_kante([&](std::size_t u, int v) {
        ++uebrig[u];
        if (v >= 0) {
            ++anfang[static_cast<std::size_t>(v) + 1];
        }
    });
    for (std::size_t v = 0; v < r; ++v) {
        anfang[v + 1] += anfang[v];
    }
    std::vector<int> vorgaenger(static_cast<std::size_t>(anfang[r]));
    {
        std::vector<int> frei(anfang.begin(), anfang.end() - 1);
        jede_kante([&](std::size_t u, int v) {
            if (v >= 0) {
                vorgaenger[static_cast<std::size_t>(frei[static_cast<std::size_t>(v)]++)] = static_cast<int>(u);
            }
        });
    }
    std::vector<int> offen;
    for (std::size_t u = 0; u < r; ++u) {
        if (uebrig[u] == 0) {
            offen.push_back(static_cast<int>(u));
        }
    }
    while (!offen.empty()) {
        const std::size_t v = static_cast<std::size_t>(offen.back());
        offen.pop_back();
        kntr[vertreter[v]].vertreter = nullptr;
        for (int p = anfang[v]; p < anfang[v + 1]; ++p) {
            const std::size_t u = static_cast<std::size_t>(vorgaenger[static_cast<std::size_t>(p)]);
            if (--uebrig[u] == 0) {
                offen.push_back(static_cast<int>(u));
            }
        }
    }
    for (const int i : vertreter) {
        if (kntr[i].vertreter == nullptr) {
            kntr[i].wohin = nullptr;
        } else {
            entferne_sackgassen_aus_adjazenzliste(&kntr[i]);
        }
    }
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
