// Tests of the graph's node: deep copies of its successor numbers.
#include "knoten.h"

#include <vector>

#include <gtest/gtest.h>

using namespace kanonsatz;

namespace {

// Checks that a node owns its successor numbers: copies are compared only after the caller's array
// has changed and the source node is deleted.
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
    // An assignment that freed the old array before copying would lose the node's own numbers
    // here.
    knoten& selbst = zugewiesen;
    zugewiesen = selbst;
    EXPECT_EQ(zugewiesen.get_adjazenz_nummer(1), 1);
    zugewiesen = knoten();
    EXPECT_EQ(zugewiesen.get_wert(), 0);
    EXPECT_EQ(zugewiesen.get_anzahl_adjazenzen(), 0);
}

} // namespace
