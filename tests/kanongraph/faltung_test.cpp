// Folding on hand-built trees and graphs: linking, merge classes, rewriting, dead-end
// passes, predecessor lists and numbering.
#include "einstellungen.h"
#include "faltung.h"
#include "paarweise_faltung.h"
#include "bauplatz.h"
#include "suche.h"
#include "umgebung.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace kanongraph;

namespace {

class Faltung : public Baukasten
{
protected:
    static std::vector<knoten*> ziele(const listenelement* e)
    {
        std::vector<knoten*> liste;
        for (; e != nullptr; e = e->naechstes) {
            liste.push_back(e->kn);
        }
        return liste;
    }
    // Makes every given node a representative of its own class.
    static void als_vertreter(std::initializer_list<knoten*> knoten_liste)
    {
        for (knoten* k : knoten_liste) {
            k->vertreter = k;
        }
    }
};

// With the 10-node tree of a third one note later, each full window (s1, s2) takes over the
// very chain of the depth-1 node for s2.
TEST_F(Faltung, VerknuepfungTeiltDieKetteDerFortsetzung)
{
    schema({{1, 2}}, 2, 2);
    fenster_suchen(es, platz());
    fenster_verknuepfen(es, platz());
    // pool order: 0:(-2) 1:(-2,0) 2:(-2,2) 3:(0) 4:(0,-2) 5:(0,0) 6:(0,2) 7:(2) 8:(2,-2) 9:(2,0)
    const struct {
        int fenster;
        int fortsetzung;
    } faelle[] = {{1, 3}, {2, 7}, {4, 0}, {5, 3}, {6, 7}, {8, 0}, {9, 3}};
    for (const auto& f : faelle) {
        EXPECT_EQ(platz().knoten_bei(f.fenster).wohin, platz().knoten_bei(f.fortsetzung).wohin)
            << "Fenster " << f.fenster;
    }
    EXPECT_EQ(ziele(platz().knoten_bei(3).wohin),
              (std::vector<knoten*>{&platz().knoten_bei(6), &platz().knoten_bei(5), &platz().knoten_bei(4)}));
    EXPECT_EQ(platz().listenelemente_vergeben(), 10);
}

// A full window whose last steps begin no stored window keeps an empty list.
TEST_F(Faltung, FensterOhneFortsetzungBleibtSackgasse)
{
    schema({{2, 4}}, 1, 1); // kanon_tiefe 3
    knoten* a = neuer_knoten(1);
    knoten* b = neuer_knoten(1);
    knoten* c = neuer_knoten(0);
    knoten* d = neuer_knoten(-1);
    knoten* e = neuer_knoten(1);
    knoten* f = neuer_knoten(1);
    anhaengen(&platz().wurzel(), a);
    anhaengen(a, b);
    anhaengen(b, c); // window (1, 1, 0): no stored window begins with (1, 0)
    anhaengen(&platz().wurzel(), d);
    anhaengen(d, e);
    anhaengen(e, f); // window (-1, 1, 1): continues like (1, 1)
    fenster_verknuepfen(es, platz());
    EXPECT_EQ(c->wohin, nullptr);
    EXPECT_EQ(f->wohin, b->wohin);
    EXPECT_EQ(ziele(f->wohin), (std::vector<knoten*>{c}));
}

// Every rhythmic distance 0: a one-step window is followed by every one-step window.
TEST_F(Faltung, EinschrittfensterFolgenAllenEinschrittfenstern)
{
    schema({{0, 2}}, 2, 1);
    fenster_suchen(es, platz());
    ASSERT_EQ(platz().knoten_vergeben(), 5);
    fenster_verknuepfen(es, platz());
    for (int i = 0; i < platz().knoten_vergeben(); ++i) {
        EXPECT_EQ(platz().knoten_bei(i).wohin, platz().wurzel().wohin) << "Knoten " << i;
    }
    verschmelzen(es, platz());
    alle_umschreiben(platz());
    sackgassen_loeschen(platz());
    graphknoten_zaehlen(platz());
    EXPECT_EQ(platz().graphknoten(), 5);
}

TEST_F(Faltung, VerschmelzenBildetDieKlassenGleicherFortsetzungen)
{
    schema({{3, 0}}, 2, 1); // kanon_tiefe 4: comparisons look two levels deep
    knoten* a = neuer_knoten(1);
    knoten* b = neuer_knoten(0);
    knoten* c = neuer_knoten(-1);
    knoten* d = neuer_knoten(1);
    knoten* e = neuer_knoten(0);
    knoten* f = neuer_knoten(-1);
    knoten* g = neuer_knoten(1);
    knoten* h = neuer_knoten(0);
    knoten* i = neuer_knoten(1);
    knoten* j = neuer_knoten(0);
    knoten* k = neuer_knoten(-2);
    anhaengen(a, b);
    anhaengen(a, c);
    anhaengen(d, e);
    anhaengen(d, f);
    anhaengen(g, h); // one successor fewer than a
    anhaengen(i, j);
    anhaengen(i, k); // second successor with another step
    verschmelzen(es, platz());
    const struct {
        knoten* k;
        knoten* vertreter;
    } klassen[] = {
        {a, a}, {b, b}, {c, c}, {d, a}, {e, b}, {f, c}, {g, g}, {h, b}, {i, i}, {j, b}, {k, k},
    };
    for (const auto& kl : klassen) {
        EXPECT_EQ(kl.k->vertreter, kl.vertreter) << "Knoten " << platz().index_von(kl.k);
    }
    alle_umschreiben(platz());
    EXPECT_EQ(ziele(g->wohin), (std::vector<knoten*>{b}));
    EXPECT_EQ(ziele(i->wohin), (std::vector<knoten*>{b, k}));
    EXPECT_EQ(ziele(d->wohin), (std::vector<knoten*>{e, f})) << "lists of members stay as they are";
}

// Below kanon_tiefe-2 only steps count: a node with a grandchild equals one without.
TEST_F(Faltung, VergleichHoertAnDerTiefengrenzeAuf)
{
    const struct {
        int abstand;
        int gleich;
    } faelle[] = {{2, 1}, {3, 0}};
    for (const auto& fall : faelle) {
        platz().zuruecksetzen();
        schema({{fall.abstand, 0}}, 2, 1);
        knoten* x = neuer_knoten(1);
        knoten* y = neuer_knoten(0);
        knoten* z = neuer_knoten(5);
        knoten* x2 = neuer_knoten(1);
        knoten* y2 = neuer_knoten(0);
        anhaengen(x, y);
        anhaengen(y, z);
        anhaengen(x2, y2);
        EXPECT_EQ(vergleiche(es, x, x2, 0), fall.gleich) << "kanon_tiefe " << es.kanon_tiefe;
        EXPECT_EQ(vergleiche(es, x, y, 0), 0);
        verschmelzen(es, platz());
        EXPECT_EQ(x2->vertreter == x, fall.gleich == 1) << "kanon_tiefe " << es.kanon_tiefe;
        EXPECT_EQ(y2->vertreter, y2) << "at the top level the missing grandchild counts";
    }
}

TEST_F(Faltung, EntfernenNimmtFolgenEntfernterEintraegeAmKopfUndInnen)
{
    schema({{2, 0}}, 2, 1);
    knoten* p = neuer_knoten(0);
    knoten* d[6];
    for (knoten*& tot : d) {
        tot = neuer_knoten(1);
    }
    knoten* q = neuer_knoten(2);
    knoten* r = neuer_knoten(3);
    for (knoten* ziel : {d[0], d[1], q, d[2], d[3], d[4], r, d[5]}) {
        anhaengen(p, ziel);
    }
    als_vertreter({p, q, r});
    entferne_sackgassen_aus_adjazenzliste(p);
    EXPECT_EQ(ziele(p->wohin), (std::vector<knoten*>{q, r}));

    knoten* nur_tote = neuer_knoten(0);
    anhaengen(nur_tote, d[0]);
    anhaengen(nur_tote, d[1]);
    entferne_sackgassen_aus_adjazenzliste(nur_tote);
    EXPECT_EQ(nur_tote->wohin, nullptr);
}

// p and q form a cycle; r -> s -> t leads into a dead end and goes pass by pass.
TEST_F(Faltung, SackgassenWerdenBisZumStillstandEntfernt)
{
    schema({{2, 0}}, 2, 1);
    knoten* p = neuer_knoten(0);
    knoten* q = neuer_knoten(1);
    knoten* r = neuer_knoten(2);
    knoten* s = neuer_knoten(3);
    knoten* t = neuer_knoten(-1);
    knoten* u = neuer_knoten(-2);
    knoten* v = neuer_knoten(-3);
    for (knoten* ziel : {u, v, q, u, r}) {
        anhaengen(p, ziel);
    }
    anhaengen(q, p);
    anhaengen(r, s);
    anhaengen(s, t);
    als_vertreter({p, q, r, s, t, u, v});
    sackgassen_loeschen(platz());
    for (knoten* weg_damit : {r, s, t, u, v}) {
        EXPECT_EQ(weg_damit->vertreter, nullptr) << "Knoten " << platz().index_von(weg_damit);
    }
    EXPECT_EQ(ziele(p->wohin), (std::vector<knoten*>{q}));
    EXPECT_EQ(ziele(q->wohin), (std::vector<knoten*>{p}));
    graphknoten_zaehlen(platz());
    EXPECT_EQ(platz().graphknoten(), 2);
    umnummerieren(platz());
    EXPECT_EQ(p->nummer, 1);
    EXPECT_EQ(q->nummer, 2);
}

TEST_F(Faltung, VorgaengerStehenAbsteigendUndZielloseEintraegeWerdenUebersprungen)
{
    schema({{2, 0}}, 2, 1);
    knoten* a = neuer_knoten(0);
    knoten* b = neuer_knoten(1);
    knoten* c = neuer_knoten(2);
    anhaengen(a, c);
    anhaengen(a, a);
    anhaengen(b, c);
    anhaengen(c, a);
    anhaengen(c, b);
    anhaengen(b, nullptr);
    als_vertreter({a, b, c});
    const int vorher = platz().listenelemente_vergeben();
    EXPECT_EQ(inzidenzlisten_erstellen(platz()), 1);
    EXPECT_EQ(platz().listenelemente_vergeben(), vorher + 5);
    EXPECT_EQ(transcript.str(), "Fehler: durchlaeufer->kn == NULL\n");
    graphknoten_zaehlen(platz());
    umnummerieren(platz());
    for (const int faeden : {1, 3}) {
        const vorgaengerlisten v = vorgaenger_sammeln(platz(), faeden);
        auto von = [&](const knoten* k) { return std::vector<int>(v.von(k->nummer), v.bis(k->nummer)); };
        EXPECT_EQ(von(c), (std::vector<int>{2, 1})) << faeden;
        EXPECT_EQ(von(a), (std::vector<int>{3, 1})) << faeden;
        EXPECT_EQ(von(b), (std::vector<int>{3})) << faeden;
    }
}

// The list pool runs out at the predecessor entries: with room for `frei` elements, after the
// entries (in pool and list order) that fit; an entry without target before that point is named,
// one after it is never reached.
TEST_F(Faltung, ErschoepfterListenpoolBeimVorgaengeraufbau)
{
    const struct {
        std::vector<std::pair<int, int>> eintraege; // from node, to node (-1: no target)
        int frei;
        const char* mitschrift;
    } faelle[] = {
        {{{0, 1}, {1, 0}, {1, 1}}, 2, "Arbeitsspeicher reicht nicht!\n"},
        {{{0, -1}, {0, 1}, {0, 1}, {1, -1}}, 1, "Fehler: durchlaeufer->kn == NULL\nArbeitsspeicher reicht nicht!\n"},
    };
    for (const auto& fall : faelle) {
        neu_anlegen(standard_knoten);
        transcript.str("");
        schema({{2, 0}}, 2, 1);
        knoten* k[] = {neuer_knoten(0), neuer_knoten(1)};
        for (const auto& [von, nach] : fall.eintraege) {
            anhaengen(k[von], nach < 0 ? nullptr : k[nach]);
        }
        als_vertreter({k[0], k[1]});
        while (platz().listenelemente_vergeben() < platz().listen_kapazitaet() - fall.frei) {
            platz().neues_listenelement();
        }
        EXPECT_EQ(inzidenzlisten_erstellen(platz(), 2), 0);
        EXPECT_TRUE(platz().listenpool_erschoepft());
        EXPECT_EQ(platz().listenelemente_vergeben(), platz().listen_kapazitaet());
        EXPECT_EQ(transcript.str(), fall.mitschrift);
    }
}

// A random graph of about 1.3 million successor entries on several threads: nodes that are no
// representative, representatives that share one successor chain, targets anywhere in the pool.
// The rule written out again: the entries of the representatives in pool order and list order
// each take a place of the list pool, the numbers go 1, 2, ... over the representatives in pool
// order, and each representative's predecessors run from its last entry to its first. The same
// with the pool exactly large enough, one element short, and with an entry without target, on one
// thread and on several.
TEST_F(Faltung, VorgaengerUndNummernAufThreadsWieDieRegel)
{
    constexpr int knotenzahl = 20000;
    const struct {
        int faeden;
        int spielraum; // list elements left beyond the predecessor entries, -1 for none to spare
        bool ohne_ziel;
    } faelle[] = {{1, 1000, false}, {3, 1000, false}, {8, 0, false}, {8, -1, false}, {1, -1, false}, {4, 0, true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::to_string(fall.faeden) + " Threads, Spielraum " + std::to_string(fall.spielraum) +
                     (fall.ohne_ziel ? ", ohne Ziel" : ""));
        neu_anlegen(1400000);
        transcript.str("");
        std::mt19937 zufall(4711);
        auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
        for (int i = 0; i < knotenzahl; ++i) {
            neuer_knoten(0);
        }
        for (int i = 0; i < knotenzahl; ++i) {
            knoten& k = platz().knoten_bei(i);
            const int art = wuerfel(0, 19);
            k.vertreter = art == 0 ? &platz().knoten_bei(wuerfel(0, knotenzahl - 1)) : &k;
            if (art == 1 && i > 0) {
                k.wohin = platz().knoten_bei(wuerfel(0, i - 1)).wohin; // a chain of an earlier node
                continue;
            }
            listenelement** ende = &k.wohin;
            for (int laenge = wuerfel(0, 140); laenge > 0; --laenge) {
                listenelement* e = platz().neues_listenelement();
                e->kn = &platz().knoten_bei(wuerfel(0, knotenzahl - 1));
                *ende = e;
                ende = &e->naechstes;
            }
        }
        if (fall.ohne_ziel) {
            listenelement* e = platz().neues_listenelement();
            e->naechstes = platz().knoten_bei(7).wohin;
            platz().knoten_bei(7) = knoten{0, 0, 0, 0, &platz().knoten_bei(7), e};
        }
        // The entries for each target (pool indices of their representatives) in the rule's order.
        std::vector<std::vector<int>> erwartet(knotenzahl);
        int eintraege = 0;
        for (int i = 0; i < knotenzahl; ++i) {
            if (platz().knoten_bei(i).vertreter == &platz().knoten_bei(i)) {
                for (const listenelement* e = platz().knoten_bei(i).wohin; e != nullptr; e = e->naechstes) {
                    if (e->kn != nullptr) {
                        erwartet[static_cast<std::size_t>(platz().index_von(e->kn))].push_back(i);
                        ++eintraege;
                    }
                }
            }
        }
        ASSERT_GT(eintraege, 1 << 20);
        const int frei = eintraege + (fall.spielraum < 0 ? -1 : fall.spielraum);
        platz().elemente_ungefuellt_vergeben(platz().listen_kapazitaet() - platz().listenelemente_vergeben() - frei);
        const int erster = platz().listenelemente_vergeben();

        const bool genug = fall.spielraum >= 0;
        EXPECT_EQ(inzidenzlisten_erstellen(platz(), fall.faeden), genug ? 1 : 0);
        EXPECT_EQ(platz().listenelemente_vergeben(), genug ? erster + eintraege : platz().listen_kapazitaet());
        EXPECT_EQ(transcript.str(), std::string(fall.ohne_ziel ? "Fehler: durchlaeufer->kn == NULL\n" : "") +
                                        (genug ? "" : "Arbeitsspeicher reicht nicht!\n"));
        if (!genug) {
            continue;
        }
        graphknoten_zaehlen(platz(), fall.faeden);
        umnummerieren(platz(), fall.faeden);
        int nummer = 0;
        for (int i = 0; i < knotenzahl; ++i) {
            const knoten& k = platz().knoten_bei(i);
            if (k.vertreter == &k && k.nummer != ++nummer) {
                ADD_FAILURE() << "Knoten " << i << " hat die Nummer " << k.nummer << " statt " << nummer;
                break;
            }
        }
        EXPECT_EQ(platz().graphknoten(), nummer);
        const vorgaengerlisten vorgaenger = vorgaenger_sammeln(platz(), fall.faeden);
        int abweichungen = 0;
        for (int t = 0; t < knotenzahl; ++t) {
            const knoten& k = platz().knoten_bei(t);
            if (k.vertreter != &k) {
                continue;
            }
            std::vector<int> soll;
            for (auto p = erwartet[static_cast<std::size_t>(t)].rbegin();
                 p != erwartet[static_cast<std::size_t>(t)].rend(); ++p) {
                soll.push_back(platz().knoten_bei(*p).nummer);
            }
            abweichungen += std::vector<int>(vorgaenger.von(k.nummer), vorgaenger.bis(k.nummer)) == soll ? 0 : 1;
        }
        EXPECT_EQ(abweichungen, 0);
    }
}

TEST_F(Faltung, LeererBaumErgibtLeerenGraphen)
{
    schema({{0, 1}}, 3, 1);
    fenster_suchen(es, platz());
    fenster_verknuepfen(es, platz());
    verschmelzen(es, platz());
    alle_umschreiben(platz());
    sackgassen_loeschen(platz());
    graphknoten_zaehlen(platz());
    EXPECT_EQ(platz().knoten_vergeben(), 0);
    EXPECT_EQ(platz().graphknoten(), 0);
    EXPECT_EQ(inzidenzlisten_erstellen(platz()), 1);
}

} // namespace
