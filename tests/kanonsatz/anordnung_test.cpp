// Tests of the arrangement value: order and names of the staves, centring, rests, clefs by
// position and by notes, instruments, title and tempo.
#include "anordnung.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

using namespace kanonsatz;

namespace {

const auto V = notenschluessel::violinschluessel;
const auto B = notenschluessel::bassschluessel;

// The three-voice example: sorted (2, 4), (0, 0), (4, -7), centred by -1.
TEST(Anordnung, BeispielDreistimmig)
{
    const anordnung satz = anordnen({{0, 0}, {2, 4}, {4, -7}}, {0, 2, 1, -1});
    EXPECT_EQ(satz.titel(), "Kanon");
    EXPECT_EQ(satz.tempo(), 69);
    EXPECT_EQ(satz.takte(), 8);
    const struct {
        int stimme;
        const char* name;
        notenschluessel schluessel;
        int vorher;
        std::vector<int> toene;
        int nachher;
    } erwartet[] = {
        {2, "Stimme 2", V, 2, {5, 7, 6, 4}, 2},
        {1, "Stimme 1", V, 0, {1, 3, 2, 0}, 4},
        {3, "Stimme 3", B, 4, {-6, -4, -5, -7}, 0},
    };
    ASSERT_EQ(satz.notensysteme().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const anordnung::notensystem& system = satz.notensysteme()[i];
        EXPECT_EQ(system.stimme, erwartet[i].stimme);
        EXPECT_EQ(system.name, erwartet[i].name);
        EXPECT_EQ(system.schluessel, erwartet[i].schluessel);
        EXPECT_EQ(system.pausen_vorher, erwartet[i].vorher);
        EXPECT_EQ(system.toene, erwartet[i].toene);
        EXPECT_EQ(system.pausen_nachher, erwartet[i].nachher);
        EXPECT_EQ(system.instrument, "string ensemble 1");
    }
}

// The voices of the staves from the top, as (rhythmic, intervallic) distances.
paare von_oben(const paare& stimmen)
{
    const anordnung satz = anordnen(stimmen, {0});
    paare staves;
    for (const anordnung::notensystem& system : satz.notensysteme())
        staves.push_back(stimmen[static_cast<std::size_t>(system.stimme - 1)]);
    return staves;
}

// Highest voice first, of equal positions the one entering earlier; voices that tie keep
// the file's order.
TEST(Anordnung, NotensystemeVonDerHoechstenStimmeAn)
{
    const struct {
        paare stimmen;
        paare von_oben;
    } faelle[] = {
        {{{0, 0}}, {{0, 0}}},
        {{{0, 0}, {2, 4}, {4, -7}}, {{2, 4}, {0, 0}, {4, -7}}},
        {{{0, 0}, {3, 0}, {1, 0}}, {{0, 0}, {1, 0}, {3, 0}}},
        {{{0, 0}, {1, -7}}, {{0, 0}, {1, -7}}},
        {{{0, 0}, {1, 7}}, {{1, 7}, {0, 0}}},
        {{{0, 0}, {1, -1}}, {{0, 0}, {1, -1}}},
        {{{0, 0}, {9, -5}}, {{0, 0}, {9, -5}}},
        {{{0, 0}, {1, 2}, {2, -3}, {3, 2}, {4, 9}}, {{4, 9}, {1, 2}, {3, 2}, {0, 0}, {2, -3}}},
        {{{0, 0}, {2, 2}, {2, 2}}, {{2, 2}, {2, 2}, {0, 0}}},
        {{{-3, 0}}, {{-3, 0}}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.stimmen));
        EXPECT_EQ(von_oben(fall.stimmen), fall.von_oben);
    }
}

// Against the standard library's sort on random schemas with a fixed seed.
TEST(Anordnung, ReihenfolgeWieStandardsortierung)
{
    std::srand(4711);
    for (int durchlauf = 0; durchlauf < 300; ++durchlauf) {
        paare stimmen(static_cast<std::size_t>(1 + std::rand() % 5));
        for (auto& paar : stimmen)
            paar = {std::rand() % 4, std::rand() % 5 - 2};
        const paare staves = von_oben(stimmen);
        std::stable_sort(stimmen.begin(), stimmen.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        ASSERT_EQ(staves, stimmen);
    }
}

// Voices equal in position keep the file's order among themselves, the earlier entry first;
// names follow the file, whatever the staves' order.
TEST(Anordnung, ReihenfolgeUndNamenGleicherLagen)
{
    const anordnung satz = anordnen({{0, 0}, {3, 2}, {1, 2}, {1, 2}, {2, -3}}, {0});
    std::vector<int> stimmen;
    for (const anordnung::notensystem& system : satz.notensysteme())
        stimmen.push_back(system.stimme);
    EXPECT_EQ(stimmen, (std::vector<int>{3, 4, 2, 1, 5}));
    EXPECT_EQ(satz.notensysteme()[4].name, "Stimme 5");
}

// By position the sign of the voice against the schema's middle decides; by notes the bass
// clef needs more than half of the notes below middle c.
TEST(Anordnung, SchluesselNachLageUndNachNoten)
{
    const struct {
        paare stimmen;
        std::vector<int> melodie;
        std::vector<int> toene_oben; // notes of the top staff, to see what was counted
        std::vector<notenschluessel> nach_lage_der_stimme;
        std::vector<notenschluessel> nach_noten;
    } faelle[] = {
        // Three of five notes below c': the leader alone gets the bass clef by its notes.
        {{{0, 0}}, {0, -1, -2, -3, 4}, {0, -1, -2, -3, 4}, {V}, {B}},
        // Exactly half below is not more than half.
        {{{0, 0}}, {0, -1}, {0, -1}, {V}, {V}},
        {{{0, 0}}, {0, -1, -2, -3}, {1, 0, -1, -2}, {V}, {V}},
        // The lower voice lies below the middle, but only half of its notes below c'.
        {{{0, 0}, {0, -1}}, {0, 1, 2, 3}, {-1, 0, 1, 2}, {V, B}, {V, V}},
        // Every note of the lower staff below c', every note of the upper above.
        {{{0, 0}, {1, -7}}, {0, -1, -3, -2}, {4, 3, 1, 2}, {V, B}, {V, B}},
        // A single note of each voice: the upper at c' exactly, the lower below it.
        {{{0, 0}, {1, -1}}, {0}, {0}, {V, B}, {V, B}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.melodie));
        partiturvorgaben nach_noten;
        nach_noten.schluessel_nach_lage = true;
        const anordnung ohne = anordnen(fall.stimmen, fall.melodie);
        const anordnung mit = anordnen(fall.stimmen, fall.melodie, nach_noten);
        EXPECT_EQ(ohne.notensysteme()[0].toene, fall.toene_oben);
        ASSERT_EQ(mit.notensysteme().size(), fall.nach_noten.size());
        for (std::size_t i = 0; i < fall.nach_noten.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ohne.notensysteme()[i].schluessel, fall.nach_lage_der_stimme[i]);
            EXPECT_EQ(mit.notensysteme()[i].schluessel, fall.nach_noten[i]);
            EXPECT_EQ(mit.notensysteme()[i].toene, ohne.notensysteme()[i].toene);
        }
    }
}

// One name sounds on every staff; several go to the staves from the top, not in file order.
TEST(Anordnung, InstrumenteTitelUndTempo)
{
    partiturvorgaben vorgaben;
    vorgaben.titel = "Kanon\tfuer\ndrei \"Stimmen\" & {Klammern} \\ \xc3\xbc\x7f";
    vorgaben.tempo = 120;
    vorgaben.instrumente = {"flute", "cello", "acoustic grand"};
    const anordnung satz = anordnen({{0, 0}, {2, 4}, {4, -7}}, {0, 2, 1, -1}, vorgaben);
    EXPECT_EQ(satz.titel(), "Kanon fuer drei \"Stimmen\" & {Klammern} \\ \xc3\xbc ");
    EXPECT_EQ(satz.tempo(), 120);
    ASSERT_EQ(satz.notensysteme().size(), 3u);
    EXPECT_EQ(satz.notensysteme()[0].instrument, "flute"); // voice 2, the highest
    EXPECT_EQ(satz.notensysteme()[1].instrument, "cello");
    EXPECT_EQ(satz.notensysteme()[2].instrument, "acoustic grand");

    vorgaben.instrumente = {"oboe"};
    const anordnung zweistimmig = anordnen({{0, 0}, {2, 4}}, {0, 1}, vorgaben);
    ASSERT_EQ(zweistimmig.notensysteme().size(), 2u);
    for (const anordnung::notensystem& system : zweistimmig.notensysteme())
        EXPECT_EQ(system.instrument, "oboe");
}

TEST(Anordnung, InstrumentenzahlPasst)
{
    const struct {
        std::size_t instrumente;
        int stimmen;
        bool passt;
    } faelle[] = {{0, 3, true}, {1, 3, true},  {3, 3, true}, {2, 3, false}, {4, 3, false},
                  {1, 1, true}, {2, 1, false}, {5, 5, true}, {6, 5, false}};
    for (const auto& fall : faelle)
        EXPECT_EQ(instrumente_passen(fall.instrumente, fall.stimmen), fall.passt)
            << fall.instrumente << " " << fall.stimmen;
}

// Without voices there is no staff, and the bars are those of the melody.
TEST(Anordnung, OhneStimmen)
{
    const anordnung satz = anordnen({}, {0, 1, 2});
    EXPECT_TRUE(satz.notensysteme().empty());
    EXPECT_EQ(satz.takte(), 3);
}

// With a Grundton the leader's first note has its pitch class, in the octave nearest to the
// centring: the whole canon moves by at most three steps from where it is centred, every voice
// alike, and a Grundton the centring already gives moves nothing.
TEST(Anordnung, GrundtonInDerNaechstenLage)
{
    const struct {
        paare stimmen;
        std::vector<int> melodie;
    } faelle[] = {
        {{{0, 0}, {2, 4}, {4, -7}}, {0, 2, 1, -1}},
        {{{0, 0}, {1, 2}}, {0, 5, 9, 12, 8}},
        {{{0, 0}, {3, -9}, {1, 11}}, {0, -3, -6, -10}},
        {{{0, 0}}, {0}},
    };
    for (const auto& fall : faelle) {
        const anordnung zentriert = anordnen(fall.stimmen, fall.melodie);
        const auto erster_ton_der_fuehrung = [](const anordnung& satz) {
            for (const anordnung::notensystem& system : satz.notensysteme())
                if (system.stimme == 1)
                    return system.toene[0];
            return 0;
        };
        const int vorher = erster_ton_der_fuehrung(zentriert);
        for (int grundton = 0; grundton < 7; ++grundton) {
            SCOPED_TRACE(std::to_string(fall.melodie.size()) + " Noten, Grundton " + std::to_string(grundton));
            const anordnung satz = anordnen(fall.stimmen, fall.melodie, {}, grundton);
            const int erster = erster_ton_der_fuehrung(satz);
            EXPECT_EQ(((erster % 7) + 7) % 7, grundton);
            const int verschoben = erster - vorher;
            EXPECT_LE(std::abs(verschoben), 3);
            if (((vorher % 7) + 7) % 7 == grundton) {
                EXPECT_EQ(verschoben, 0);
            }
            ASSERT_EQ(satz.notensysteme().size(), zentriert.notensysteme().size());
            for (std::size_t s = 0; s < satz.notensysteme().size(); ++s) {
                std::vector<int> erwartet = zentriert.notensysteme()[s].toene;
                for (int& ton : erwartet)
                    ton += verschoben;
                EXPECT_EQ(satz.notensysteme()[s].toene, erwartet);
                EXPECT_EQ(satz.notensysteme()[s].stimme, zentriert.notensysteme()[s].stimme);
            }
        }
    }
}

} // namespace
