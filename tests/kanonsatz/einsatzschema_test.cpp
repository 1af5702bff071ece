// Tests of the entry schema: sorting, largest distance and middle.
#include "einsatzschema.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

using namespace kanonsatz;

namespace {

paare inhalt(const einsatzschema& schema)
{
    paare stimmen;
    for (int i = 0; i < schema.get_anzahl_stimmen(); ++i)
        stimmen.emplace_back(schema.get_stimme_rhythmischer_abstand(i), schema.get_stimme_intervallischer_abstand(i));
    return stimmen;
}

struct schemafall {
    paare stimmen;
    paare sortiert;
    int max_abstand;
    int mitte;
};

TEST(Einsatzschema, SortierenGroessterAbstandUndMitte)
{
    const schemafall faelle[] = {
        {{{0, 0}}, {{0, 0}}, 0, 0},
        {{{0, 0}, {2, 4}, {4, -7}}, {{2, 4}, {0, 0}, {4, -7}}, 4, -1},
        {{{0, 0}, {3, 0}, {1, 0}}, {{0, 0}, {1, 0}, {3, 0}}, 3, 0},
        {{{0, 0}, {1, -7}}, {{0, 0}, {1, -7}}, 1, -3},
        {{{0, 0}, {1, 7}}, {{1, 7}, {0, 0}}, 1, 3},
        {{{0, 0}, {1, -1}}, {{0, 0}, {1, -1}}, 1, 0},
        {{{0, 0}, {9, -5}}, {{0, 0}, {9, -5}}, 9, -2},
        {{{0, 0}, {1, 2}, {2, -3}, {3, 2}, {4, 9}}, {{4, 9}, {1, 2}, {3, 2}, {0, 0}, {2, -3}}, 4, 3},
        {{{0, 0}, {2, 2}, {2, 2}}, {{2, 2}, {2, 2}, {0, 0}}, 2, 1},
        {{{-3, 0}}, {{-3, 0}}, 0, 0},
    };
    for (const schemafall& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.stimmen));
        einsatzschema schema(static_cast<int>(fall.stimmen.size()));
        fuellen(schema, fall.stimmen);
        EXPECT_EQ(schema.get_mitte(), fall.mitte);
        schema.sortieren();
        EXPECT_EQ(inhalt(schema), fall.sortiert);
        EXPECT_EQ(schema.get_max_abstand(), fall.max_abstand);
        EXPECT_EQ(schema.get_mitte(), fall.mitte);
    }
}

// Against the standard library's sort on random schemas with a fixed seed.
TEST(Einsatzschema, SortierenWieStandardsortierung)
{
    std::srand(4711);
    for (int durchlauf = 0; durchlauf < 300; ++durchlauf) {
        paare stimmen(static_cast<std::size_t>(1 + std::rand() % 5));
        for (auto& paar : stimmen)
            paar = {std::rand() % 4, std::rand() % 5 - 2};
        einsatzschema schema(static_cast<int>(stimmen.size()));
        fuellen(schema, stimmen);
        schema.sortieren();
        std::sort(stimmen.begin(), stimmen.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        ASSERT_EQ(inhalt(schema), stimmen);
    }
}

TEST(Einsatzschema, LeererPlatzUndLeeresSchema)
{
    einsatzschema schema(3);
    schema.einfuegen(0, stimme(2, 5));
    EXPECT_EQ(inhalt(schema), (paare{{2, 5}, {0, 0}, {0, 0}}));
    schema.einfuegen(0, stimme(1, -4));
    EXPECT_EQ(inhalt(schema), (paare{{1, -4}, {0, 0}, {0, 0}}));

    einsatzschema leer(0);
    leer.sortieren();
    EXPECT_EQ(leer.get_max_abstand(), 0);
    EXPECT_EQ(leer.get_mitte(), 0);
}

TEST(Stimme, RangfolgeDerNotensysteme)
{
    EXPECT_TRUE(stimme(0, -1) < stimme(0, 0));
    EXPECT_FALSE(stimme(0, 0) < stimme(0, -1));
    EXPECT_TRUE(stimme(3, 0) < stimme(1, 0));
    EXPECT_FALSE(stimme(1, 0) < stimme(3, 0));
    EXPECT_FALSE(stimme(2, 2) < stimme(2, 2));
}

} // namespace
