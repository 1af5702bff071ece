// Tests of the graph: inserting nodes and the random walk, whose melodies for fixed seeds are
// pinned as the composer has always drawn them.
#include "graph.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

using namespace kanonsatz;

namespace {

void knoten_setzen(graph& g, int nummer, int schritt, const std::vector<int>& nachfolger)
{
    g.einfuegen(nummer, knoten(schritt, static_cast<int>(nachfolger.size()), nachfolger.data()));
}

std::vector<int> spaziergang(const graph& g, int laenge, std::uint32_t startwert)
{
    zufall quelle(startwert);
    return werte(g.zufallsfolge(laenge, quelle));
}

// A seed and the melody its walk gives.
struct gezogen {
    std::uint32_t startwert;
    std::vector<int> melodie;
};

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

// Only the choice of the start node draws a number when every node has exactly one successor:
// after the walk the source gives its seed's second number.
TEST(Spaziergang, EinzigeNachfolgerOhneZufallszahl)
{
    graph g(3);
    knoten_setzen(g, 0, 1, {1});
    knoten_setzen(g, 1, 2, {2});
    knoten_setzen(g, 2, -3, {0});
    const std::vector<int> ab_0 = {0, 1, 3, 0, 1, 3, 0};
    const std::vector<int> ab_1 = {0, 2, -1, 0, 2, -1, 0};
    const gezogen faelle[] = {{0, ab_1}, {1, ab_1}, {2, ab_0}, {3, ab_0},    {4, ab_1},
                              {5, ab_1}, {6, ab_0}, {7, ab_0}, {4711, ab_0}, {4294967295u, ab_0}};
    for (const gezogen& fall : faelle) {
        SCOPED_TRACE(fall.startwert);
        zufall quelle(fall.startwert);
        EXPECT_EQ(werte(g.zufallsfolge(7, quelle)), fall.melodie);
        const int nach_dem_lauf = quelle.zufallszahl();
        zufall ohne_lauf(fall.startwert);
        ohne_lauf.zufallszahl();
        EXPECT_EQ(nach_dem_lauf, ohne_lauf.zufallszahl());
    }
}

TEST(Spaziergang, FuenfterKnotenOhneNachfolgerErgibtSechsWerte)
{
    graph g(5);
    for (int k = 0; k < 4; ++k)
        knoten_setzen(g, k, k + 1, {k + 1});
    knoten_setzen(g, 4, -1, {});
    const std::vector<int> ab_0 = {0, 1, 3, 6, 10, 9};
    const std::vector<int> ab_1 = {0, 2, 5, 9, 8};
    const std::vector<int> ab_2 = {0, 3, 7, 6};
    const std::vector<int> ab_3 = {0, 4, 3};
    const gezogen faelle[] = {{0, ab_3}, {1, ab_3}, {2, ab_0}, {3, ab_1},    {4, ab_1},
                              {5, ab_0}, {6, ab_1}, {7, ab_2}, {4711, ab_1}, {4294967295u, ab_2}};
    for (const gezogen& fall : faelle) {
        SCOPED_TRACE(fall.startwert);
        EXPECT_EQ(spaziergang(g, 16, fall.startwert), fall.melodie);
    }
}

// A node without a record stays blank: step 0, no successors; the walk ends there.
TEST(Spaziergang, UebersprungeneKnotennummerBeendetDenWeg)
{
    graph g(2);
    knoten_setzen(g, 0, 2, {1});
    const std::vector<int> ab_0 = {0, 2, 2};
    const std::vector<int> ab_1 = {0, 0};
    const gezogen faelle[] = {{0, ab_1}, {1, ab_1}, {2, ab_0}, {3, ab_0},    {4, ab_1},
                              {5, ab_1}, {6, ab_1}, {7, ab_1}, {4711, ab_1}, {4294967295u, ab_1}};
    for (const gezogen& fall : faelle) {
        SCOPED_TRACE(fall.startwert);
        EXPECT_EQ(spaziergang(g, 16, fall.startwert), fall.melodie);
    }
}

// Each branch draws one number modulo its successor count, in the order of the walk. Seed 0
// draws 1804289383, 846930886, 1681692777: start node 1 (-1), its successor 0 (+1), then
// node 0's successor 2 (+3), which ends the walk.
TEST(Spaziergang, VerzweigungenFolgenDemGenerator)
{
    graph g(3);
    knoten_setzen(g, 0, 1, {1, 2});
    knoten_setzen(g, 1, -1, {0, 2});
    knoten_setzen(g, 2, 3, {});
    const gezogen faelle[] = {
        {0, {0, -1, 0, 3}}, {1, {0, -1, 0, 3}}, {2, {0, 1, 4}}, {3, {0, 1, 4}},    {4, {0, -1, 2}},
        {5, {0, -1, 2}},    {6, {0, 1, 4}},     {7, {0, 1, 4}}, {4711, {0, 1, 4}}, {4294967295u, {0, 1, 0, 1}},
    };
    for (const gezogen& fall : faelle) {
        SCOPED_TRACE(fall.startwert);
        EXPECT_EQ(spaziergang(g, 4, fall.startwert), fall.melodie);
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

} // namespace
