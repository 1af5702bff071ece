// Tests of the LilyPond rendering of an arrangement: the score without options as before, and
// title, tempo, instruments and clefs by notes in a whole score.
#include "lilypond_partitur.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lilypond_datei.h"
#include "testhilfe.h"

using namespace kanonsatz;

namespace {

// The example canon with `melodie` as a LilyPond score.
std::string gesetzt(const std::vector<int>& melodie, const partiturvorgaben& vorgaben)
{
    std::ostringstream strom;
    lilypond_partitur_schreiben(anordnen(beispielstimmen, melodie, vorgaben), strom);
    return strom.str();
}

TEST(LilypondPartitur, OhneVorgabenDieBisherigePartitur)
{
    EXPECT_EQ(gesetzt({0, 2, 1, -1}, partiturvorgaben()), vorlage("beispiel_dreistimmig.ly"));
}

// The leader sings four of six notes below c': by its notes it moves to the bass clef.
TEST(LilypondPartitur, TitelTempoInstrumenteUndSchluesselNachLage)
{
    EXPECT_EQ(gesetzt({0, -3, -4, -3, -4, 4}, beispielvorgaben()), vorlage("beispiel_vorgaben.ly"));
}

// A round sung twice, ending together: the entries numbered, a double bar after the leader's
// first pass, fermatas on the final chord and a final bar line; the voices cut at its slot.
TEST(LilypondPartitur, RundkanonMitGemeinsamemSchluss)
{
    std::ostringstream strom;
    lilypond_partitur_schreiben(anordnen(beispielstimmen, {0, 2, 1, -1, 1}, {}, -1, satzform{2, true, true}), strom);
    EXPECT_EQ(strom.str(), vorlage("beispiel_rund.ly"));
}

TEST(LilypondPartitur, ZeichenketteFuerLilypond)
{
    const struct {
        std::string text;
        std::string zeichenkette;
    } faelle[] = {
        {"Kanon", "\"Kanon\""},
        {"", "\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"\"zitiert\"", "\"\\\"zitiert\\\"\""},
        {"\\\"", "\"\\\\\\\"\""},
        {"{ } # $ % ' ~", "\"{ } # $ % ' ~\""},
        {"f\xc3\xbcr \xe2\x99\xaa", "\"f\xc3\xbcr \xe2\x99\xaa\""},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(lilypond_zeichenkette(fall.text), fall.zeichenkette) << fall.text;
}

} // namespace
