// Tests of the sequence: deep copies and the middle position.
#include "folge.h"

#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

using namespace kanonsatz;

namespace {

folge folge_aus(const std::vector<int>& zahlen)
{
    return folge(static_cast<int>(zahlen.size()), zahlen.data());
}

// Half of lowest plus highest value by integer division: {0, 3, -4} gives -1 / 2 = 0, where
// rounding down would give -1. An empty sequence gives 0.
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

// Copies keep their values when the original is overwritten and then deleted.
TEST(Folge, TiefeKopieUndSelbstzuweisung)
{
    folge* quelle = new folge(folge_aus({0, 2, -1}));
    const folge kopie(*quelle);
    // Without a source array the sequence has the given length and holds zeros.
    folge zugewiesen(2, nullptr);
    EXPECT_EQ(werte(zugewiesen), (std::vector<int>{0, 0}));
    // The target has two values and the source three, so the assignment must take over the length
    // too.
    zugewiesen = *quelle;
    *quelle = folge_aus({9, 9, 9});
    delete quelle;
    EXPECT_EQ(werte(kopie), (std::vector<int>{0, 2, -1}));
    EXPECT_EQ(werte(zugewiesen), (std::vector<int>{0, 2, -1}));

    folge& selbst = zugewiesen;
    // Source and target are one object here; values released before being copied would be lost.
    zugewiesen = selbst;
    EXPECT_EQ(werte(zugewiesen), (std::vector<int>{0, 2, -1}));

    zugewiesen = folge(0, nullptr);
    EXPECT_EQ(zugewiesen.get_laenge(), 0);
}

} // namespace
