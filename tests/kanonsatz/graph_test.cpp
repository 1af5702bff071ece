// Tests of sequence, node and graph: deep copies, middle position and the random walk.
#include "graph.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace kanonsatz;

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

// A walk whose random numbers are predicted: the generator is seeded as zufall seeds it, and
// its first draws are noted before the walk draws them again.
struct vorhergesagter_lauf {
    std::vector<int> melodie;
    std::vector<int> zufallszahlen; // the generator's first numbers for this seed
    int naechste_nach_dem_lauf;     // the number the source gives after the walk
};

// Seeds whose first draws reach every start node of the small graphs below.
const std::uint32_t startwerte[] = {0, 1, 2, 3, 4, 5, 6, 7, 4711, 4294967295u};

vorhergesagter_lauf vorhersagbar_laufen(const graph& g, int laenge, std::uint32_t startwert)
{
    vorhergesagter_lauf lauf;
    std::srand(startwert);
    for (int i = 0; i < 4; ++i)
        lauf.zufallszahlen.push_back(std::rand());
    zufall quelle(startwert);
    lauf.melodie = werte(g.zufallsfolge(laenge, quelle));
    lauf.naechste_nach_dem_lauf = quelle.zufallszahl();
    return lauf;
}

std::vector<int> spaziergang(const graph& g, int laenge, std::uint32_t startwert)
{
    zufall quelle(startwert);
    return werte(g.zufallsfolge(laenge, quelle));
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
    EXPECT_EQ(spaziergang(g, 16, 1), (std::vector<int>{0, 3}));
}

TEST(Spaziergang, SchleifeMitSchrittNullBleibtAufNull)
{
    graph g(1);
    knoten_setzen(g, 0, 0, {0});
    EXPECT_EQ(spaziergang(g, 16, 1), std::vector<int>(16, 0));
}

TEST(Spaziergang, LaengeEinsUndGrenzfaelle)
{
    graph g(1);
    knoten_setzen(g, 0, 5, {0});
    EXPECT_EQ(spaziergang(g, 1, 1), (std::vector<int>{0}));
    EXPECT_EQ(spaziergang(g, 0, 1).size(), 0u);
    const graph leer(0);
    EXPECT_EQ(spaziergang(leer, 16, 1), (std::vector<int>{0}));
}

// Only the choice of the start node draws a number when every node has exactly one successor.
TEST(Spaziergang, EinzigeNachfolgerOhneZufallszahl)
{
    graph g(3);
    knoten_setzen(g, 0, 1, {1});
    knoten_setzen(g, 1, 2, {2});
    knoten_setzen(g, 2, -3, {0});
    const std::vector<int> je_start[] = {{0, 1, 3, 0, 1, 3, 0}, {0, 2, -1, 0, 2, -1, 0}, {0, -3, -2, 0, -3, -2, 0}};
    for (std::uint32_t startwert : startwerte) {
        SCOPED_TRACE(startwert);
        const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 7, startwert);
        EXPECT_EQ(lauf.melodie, je_start[lauf.zufallszahlen[0] % 3]);
        EXPECT_EQ(lauf.naechste_nach_dem_lauf, lauf.zufallszahlen[1]);
    }
}

TEST(Spaziergang, FuenfterKnotenOhneNachfolgerErgibtSechsWerte)
{
    graph g(5);
    for (int k = 0; k < 4; ++k)
        knoten_setzen(g, k, k + 1, {k + 1});
    knoten_setzen(g, 4, -1, {});
    for (std::uint32_t startwert : startwerte) {
        SCOPED_TRACE(startwert);
        const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 16, startwert);
        const std::vector<int> je_start[] = {{0, 1, 3, 6, 10, 9}, {0, 2, 5, 9, 8}, {0, 3, 7, 6}, {0, 4, 3}, {0, -1}};
        EXPECT_EQ(lauf.melodie, je_start[lauf.zufallszahlen[0] % 5]);
    }
}

// A node without a record stays blank: step 0, no successors; the walk ends there.
TEST(Spaziergang, UebersprungeneKnotennummerBeendetDenWeg)
{
    graph g(2);
    knoten_setzen(g, 0, 2, {1});
    for (std::uint32_t startwert : startwerte) {
        SCOPED_TRACE(startwert);
        const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 16, startwert);
        const std::vector<int> je_start[] = {{0, 2, 2}, {0, 0}};
        EXPECT_EQ(lauf.melodie, je_start[lauf.zufallszahlen[0] % 2]);
    }
}

// Each branch draws one number modulo its successor count, in the order of the walk.
TEST(Spaziergang, VerzweigungenFolgenDemGenerator)
{
    graph g(3);
    knoten_setzen(g, 0, 1, {1, 2});
    knoten_setzen(g, 1, -1, {0, 2});
    knoten_setzen(g, 2, 3, {});
    for (std::uint32_t startwert : startwerte) {
        SCOPED_TRACE(startwert);
        const vorhergesagter_lauf lauf = vorhersagbar_laufen(g, 4, startwert);
        const int schritte[] = {1, -1, 3};
        std::vector<int> erwartet{0};
        int k = lauf.zufallszahlen[0] % 3;
        for (std::size_t zug = 1; erwartet.size() < 4; ++zug) {
            erwartet.push_back(erwartet.back() + schritte[k]);
            if (k == 2)
                break;
            k = g.get_knoten(k).get_adjazenz_nummer(lauf.zufallszahlen[zug] % 2);
        }
        EXPECT_EQ(lauf.melodie, erwartet);
    }
}

// The same seed gives the same walk, also after other draws; on a graph full of choices the
// seeds 0 to 9 do not all give one walk.
TEST(Spaziergang, StartwertBestimmtDenWeg)
{
    graph g(4);
    for (int k = 0; k < 4; ++k)
        knoten_setzen(g, k, k - 2, {0, 1, 2, 3});
    std::set<std::vector<int>> verschiedene;
    for (std::uint32_t startwert : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 4294967295u}) {
        SCOPED_TRACE(startwert);
        const std::vector<int> erster = spaziergang(g, 16, startwert);
        std::rand();
        EXPECT_EQ(spaziergang(g, 16, startwert), erster);
        verschiedene.insert(erster);
    }
    EXPECT_GT(verschiedene.size(), 5u);
}

// A run without a given seed takes the calendar second, as the composer always has.
TEST(Zufall, StartwertDerUhrIstDieSekunde)
{
    for (;;) {
        const std::time_t vorher = std::time(nullptr);
        const std::uint32_t startwert = zufall::startwert_der_uhr();
        if (std::time(nullptr) == vorher) {
            EXPECT_EQ(startwert, static_cast<std::uint32_t>(vorher));
            return;
        }
    }
}

} // namespace
