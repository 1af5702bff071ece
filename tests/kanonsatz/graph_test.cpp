// Tests von Folge, Knoten und Graph: tiefe Kopien, Mittelposition und der Zufallsspaziergang.
#include "graph.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> werte(const folge& melodie)
{
    std::vector<int> ergebnis;
    for (int i = 0; i < melodie.get_laenge(); ++i)
        ergebnis.push_back(melodie.get_wert(i));
    return ergebnis;
}

folge folge_aus(const std::vector<int>& zahlen)
{
    return folge(static_cast<int>(zahlen.size()), zahlen.data());
}

void knoten_setzen(graph& g, int nummer, int schritt, const std::vector<int>& nachfolger)
{
    g.einfuegen(nummer, knoten(schritt, static_cast<int>(nachfolger.size()), nachfolger.data()));
}

// Ein Spaziergang, dessen Zufallszahlen vorhergesagt werden: der Generator wird wie in zufall
// mit der Kalenderzeit gesetzt; faellt der Lauf ueber eine Sekundengrenze, wird er wiederholt.
struct vorhergesagter_lauf
{
    std::vector<int> melodie;
    std::vector<int> zufallszahlen;  // die ersten Zahlen des Generators bei diesem Startwert
    int naechste_nach_dem_lauf;      // die Zahl, die der Generator nach dem Lauf liefert
};

vorhergesagter_lauf vorhersagbar_laufen(const graph& g, int laenge)
{
    for (;;) {
        const std::time_t vorher = std::time(nullptr);
        std::srand(static_cast<unsigned>(vorher));
        vorhergesagter_lauf lauf;
        for (int i = 0; i < 4; ++i)
            lauf.zufallszahlen.push_back(std::rand());
        lauf.melodie = werte(g.zufallsfolge(laenge));
        lauf.naechste_nach_dem_lauf = std::rand();
        if (std::time(nullptr) == vorher)
            return lauf;
    }
}

TEST(Folge, MittelpositionSchneidetGegenNullAb)
{
    const struct {
        std::vector<int> werte;
        int mitte;
    } faelle[] = {
        {{0, 3, -4}, 0}, {{0, -5}, -2}, {{0, 5}, 2}, {{0}, 0}, {{0, -1, -3, -2}, -1}, {{0, 2, 9, 4}, 4}, {{}, 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.werte));
        EXPECT_EQ(folge_aus(fall.werte).get_mittelposition(), fall.mitte);
    }
}

TEST(Folge, TiefeKopieUndSelbstzuweisung)
{
    folge* quelle = new folge(folge_aus({0, 2, -1}));
    const folge kopie(*quelle);
    folge zugewiesen(2, nullptr);
    EXPECT_EQ(werte(zugewiesen), (std::vector<int>{0, 0}));
    zugewiesen = *quelle;
    quelle->setze(9, 1);
    delete quelle;
    EXPECT_EQ(werte(kopie), (std::vector<int>{0, 2, -1}));
    EXPECT_EQ(werte(zugewiesen), (std::vector<int>{0, 2, -1}));

    folge& selbst = zugewiesen;
    zugewiesen = selbst;
    EXPECT_EQ(werte(zugewiesen), (std::vector<int>{0, 2, -1}));

    zugewiesen = folge(0, nullptr);
    EXPECT_EQ(zugewiesen.get_laenge(), 0);
}

TEST(Knoten, TiefeKopieUndSelbstzuweisung)
{
    std::vector<int> feld{3, 1};
    knoten* quelle = new knoten(-2, 2, feld.data());
    feld[0] = 7;
    const knoten kopie(*quelle);
    knoten zugewiesen;
    EXPECT_EQ(zugewiesen.get_anzahl_adjazenzen(), 0);
    zugewiesen = *quelle;
    delete quelle;
    for (const knoten* k : std::vector<const knoten*>{&kopie, &zugewiesen}) {
        EXPECT_EQ(k->get_wert(), -2);
        ASSERT_EQ(k->get_anzahl_adjazenzen(), 2);
        EXPECT_EQ(k->get_adjazenz_nummer(0), 3);
        EXPECT_EQ(k->get_adjazenz_nummer(1), 1);
    }
    knoten& selbst = zugewiesen;
    zugewiesen = selbst;
    EXPECT_EQ(zugewiesen.get_adjazenz_nummer(1), 1);
    zugewiesen = knoten();
    EXPECT_EQ(zugewiesen.get_wert(), 0);
    EXPECT_EQ(zugewiesen.get_anzahl_adjazenzen(), 0);
}

TEST(Graph, EinfuegenKopiertUndErsetzt)
{
    graph g(2);
    knoten_setzen(g, 1, 4, {0, 1});
    knoten_setzen(g, 1, -3, {0});
    EXPECT_EQ(g.get_knoten(1).get_wert(), -3);
    EXPECT_EQ(g.get_knoten(1).get_anzahl_adjazenzen(), 1);
    EXPECT_EQ(g.get_knoten(0).get_wert(), 0);
    EXPECT_EQ(g.get_knoten(0).get_anzahl_adjazenzen(), 0);
}

TEST(Spaziergang, StartknotenOhneNachfolger)
{
    graph g(1);
    knoten_setzen(g, 0, 3, {});
    EXPECT_EQ(werte(g.zufallsfolge(16)), (std::vector<int>{0, 3}));
}

TEST(Spaziergang, SchleifeMitSchrittNullBleibtAufNull)
{
    graph g(1);
    knoten_setzen(g, 0, 0, {0});
    EXPECT_EQ(werte(g.zufallsfolge(16)), std::vector<int>(16, 0));
}

TEST(Spaziergang, LaengeEinsUndGrenzfaelle)
{
    graph g(1);
    knoten_setzen(g, 0, 5, {0});
    EXPECT_EQ(werte(g.zufallsfolge(1)), (std::vector<int>{0}));
    EXPECT_EQ(g.zufallsfolge(0).get_laenge(), 0);
    const graph leer(0);
    EXPECT_EQ(werte(leer.zufallsfolge(16)), (std::vector<int>{0}));
}

// Nur die Wahl des Startknotens zieht eine Zufallszahl, wenn jeder Knoten genau einen Nachfolger hat.
TEST(Spaziergang, EinzigeNachfolgerOhneZufallszahl)
{
    graph g(3);
    knoten_setzen(g, 0, 1, {1});
    knoten_setzen(g, 1, 2, {2});
    knoten_setzen(g, 2, -3, {0});
    const std::vector<int> je_start[] = {
        {0, 1, 3, 0, 1, 3, 0}, {0, 2, -1, 0, 2, -1, 0}, {0, -3, -2, 0, -3, -2, 0}};
    const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 7);
    EXPECT_EQ(lauf.melodie, je_start[lauf.zufallszahlen[0] % 3]);
    EXPECT_EQ(lauf.naechste_nach_dem_lauf, lauf.zufallszahlen[1]);
}

TEST(Spaziergang, FuenfterKnotenOhneNachfolgerErgibtSechsWerte)
{
    graph g(5);
    for (int k = 0; k < 4; ++k)
        knoten_setzen(g, k, k + 1, {k + 1});
    knoten_setzen(g, 4, -1, {});
    const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 16);
    const std::vector<int> je_start[] = {
        {0, 1, 3, 6, 10, 9}, {0, 2, 5, 9, 8}, {0, 3, 7, 6}, {0, 4, 3}, {0, -1}};
    EXPECT_EQ(lauf.melodie, je_start[lauf.zufallszahlen[0] % 5]);
}

// Ein Knoten ohne Datensatz bleibt leer: Schritt 0, keine Nachfolger; der Weg endet dort.
TEST(Spaziergang, UebersprungeneKnotennummerBeendetDenWeg)
{
    graph g(2);
    knoten_setzen(g, 0, 2, {1});
    const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 16);
    const std::vector<int> je_start[] = {{0, 2, 2}, {0, 0}};
    EXPECT_EQ(lauf.melodie, je_start[lauf.zufallszahlen[0] % 2]);
}

// Verzweigungen ziehen je eine Zufallszahl modulo der Nachfolgerzahl, in der Reihenfolge des Weges.
TEST(Spaziergang, VerzweigungenFolgenDemGenerator)
{
    graph g(3);
    knoten_setzen(g, 0, 1, {1, 2});
    knoten_setzen(g, 1, -1, {0, 2});
    knoten_setzen(g, 2, 3, {});
    const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 4);
    const int schritte[] = {1, -1, 3};
    std::vector<int> erwartet{0};
    int k = lauf.zufallszahlen[0] % 3;
    for (int zug = 1; erwartet.size() < 4; ++zug) {
        erwartet.push_back(erwartet.back() + schritte[k]);
        if (k == 2)
            break;
        k = g.get_knoten(k).get_adjazenz_nummer(lauf.zufallszahlen[zug] % 2);
    }
    EXPECT_EQ(lauf.melodie, erwartet);
}

TEST(Spaziergang, ZweiLaeufeInDerselbenSekundeGleichenSich)
{
    graph g(4);
    for (int k = 0; k < 4; ++k)
        knoten_setzen(g, k, k - 2, {0, 1, 2, 3});
    for (;;) {
        const std::time_t vorher = std::time(nullptr);
        const std::vector<int> erster = werte(g.zufallsfolge(16));
        const std::vector<int> zweiter = werte(g.zufallsfolge(16));
        if (std::time(nullptr) == vorher) {
            EXPECT_EQ(erster, zweiter);
            return;
        }
    }
}

}  // namespace
