// Tests of the entry schema: its slots, largest distance and middle.
#include "einsatzschema.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

using namespace kanonsatz;

namespace {

// Reads the slots back in index order as (rhythmic, intervallic) pairs, unfilled ones included, so
// one comparison checks slot count and positions together.
paare inhalt(const einsatzschema& schema)
{
    paare stimmen;
    for (int i = 0; i < schema.get_anzahl_stimmen(); ++i)
        stimmen.emplace_back(schema.get_stimme_rhythmischer_abstand(i), schema.get_stimme_intervallischer_abstand(i));
    return stimmen;
}

// Largest rhythmic distance and the middle of the intervallic ones, whatever the voices' order.
TEST(Einsatzschema, GroessterAbstandUndMitte)
{
    const struct {
        paare stimmen;
        // A lone voice at -3 gives 0, not -3.
        int max_abstand;
        // Half the sum of the lowest and highest interval, cut toward zero: 4 and -7 give -3 / 2 =
        // -1, not -2. Intervals in between do not count: 0, 2, -3, 2, 9 give (-3 + 9) / 2 = 3.
        int mitte;
    } faelle[] = {
        {{{0, 0}}, 0, 0},
        {{{0, 0}, {2, 4}, {4, -7}}, 4, -1},
        {{{0, 0}, {3, 0}, {1, 0}}, 3, 0},
        {{{0, 0}, {1, -7}}, 1, -3},
        {{{0, 0}, {1, 7}}, 1, 3},
        {{{0, 0}, {1, -1}}, 1, 0},
        {{{0, 0}, {9, -5}}, 9, -2},
        {{{0, 0}, {1, 2}, {2, -3}, {3, 2}, {4, 9}}, 4, 3},
        {{{0, 0}, {2, 2}, {2, 2}}, 2, 1},
        {{{-3, 0}}, 0, 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.stimmen));
        einsatzschema schema(static_cast<int>(fall.stimmen.size()));
        fuellen(schema, fall.stimmen);
        EXPECT_EQ(schema.get_max_abstand(), fall.max_abstand);
        EXPECT_EQ(schema.get_mitte(), fall.mitte);
    }
}

TEST(Einsatzschema, LeererPlatzUndLeeresSchema)
{
    einsatzschema schema(3);
    schema.einfuegen(0, stimme(2, 5));
    EXPECT_EQ(inhalt(schema), (paare{{2, 5}, {0, 0}, {0, 0}}));
    // Filling a slot again replaces its voice and leaves the others at (0, 0).
    schema.einfuegen(0, stimme(1, -4));
    EXPECT_EQ(inhalt(schema), (paare{{1, -4}, {0, 0}, {0, 0}}));

    const einsatzschema leer(0);
    EXPECT_EQ(leer.get_max_abstand(), 0);
    EXPECT_EQ(leer.get_mitte(), 0);
}

// At equal rhythmic distance the lower interval ranks first, at equal interval the later entry. A
// voice does not precede itself, as a strict ordering requires.
TEST(Stimme, RangfolgeDerNotensysteme)
{
    EXPECT_TRUE(stimme(0, -1) < stimme(0, 0));
    EXPECT_FALSE(stimme(0, 0) < stimme(0, -1));
    EXPECT_TRUE(stimme(3, 0) < stimme(1, 0));
    EXPECT_FALSE(stimme(1, 0) < stimme(3, 0));
    EXPECT_FALSE(stimme(2, 2) < stimme(2, 2));
}

} // namespace
