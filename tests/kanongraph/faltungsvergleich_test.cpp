// The folding stages the program uses against their plain forms: linking against a lookup
// from the root, signature merging against the pairwise comparison, dead-end removal by
// predecessor counts against repeated passes. Inputs: opening trees of random schemas through
// the real search, trees of random windows, and random graphs with shared and partly shared
// chains. Every node's result must be the same.
#include "einstellungen.h"
#include "faltung.h"
#include "paarweise_faltung.h"
#include "regeln.h"
#include "speicher.h"
#include "suche.h"
#include "umgebung.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

// Pool index of a node, -1 for none.
int index_von(const knoten* k)
{
    return k == nullptr ? -1 : static_cast<int>(k - kntr);
}

std::vector<int> ziele(const listenelement* e)
{
    std::vector<int> liste;
    for (; e != nullptr; e = e->naechstes) {
        liste.push_back(index_von(e->kn));
    }
    return liste;
}

// The pools and the root as they stand, to run two versions of a stage on the same input.
struct schnappschuss {
    std::vector<knoten> knoten_;
    std::vector<listenelement> elemente;
    knoten wurzel_;

    static schnappschuss nehmen()
    {
        return {std::vector<knoten>(kntr, kntr + anz_knt), std::vector<listenelement>(lstr, lstr + anz_lst), wurzel};
    }
    void zurueck() const
    {
        std::copy(knoten_.begin(), knoten_.end(), kntr);
        std::copy(elemente.begin(), elemente.end(), lstr);
        wurzel = wurzel_;
    }
};

std::vector<const listenelement*> koepfe()
{
    std::vector<const listenelement*> k;
    for (int i = 0; i < anz_knt; ++i) {
        k.push_back(kntr[i].wohin);
    }
    return k;
}

std::vector<int> vertreter_aller()
{
    std::vector<int> v;
    for (int i = 0; i < anz_knt; ++i) {
        v.push_back(index_von(kntr[i].vertreter));
    }
    return v;
}

// The graph after dead-end removal: every node's representative, and the successor list of
// every node that was a representative before (empty for the removed ones).
struct graph_bild {
    std::vector<int> vertreter;
    std::vector<std::vector<int>> nachfolger;
    bool operator==(const graph_bild& o) const { return vertreter == o.vertreter && nachfolger == o.nachfolger; }
};

graph_bild bild(const std::vector<bool>& war_vertreter)
{
    graph_bild b{vertreter_aller(), {}};
    for (int i = 0; i < anz_knt; ++i) {
        b.nachfolger.push_back(war_vertreter[static_cast<std::size_t>(i)] ? ziele(kntr[i].wohin) : std::vector<int>{});
    }
    return b;
}

class Faltungsvergleich : public Baukasten
{
protected:
    std::mt19937 zufall{20240611};
    int wuerfel(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); }

    // Both linkings on the tree as the search left it; the program's one stays in place.
    static void verknuepfen_vergleichen()
    {
        const schnappschuss vorher = schnappschuss::nehmen();
        schlicht_verknuepfen(es, &wurzel, 0);
        const auto schlicht = koepfe();
        vorher.zurueck();
        alle_kinder(es, &wurzel, 0);
        EXPECT_EQ(koepfe(), schlicht);
    }

    // Both mergings on the pool as it stands; the program's one stays in place.
    static void verschmelzen_vergleichen()
    {
        const schnappschuss vorher = schnappschuss::nehmen();
        paarweise_verschmelzen(es);
        const auto paarweise = vertreter_aller();
        vorher.zurueck();
        verschmelzen(es);
        const auto signaturen = vertreter_aller();
        EXPECT_EQ(signaturen, paarweise);
    }

    // Both dead-end removals on the graph as it stands; the program's one stays in place.
    static void sackgassen_vergleichen()
    {
        std::vector<bool> war_vertreter;
        for (int i = 0; i < anz_knt; ++i) {
            war_vertreter.push_back(kntr[i].vertreter == &kntr[i]);
        }
        const schnappschuss vorher = schnappschuss::nehmen();
        sackgassen_in_durchgaengen_loeschen();
        const graph_bild durchgaenge = bild(war_vertreter);
        vorher.zurueck();
        sackgassen_loeschen();
        EXPECT_TRUE(bild(war_vertreter) == durchgaenge);
    }

    // Linking, merging, rewriting and dead-end removal of the tree in the pools, each compared.
    static void falten_vergleichen()
    {
        verknuepfen_vergleichen();
        verschmelzen_vergleichen();
        alle_umschreiben();
        sackgassen_vergleichen();
    }

    static std::string beschreibung(const einstellungen& s)
    {
        std::ostringstream text;
        for (int v = 1; v < s.anz_stim; ++v) {
            text << "(" << s.r_abs[v] << "," << s.i_abs[v] << ") ";
        }
        text << "Quarte " << s.quart_flag << " Sprung " << s.maxsprung << " Knoten " << anz_knt;
        return text.str();
    }

    // A random schema whose largest rhythmic distance is kanon_tiefe-1, its tree searched into
    // the pools; the leap is lowered until the tree fits. False when even a second overflows.
    bool zufallsbaum(int kanon_tiefe)
    {
        es = einstellungen{};
        es.anz_stim = wuerfel(2, 5);
        for (int v = 1; v < es.anz_stim; ++v) {
            es.r_abs[v] = v == 1 ? kanon_tiefe - 1 : wuerfel(0, kanon_tiefe - 1);
            es.i_abs[v] = wuerfel(-14, 14);
        }
        es.quart_flag = wuerfel(1, 2);
        es.tiefen_ableiten();
        for (es.maxsprung = wuerfel(1, 7); es.maxsprung >= 1; --es.maxsprung) {
            pools_zuruecksetzen();
            satz_leeren();
            transcript.str("");
            versuche(es, 0);
            if (kont_knt == 1 && kont_lst == 1) {
                return true;
            }
        }
        return false;
    }

    // A tree of random windows over a few steps, inserted in random order, so that child lists
    // come in any order and many windows continue each other.
    void fensterbaum(int kanon_tiefe)
    {
        es = einstellungen{};
        es.kanon_tiefe = kanon_tiefe;
        pools_zuruecksetzen();
        const int breite = wuerfel(1, 3);
        const int anzahl = wuerfel(1, 1500 / (kanon_tiefe + 1));
        int fenster[10];
        for (int n = 0; n < anzahl; ++n) {
            for (int k = 0; k < kanon_tiefe; ++k) {
                fenster[k] = wuerfel(-breite, breite);
            }
            eintragen(es, fenster, &wurzel, 0);
        }
    }

    // A random graph of nodes over a few steps: lists of their own, lists sharing another's
    // head or the rest of another's chain, copies of another's targets; some nodes already
    // represented by an earlier one. All other representatives are unassigned.
    void zufallsgraph(int knotenzahl)
    {
        pools_zuruecksetzen();
        const int breite = wuerfel(0, 2);
        for (int i = 0; i < knotenzahl; ++i) {
            neuer_knoten(wuerfel(-breite, breite));
        }
        const int ziele_bis = wuerfel(0, knotenzahl - 1); // targets from a smaller part, for more equal lists
        for (int i = 0; i < knotenzahl; ++i) {
            knoten& k = kntr[i];
            const int art = wuerfel(0, 9);
            if (art <= 1 || i == 0) {
                continue; // no successors
            }
            knoten& frueher = kntr[wuerfel(0, i - 1)];
            if (art == 2) {
                k.wohin = frueher.wohin;
            } else if (art == 3) {
                k.wohin = frueher.wohin;
                for (int s = wuerfel(0, 2); s > 0 && k.wohin != nullptr; --s) {
                    k.wohin = k.wohin->naechstes;
                }
            } else if (art == 4) {
                for (const listenelement* el = frueher.wohin; el != nullptr; el = el->naechstes) {
                    anhaengen(&k, el->kn);
                }
            } else {
                for (int s = wuerfel(1, 4); s > 0; --s) {
                    anhaengen(&k, &kntr[wuerfel(0, ziele_bis)]);
                }
            }
        }
        for (int i = 1; i < knotenzahl; ++i) {
            if (wuerfel(0, 30) == 0) {
                kntr[i].vertreter = &kntr[wuerfel(0, i - 1)];
            }
        }
    }
};

// Opening trees of random schemas for every window length, through the real search.
TEST_F(Faltungsvergleich, SuchbaeumeJederTiefe)
{
    for (int kanon_tiefe = 1; kanon_tiefe <= 10; ++kanon_tiefe) {
        int verglichen = 0;
        for (int versuch = 0; versuch < 200 && verglichen < 12; ++versuch) {
            if (!zufallsbaum(kanon_tiefe) || anz_knt < 2) {
                continue;
            }
            SCOPED_TRACE(beschreibung(es));
            ++verglichen;
            es.sackgassen_entfernen_flag = true;
            falten_vergleichen();
        }
        EXPECT_GE(verglichen, 4) << "kanon_tiefe " << kanon_tiefe;
    }
}

TEST_F(Faltungsvergleich, BaeumeZufaelligerFenster)
{
    for (int n = 0; n < 300; ++n) {
        const int kanon_tiefe = wuerfel(1, 10);
        fensterbaum(kanon_tiefe);
        SCOPED_TRACE("Fall " + std::to_string(n) + ", kanon_tiefe " + std::to_string(kanon_tiefe) + ", " +
                     std::to_string(anz_knt) + " Knoten");
        falten_vergleichen();
    }
}

TEST_F(Faltungsvergleich, ZufallsgraphenMitGeteiltenKetten)
{
    for (int n = 0; n < 400; ++n) {
        es = einstellungen{};
        es.kanon_tiefe = wuerfel(1, 10);
        zufallsgraph(wuerfel(1, 250));
        SCOPED_TRACE("Fall " + std::to_string(n) + ", kanon_tiefe " + std::to_string(es.kanon_tiefe) + ", " +
                     std::to_string(anz_knt) + " Knoten");
        verschmelzen_vergleichen();
        alle_umschreiben();
        sackgassen_vergleichen();
    }
}

// Dead ends on random graphs of representatives with long chains into dead ends, shared lists,
// members as targets (never removed) and unassigned targets (gone from the start).
TEST_F(Faltungsvergleich, SackgassenZufaelligerGraphen)
{
    for (int n = 0; n < 400; ++n) {
        pools_zuruecksetzen();
        const int knotenzahl = wuerfel(1, 200);
        for (int i = 0; i < knotenzahl; ++i) {
            neuer_knoten(0)->vertreter = &kntr[i];
        }
        const int leer_bis = wuerfel(0, 10);
        for (int i = 0; i < knotenzahl; ++i) {
            const int art = wuerfel(0, 19);
            if (art < leer_bis) {
                continue;
            }
            if (art == 19 && i > 0) {
                kntr[i].wohin = kntr[wuerfel(0, i - 1)].wohin;
            } else if (art == 18) {
                anhaengen(&kntr[i], &kntr[std::min(knotenzahl - 1, i + 1)]); // a path towards the end
            } else {
                for (int s = wuerfel(1, 3); s > 0; --s) {
                    anhaengen(&kntr[i], &kntr[wuerfel(0, knotenzahl - 1)]);
                }
            }
        }
        for (int i = 0; i < knotenzahl; ++i) {
            const int art = wuerfel(0, 40);
            if (art == 0 && i > 0) {
                kntr[i].vertreter = &kntr[wuerfel(0, i - 1)];
            } else if (art == 1) {
                kntr[i].vertreter = nullptr;
            }
        }
        SCOPED_TRACE("Fall " + std::to_string(n) + ", " + std::to_string(knotenzahl) + " Knoten");
        sackgassen_vergleichen();
    }
}

} // namespace
