// The voice-leading rules on the cases that decide them, and placing notes into the matrix.
#include "einstellungen.h"
#include "regeln.h"
#include "umgebung.h"

#include <vector>

using namespace kanongraph;

namespace {

constexpr int K = KEIN_TON;

struct klangfall {
    std::vector<int> klang;
    int erwartet;
};

TEST(Regeln, PitchClassIstDerBodenrestModuloSieben)
{
    static const struct {
        int ton;
        int klasse;
    } faelle[] = {
        {0, 0}, {6, 6}, {7, 0}, {13, 6}, {-1, 6}, {-6, 1}, {-7, 0}, {-8, 6}, {-14, 0}, {-105, 0}, {105, 0},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(pitch_class(f.ton), f.klasse) << "Ton " << f.ton;
    }
    EXPECT_EQ(betrag(-7), 7);
    EXPECT_EQ(betrag(3), 3);
}

TEST(Regeln, KonsVerlangtEinenDreiklangDerTonleiter)
{
    const std::vector<klangfall> faelle = {
        {{0, 2, 4}, 1},                          // c-e-g
        {{0, 3}, 1},                             // c-f lies in f-a-c
        {{6, 10}, 1},                            // b-f lies in b-d-f
        {{0, 1}, 0},                             // second
        {{0, 6}, 0},                             // seventh
        {{0, 4, 8}, 0},                          // c-g-d
        {{5}, 1},                                // a single note
        {{K, K, K}, 1},                          // nothing sounds
        {{0, K, 2, K}, 1},                       // empty cells are ignored
        {{0, K, 1}, 0},    {{-7, 14, 2, -3}, 1}, // doublings in other octaves: c, c, e, g
        {{3, 5, 7, 8}, 0},                       // f-a-c-d
        {{-1, 1, 3}, 1},                         // b-d-f below and above c
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(kons(f.klang.data(), static_cast<int>(f.klang.size())), f.erwartet)
            << "Klang " << ::testing::PrintToString(f.klang);
    }
}

TEST(Regeln, BassQuartVerbietetNurDieQuarteUeberDemBass)
{
    const std::vector<klangfall> faelle = {
        {{0, 3}, 0},     // c with f above
        {{0, 10}, 0},    // c with the f of the next octave
        {{3, 6}, 0},     // f with b above: augmented fourth
        {{3, 7}, 1},     // f with c above: fifth
        {{-4, 0, 3}, 1}, // f, c, f: the fourth c-f lies between upper voices
        {{3, 0}, 0},     // the bass need not be the first voice
        {{K, K}, 1},     // nothing sounds
        {{K, 0, K, 3}, 0}, {{0, 2, 4}, 1},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(bass_quart(f.klang.data(), static_cast<int>(f.klang.size())), f.erwartet)
            << "Klang " << ::testing::PrintToString(f.klang);
    }
}

TEST(Regeln, ParallelenVerbietenGleicheVollkommeneIntervalleInBewegung)
{
    static const struct {
        std::vector<int> vorher;
        std::vector<int> nachher;
        int erwartet;
    } faelle[] = {
        {{0, -7}, {1, -6}, 0},       // octaves
        {{0, 4}, {1, 5}, 0},         // fifths
        {{0, -4}, {1, -10}, 1},      // fifth to twelfth
        {{0, 4}, {0, 4}, 1},         // no motion
        {{0, K}, {1, 5}, 1},         // voice 2 enters
        {{0, 0}, {2, 2}, 0},         // unisons
        {{0, 11}, {1, 12}, 0},       // compound fifths
        {{6, 10}, {5, 9}, 0},        // b-f to a-e: diminished fifth counts as a fifth
        {{0, 2}, {1, 3}, 1},         // parallel thirds
        {{0, 4}, {-3, 1}, 0},        // fifths downwards
        {{0, 7}, {1, 5}, 1},         // octave to sixth
        {{0, 3, 7}, {0, 4, 8}, 0},   // voices 2 and 3 in fifths while voice 1 holds
        {{0, 3, 10}, {0, 4, 11}, 0}, // voices 2 and 3 in octaves while voice 1 holds
        {{0, 3, 5}, {0, 4, 6}, 1},   // voices 2 and 3 in thirds
        {{0, K, 4}, {1, 9, 5}, 0},   // voices 1 and 3 in fifths, voice 2 enters
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(parallelen(f.vorher.data(), f.nachher.data(), static_cast<int>(f.vorher.size())), f.erwartet)
            << "vorher " << ::testing::PrintToString(f.vorher) << " nachher " << ::testing::PrintToString(f.nachher);
    }
}

class Satz : public Baukasten
{
};

TEST_F(Satz, SetzeSchreibtJedeStimmeVersetztUndKeinTonLoeschtGenauDas)
{
    schema({{2, 4}, {4, -7}}, 3, 1);
    setze(es, platz().satz(), 0, 0);
    setze(es, platz().satz(), 1, 3);
    EXPECT_EQ(platz().satz()[0][3], 1);
    EXPECT_EQ(platz().satz()[1][5], 5);
    EXPECT_EQ(platz().satz()[2][7], -6);
    setze(es, platz().satz(), KEIN_TON, 3);
    for (std::size_t v = 0; v < hoechste_stimmenzahl; ++v) {
        for (std::size_t t = 0; t < satz_spalten; ++t) {
            const bool erster_ton = (v == 0 && t == 0) || (v == 1 && t == 2) || (v == 2 && t == 4);
            if (erster_ton) {
                continue;
            }
            EXPECT_EQ(platz().satz()[v][t], KEIN_TON) << "Stimme " << v << " Zeit " << t;
        }
    }
    EXPECT_EQ(platz().satz()[0][0], 0);
    EXPECT_EQ(platz().satz()[1][2], 4);
    EXPECT_EQ(platz().satz()[2][4], -7);
}

TEST_F(Satz, WrapperPruefenDieSpalteDerBenutztenStimmen)
{
    schema({{0, 3}}, 1, 2);
    platz().satz()[2][0] = 1; // a stale third row must not be read with two voices
    setze(es, platz().satz(), 0, 0);
    EXPECT_EQ(prf_kons(es, platz().satz(), 0), 1);
    EXPECT_EQ(prf_bass_quart(es, platz().satz(), 0), 0);
    schema({{0, 4}}, 1, 2);
    setze(es, platz().satz(), 0, 0);
    setze(es, platz().satz(), 1, 1);
    EXPECT_EQ(prf_parallelen(es, platz().satz(), 1), 0);
    EXPECT_EQ(prf_kons(es, platz().satz(), 1), 1);
    EXPECT_EQ(prf_bass_quart(es, platz().satz(), 1), 1);
}

} // namespace
