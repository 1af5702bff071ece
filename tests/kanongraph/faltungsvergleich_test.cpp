// The folding stages the program uses against their plain forms: linking against a lookup
// from the root, signature merging against the pairwise comparison, dead-end removal by
// predecessor counts against repeated passes. Inputs: opening trees of random schemas through
// the real search, trees of random windows, and random graphs with shared and partly shared
// chains. Every node's result must be the same.
#include "einstellungen.h"
#include "faltung.h"
#include "paarweise_faltung.h"
#include "regeln.h"
#include "bauplatz.h"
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
int index_von(const bauplatz& platz, const knoten* k)
{
    return k == nullptr ? -1 : platz.index_von(k);
}

std::vector<int> ziele(const bauplatz& platz, const listenelement* e)
{
    std::vector<int> liste;
    for (; e != nullptr; e = e->naechstes) {
        liste.push_back(index_von(platz, e->kn));
    }
    return liste;
}

// The pools and the root as they stand, to run two versions of a stage on the same input.
struct schnappschuss {
    std::vector<knoten> knoten_;
    std::vector<listenelement> elemente;
    knoten wurzel_;

    static schnappschuss nehmen(const bauplatz& platz)
    {
        schnappschuss s{{}, {}, platz.wurzel()};
        for (int i = 0; i < platz.knoten_vergeben(); ++i) {
            s.knoten_.push_back(platz.knoten_bei(i));
        }
        for (int i = 0; i < platz.listenelemente_vergeben(); ++i) {
            s.elemente.push_back(platz.element_bei(i));
        }
        return s;
    }
    // REQUIRES: platz holds as many records as when the snapshot was taken.
    void zurueck(bauplatz& platz) const
    {
        for (std::size_t i = 0; i < knoten_.size(); ++i) {
            platz.knoten_bei(static_cast<int>(i)) = knoten_[i];
        }
        for (std::size_t i = 0; i < elemente.size(); ++i) {
            platz.element_bei(static_cast<int>(i)) = elemente[i];
        }
        platz.wurzel() = wurzel_;
    }
};

std::vector<const listenelement*> koepfe(const bauplatz& platz)
{
    std::vector<const listenelement*> k;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        k.push_back(platz.knoten_bei(i).wohin);
    }
    return k;
}

std::vector<int> vertreter_aller(const bauplatz& platz)
{
    std::vector<int> v;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        v.push_back(index_von(platz, platz.knoten_bei(i).vertreter));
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

graph_bild bild(const bauplatz& platz, const std::vector<bool>& war_vertreter)
{
    graph_bild b{vertreter_aller(platz), {}};
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        b.nachfolger.push_back(war_vertreter[static_cast<std::size_t>(i)] ? ziele(platz, platz.knoten_bei(i).wohin)
                                                                          : std::vector<int>{});
    }
    return b;
}

class Faltungsvergleich : public Baukasten
{
protected:
    std::mt19937 zufall{20240611};
    int wuerfel(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); }

    // Both linkings on the tree as the search left it; the program's one stays in place.
    void verknuepfen_vergleichen()
    {
        const schnappschuss vorher = schnappschuss::nehmen(platz());
        schlicht_verknuepfen(es, platz());
        const auto schlicht = koepfe(platz());
        vorher.zurueck(platz());
        fenster_verknuepfen(es, platz());
        EXPECT_EQ(koepfe(platz()), schlicht);
    }

    // Both mergings on the pool as it stands; the program's one stays in place.
    void verschmelzen_vergleichen()
    {
        const schnappschuss vorher = schnappschuss::nehmen(platz());
        paarweise_verschmelzen(es, platz());
        const auto paarweise = vertreter_aller(platz());
        vorher.zurueck(platz());
        verschmelzen(es, platz());
        const auto signaturen = vertreter_aller(platz());
        EXPECT_EQ(signaturen, paarweise);
    }

    // Both dead-end removals on the graph as it stands; the program's one stays in place.
    void sackgassen_vergleichen()
    {
        std::vector<bool> war_vertreter;
        for (int i = 0; i < platz().knoten_vergeben(); ++i) {
            war_vertreter.push_back(platz().knoten_bei(i).vertreter == &platz().knoten_bei(i));
        }
        const schnappschuss vorher = schnappschuss::nehmen(platz());
        sackgassen_in_durchgaengen_loeschen(platz());
        const graph_bild durchgaenge = bild(platz(), war_vertreter);
        vorher.zurueck(platz());
        sackgassen_loeschen(platz());
        EXPECT_TRUE(bild(platz(), war_vertreter) == durchgaenge);
    }

    // Linking, merging, rewriting and dead-end removal of the tree in the pools, each compared.
    void falten_vergleichen()
    {
        verknuepfen_vergleichen();
        verschmelzen_vergleichen();
        alle_umschreiben(platz());
        sackgassen_vergleichen();
    }

    std::string beschreibung(const einstellungen& s)
    {
        std::ostringstream text;
        for (int v = 1; v < s.anz_stim; ++v) {
            text << "(" << s.r_abs[v] << "," << s.i_abs[v] << ") ";
        }
        text << "Quarte " << (s.quarte == quartenregel::dissonant ? 2 : 1) << " Sprung " << s.maxsprung << " Knoten "
             << platz().knoten_vergeben();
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
        es.quarte = quartenregel_von(wuerfel(1, 2));
        es.tiefen_ableiten();
        for (es.maxsprung = wuerfel(1, 7); es.maxsprung >= 1; --es.maxsprung) {
            platz().zuruecksetzen();
            transcript.str("");
            fenster_suchen(es, platz());
            if (platz().pools_intakt()) {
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
        platz().zuruecksetzen();
        const int breite = wuerfel(1, 3);
        const int anzahl = wuerfel(1, 1500 / (kanon_tiefe + 1));
        int fenster[10];
        for (int n = 0; n < anzahl; ++n) {
            for (int k = 0; k < kanon_tiefe; ++k) {
                fenster[k] = wuerfel(-breite, breite);
            }
            eintragen(es, platz(), fenster, &platz().wurzel(), 0);
        }
    }

    // A random graph of nodes over a few steps: lists of their own, lists sharing another's
    // head or the rest of another's chain, copies of another's targets; some nodes already
    // represented by an earlier one. All other representatives are unassigned.
    void zufallsgraph(int knotenzahl)
    {
        platz().zuruecksetzen();
        const int breite = wuerfel(0, 2);
        for (int i = 0; i < knotenzahl; ++i) {
            neuer_knoten(wuerfel(-breite, breite));
        }
        const int ziele_bis = wuerfel(0, knotenzahl - 1); // targets from a smaller part, for more equal lists
        for (int i = 0; i < knotenzahl; ++i) {
            knoten& k = platz().knoten_bei(i);
            const int art = wuerfel(0, 9);
            if (art <= 1 || i == 0) {
                continue; // no successors
            }
            knoten& frueher = platz().knoten_bei(wuerfel(0, i - 1));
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
                    anhaengen(&k, &platz().knoten_bei(wuerfel(0, ziele_bis)));
                }
            }
        }
        for (int i = 1; i < knotenzahl; ++i) {
            if (wuerfel(0, 30) == 0) {
                platz().knoten_bei(i).vertreter = &platz().knoten_bei(wuerfel(0, i - 1));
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
            if (!zufallsbaum(kanon_tiefe) || platz().knoten_vergeben() < 2) {
                continue;
            }
            SCOPED_TRACE(beschreibung(es));
            ++verglichen;
            es.sackgassen_entfernen = true;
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
                     std::to_string(platz().knoten_vergeben()) + " Knoten");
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
                     std::to_string(platz().knoten_vergeben()) + " Knoten");
        verschmelzen_vergleichen();
        alle_umschreiben(platz());
        sackgassen_vergleichen();
    }
}

// Dead ends on random graphs of representatives with long chains into dead ends, shared lists,
// members as targets (never removed) and unassigned targets (gone from the start).
TEST_F(Faltungsvergleich, SackgassenZufaelligerGraphen)
{
    for (int n = 0; n < 400; ++n) {
        platz().zuruecksetzen();
        const int knotenzahl = wuerfel(1, 200);
        for (int i = 0; i < knotenzahl; ++i) {
            neuer_knoten(0)->vertreter = &platz().knoten_bei(i);
        }
        const int leer_bis = wuerfel(0, 10);
        for (int i = 0; i < knotenzahl; ++i) {
            const int art = wuerfel(0, 19);
            if (art < leer_bis) {
                continue;
            }
            if (art == 19 && i > 0) {
                platz().knoten_bei(i).wohin = platz().knoten_bei(wuerfel(0, i - 1)).wohin;
            } else if (art == 18) {
                anhaengen(&platz().knoten_bei(i),
                          &platz().knoten_bei(std::min(knotenzahl - 1, i + 1))); // a path towards the end
            } else {
                for (int s = wuerfel(1, 3); s > 0; --s) {
                    anhaengen(&platz().knoten_bei(i), &platz().knoten_bei(wuerfel(0, knotenzahl - 1)));
                }
            }
        }
        for (int i = 0; i < knotenzahl; ++i) {
            const int art = wuerfel(0, 40);
            if (art == 0 && i > 0) {
                platz().knoten_bei(i).vertreter = &platz().knoten_bei(wuerfel(0, i - 1));
            } else if (art == 1) {
                platz().knoten_bei(i).vertreter = nullptr;
            }
        }
        SCOPED_TRACE("Fall " + std::to_string(n) + ", " + std::to_string(knotenzahl) + " Knoten");
        sackgassen_vergleichen();
    }
}

} // namespace
