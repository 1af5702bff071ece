// Tests of the score: note names, whole files, clefs and centring.
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "einzelstimme.h"
#include "lilypond_datei.h"
#include "lilypond_partitur.h"
#include "partiturdateien.h"
#include "testhilfe.h"

using namespace kanonsatz;

namespace {

// Writes the score of a run without options into a file and returns the file.
std::string partitur(const paare& stimmen, const std::vector<int>& melodie)
{
    // The file is read in the return expression, before the locals are destroyed, so the caller
    // gets the text and does not depend on the folder.
    const temp_ordner ordner;
    const std::string name = ordner.datei("kanon.ly");
    // EXPECT instead of ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_TRUE(schreibe_lilypond_datei(anordnen(stimmen, melodie), name, std::cerr));
    return datei_lesen(name);
}

// Splits at line feeds. A final line feed adds no empty line, so "a\nb\n" gives two lines, and an
// empty text gives none.
std::vector<std::string> zeilen(const std::string& text)
{
    std::vector<std::string> ergebnis;
    std::istringstream ein(text);
    for (std::string zeile; std::getline(ein, zeile);)
        ergebnis.push_back(zeile);
    return ergebnis;
}

// The two blanks at the end belong to the expected text; the clef follows them directly.
const std::string kopf_notensystem = "\\new Staff { \\set Staff.midiInstrument = #\"string ensemble 1\"  ";

TEST(Partitur, BeispielDreistimmigGanzeDatei)
{
    EXPECT_EQ(partitur({{0, 0}, {2, 4}, {4, -7}}, {0, 2, 1, -1}), vorlage("beispiel_dreistimmig.ly"));
}

// The notes 0 to 15 stay on one line whatever their number. The 20 lines are the 17 of a score
// without voices plus three for the first staff, which the tempo splits.
TEST(Partitur, EinstimmigZwanzigZeilen)
{
    std::vector<int> tonleiter;
    for (int i = 0; i < 16; ++i)
        tonleiter.push_back(i);
    const std::string text = partitur({{0, 0}}, tonleiter);
    EXPECT_EQ(text, vorlage("einstimmig_tonleiter.ly"));
    EXPECT_EQ(zeilen(text).size(), 20u);
}

// Pitch 0 is c' and an octave has seven steps, so the negative pitches need rounding down: -15 is
// -3 * 7 + 6, the b three octaves below b', written b,,.
TEST(Partitur, NotennamenAnDenOktavgrenzen)
{
    std::ostringstream strom;
    {
        // The block destroys the staff first and then the file, so that the text read afterwards
        // is the finished score.
        lilypond_datei datei(strom);
        einzelstimme system(datei, 0);
        for (int tonhoehe : {-15, -14, -8, -7, -6, -1, 0, 1, 6, 7, 13, 14})
            system.ton(tonhoehe);
        // Zero and negative counts of rests write nothing; the single R1 in the expected line
        // comes from pause().
        system.pausen(0);
        system.pausen(-2);
        system.pause();
    }
    const std::vector<std::string> text = zeilen(strom.str());
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text[13], "b,,1 c,1 b,1 c1 d1 b1 c'1 d'1 b'1 c''1 b''1 c'''1 R1 \\bar \"||\" }");
}

// The schema's middle divides the clefs: position 0 against it gives the treble clef, -1 the bass clef.
TEST(Partitur, SchluesselgrenzeUndZentrierung)
{
    // In the first row the notes stay where they are, and the voices at 0 and -1 fall on either
    // side of the clef boundary. In the second row both staves move up four steps: the leader's 0
    // becomes g', and the second voice's -7 becomes -3, the g below c'.
    const struct {
        paare stimmen;
        std::vector<int> melodie;
        std::string erster_rumpf;
        std::string zweites_system;
    } faelle[] = {
        {{{0, 0}, {1, -1}}, {0, 1}, "c'1 d'1 R1 \\bar \"||\" }", "\\clef bass \\time 2/2 R1 b1 c'1 \\bar \"||\" }"},
        {{{0, 0}, {1, -7}},
         {0, -1, -3, -2},
         "g'1 f'1 d'1 e'1 R1 \\bar \"||\" }",
         "\\clef bass \\time 2/2 R1 g1 f1 d1 e1 \\bar \"||\" }"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.stimmen));
        const std::vector<std::string> text = zeilen(partitur(fall.stimmen, fall.melodie));
        // A second staff adds one line to the 20 of a single voice, because the tempo lines stand
        // in the first staff alone.
        ASSERT_EQ(text.size(), 21u);
        EXPECT_EQ(text[11], kopf_notensystem + "\\clef treble \\time 2/2     \\set Score.tempoHideNote = ##t");
        EXPECT_EQ(text[12], "    \\tempo 1 = 69");
        EXPECT_EQ(text[13], fall.erster_rumpf);
        EXPECT_EQ(text[14], kopf_notensystem + fall.zweites_system);
    }
}

// Without voices the melody is not written: the brackets of the staff group follow each other
// directly.
TEST(Partitur, OhneStimmenNurKopfUndSchluss)
{
    const std::vector<std::string> text = zeilen(partitur({}, {0, 1}));
    ASSERT_EQ(text.size(), 17u);
    EXPECT_EQ(text[10], "    <<");
    EXPECT_EQ(text[11], "    >>");
}

// The search relies on the score's own text having no x. A leftover tail of the old content would
// show up there and also as an extra line.
TEST(Partitur, VorhandeneDateiWirdGanzErsetzt)
{
    const temp_ordner ordner;
    const std::string name = ordner.datei("kanon.ly");
    datei_schreiben(name, std::string(5000, 'x'));
    EXPECT_TRUE(schreibe_lilypond_datei(anordnen({{0, 0}}, {0}), name, std::cerr));
    const std::string text = datei_lesen(name);
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_EQ(zeilen(text).size(), 20u);
}

TEST(Partitur, NichtOeffnbareDateiWirdGemeldet)
{
    // Capturing has to begin before the call, since the message goes to std::cerr. The name in it
    // keeps its XXXXXX because no intermediate file could be created in the missing folder.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(schreibe_lilypond_datei(anordnen({{0, 0}}, {0}), "/gibt/es/nicht/kanon.ly", std::cerr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Die Notensatzdatei \"/gibt/es/nicht/kanon.ly\" kann nicht geschrieben werden (Ordner fehlt, "
              "Zwischendatei \"/gibt/es/nicht/kanon.ly.XXXXXX\").\n");
}

// The tempo belongs to each score, not to the process: a second score written in the same
// process, to a file or a stream, carries the tempo lines in its first staff again.
TEST(Partitur, JedePartiturEinesProzessesTraegtDasTempo)
{
    // Comparing the first score with the stored file and the second with the first tells a wrong
    // score apart from one that changes on repetition.
    const std::string erste = partitur({{0, 0}, {2, 4}, {4, -7}}, {0, 2, 1, -1});
    const std::string zweite = partitur({{0, 0}, {2, 4}, {4, -7}}, {0, 2, 1, -1});
    EXPECT_EQ(erste, vorlage("beispiel_dreistimmig.ly"));
    EXPECT_EQ(zweite, erste);
    // The same check through a stream, without a file; index 12 is the second line of the first
    // staff, where the tempo stands.
    for (int lauf = 0; lauf < 2; ++lauf) {
        SCOPED_TRACE(lauf);
        std::ostringstream strom;
        lilypond_partitur_schreiben(anordnen({{0, 0}}, {0}), strom);
        const std::vector<std::string> text = zeilen(strom.str());
        ASSERT_EQ(text.size(), 20u);
        EXPECT_EQ(text[12], "    \\tempo 1 = 69");
    }
}

} // namespace
