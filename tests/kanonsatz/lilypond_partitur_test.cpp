// Tests of the LilyPond rendering of an arrangement: the score without options as before, and
// title, tempo, instruments and clefs by notes in a whole score.
#include "lilypond_partitur.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lilypond_datei.h"
#include "testhilfe.h"

namespace {

std::string gesetzt(const std::vector<int>& melodie, const partiturvorgaben& vorgaben)
{
    einsatzschema schema(3);
    schema.einfuegen(0, stimme(0, 0));
    schema.einfuegen(1, stimme(2, 4));
    schema.einfuegen(2, stimme(4, -7));
    std::ostringstream strom;
    lilypond_partitur_schreiben(anordnung(schema, folge(static_cast<int>(melodie.size()), melodie.data()), vorgaben),
                                strom);
    return strom.str();
}

TEST(LilypondPartitur, OhneVorgabenDieBisherigePartitur)
{
    EXPECT_EQ(gesetzt({0, 2, 1, -1}, partiturvorgaben()), vorlage("beispiel_dreistimmig.ly"));
}

// The leader sings four of six notes below c': by its notes it moves to the bass clef.
TEST(LilypondPartitur, TitelTempoInstrumenteUndSchluesselNachLage)
{
    partiturvorgaben vorgaben;
    vorgaben.titel = "Kanon\nf\xc3\xbcr \"Tom\" & 'Jerry' <\\{}> #(x) $y %z";
    vorgaben.tempo = 100;
    vorgaben.instrumente = {"flute", "acoustic grand", "cello"};
    vorgaben.schluessel_nach_lage = true;
    EXPECT_EQ(gesetzt({0, -3, -4, -3, -4, 4}, vorgaben), vorlage("beispiel_vorgaben.ly"));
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

}  // namespace
