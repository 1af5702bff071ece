// The score's options with the real lilypond: title, tempo, instruments and clefs by notes are
// seen in the score and in the MIDI file lilypond renders from it (tempo, program and
// instrument per track, title as the sequence name, clefs against the notes read back); and
// hostile titles are quoted so that lilypond reads them back letter for letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "midi_leser.h"
#include "werkstatt.h"

namespace {

const std::string strasse = GRAPH_STRASSE;
const std::string fuenfstimmig = std::string(DATEN) + "/graph_fuenfstimmig.txt";
const std::string zweistimmig = std::string(DATEN) + "/graph_zweistimmig.txt";

struct vorgabenfall {
    const std::string& graph;
    std::vector<std::string> optionen;
    int tempo;
    std::vector<std::string> instrumente; // per staff from the top
    std::vector<long> programme;          // their General MIDI programs, from 0
    bool nach_noten;                      // clefs by the staff's notes
    std::vector<std::string> nach_lage;   // the clefs by position, without --schluessel-nach-lage
};

TEST(Partiturvorgaben, InPartiturUndMidi)
{
    const std::vector<std::string> lage_strasse = {"treble", "treble", "bass"};
    const std::vector<std::string> streicher(3, "string ensemble 1");
    const vorgabenfall faelle[] = {
        {strasse, {"--startwert", "3"}, 69, streicher, {48, 48, 48}, false, lage_strasse},
        {strasse,
         {"--startwert", "3", "--tempo", "100", "--instrumente", "flute,acoustic grand,cello",
          "--schluessel-nach-lage"},
         100,
         {"flute", "acoustic grand", "cello"},
         {73, 0, 42},
         true,
         lage_strasse},
        {strasse,
         {"--startwert", "23", "--tempo", "71", "--schluessel-nach-lage"},
         71,
         streicher,
         {48, 48, 48},
         true,
         lage_strasse},
        {fuenfstimmig,
         {"--startwert", "7", "--tempo", "300", "--instrumente", "choir aahs", "--schluessel-nach-lage"},
         300,
         std::vector<std::string>(5, "choir aahs"),
         {52, 52, 52, 52, 52},
         true,
         {"treble", "treble", "treble", "bass", "bass"}},
        {zweistimmig,
         {"--startwert", "24", "--tempo", "10", "--instrumente", "lead 8 (bass+lead), acoustic guitar (nylon)"},
         10,
         {"lead 8 (bass+lead)", "acoustic guitar (nylon)"},
         {87, 24},
         false,
         {"treble", "bass"}},
        {zweistimmig,
         {"--startwert", "24", "--schluessel-nach-lage"},
         69,
         std::vector<std::string>(2, "string ensemble 1"),
         {48, 48},
         true,
         {"treble", "bass"}},
    };
    int abweichende_schluessel = 0;
    for (const vorgabenfall& fall : faelle) {
        SCOPED_TRACE(::testing::PrintToString(fall.optionen));
        werkstatt ort;
        ort.schreibe("graphendatei.txt", datei_lesen(fall.graph));
        std::vector<std::string> befehl{KANONSATZ};
        befehl.insert(befehl.end(), fall.optionen.begin(), fall.optionen.end());
        const ergebnis satz = ort.fuehre_aus(befehl);
        ASSERT_EQ(satz.status, 0) << satz.ausgabe;
        EXPECT_TRUE(lilypond_erfolgreich(satz.ausgabe)) << satz.ausgabe;
        const std::string partitur = ort.lies("kanon.ly");
        midi_datei datei;
        std::string fehler;
        ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/kanon.midi", datei, fehler)) << fehler;

        // The score.
        EXPECT_EQ(zwischen(partitur, "\n    \\tempo 1 = ", "\n"), std::vector<std::string>{std::to_string(fall.tempo)});
        EXPECT_EQ(zwischen(partitur, "\\set Staff.midiInstrument = #\"", "\""), fall.instrumente);
        const std::vector<std::string> schluessel = zwischen(partitur, "\\clef ", " ");
        ASSERT_EQ(schluessel.size(), fall.instrumente.size());

        // The MIDI file: tempo in microseconds a quarter note, then one track per staff.
        ASSERT_EQ(datei.spuren.size(), fall.instrumente.size() + 1);
        EXPECT_EQ(datei.spuren[0].name, "Kanon");
        ASSERT_EQ(datei.spuren[0].tempi.size(), 1u);
        EXPECT_EQ(datei.spuren[0].tempi[0].wert, 60000000L / (4L * fall.tempo));
        for (std::size_t s = 0; s < fall.instrumente.size(); ++s) {
            SCOPED_TRACE(s);
            const midi_spur& spur = datei.spuren[s + 1];
            EXPECT_EQ(spur.instrument, fall.instrumente[s]);
            ASSERT_FALSE(spur.programme.empty());
            for (const midi_wert& programm : spur.programme)
                EXPECT_EQ(programm.wert, fall.programme[s]);
            ASSERT_EQ(spur.noten.size(), 16u);
            std::size_t darunter = 0;
            for (const midi_note& note : spur.noten)
                darunter += note.tonhoehe < 60 ? 1 : 0;
            const std::string nach_noten = 2 * darunter > spur.noten.size() ? "bass" : "treble";
            EXPECT_EQ(schluessel[s], fall.nach_noten ? nach_noten : fall.nach_lage[s]);
            if (fall.nach_noten && nach_noten != fall.nach_lage[s])
                ++abweichende_schluessel;
        }
    }
    EXPECT_GE(abweichende_schluessel, 3) << "clefs by notes that differ from clefs by position were seen";
}

struct titelfall {
    const char* name;
    std::string titel;
    std::string zeile;    // the score's title line
    std::string gedruckt; // what lilypond read back
};

const titelfall titelfaelle[] = {
    {"RueckwaertsSchraegstriche", "Back\\slash \\n \\\\", "title = \"Back\\\\slash \\\\n \\\\\\\\\"",
     "Back\\slash \\n \\\\"},
    {"SchraegstrichAmEnde", "Ende\\", "title = \"Ende\\\\\"", "Ende\\"},
    {"Anfuehrungszeichen", "\"Anf\\\"uehrung\"", "title = \"\\\"Anf\\\\\\\"uehrung\\\"\"", "\"Anf\\\"uehrung\""},
    {"Klammern", "{Klammern} } {", "title = \"{Klammern} } {\"", "{Klammern} } {"},
    {"Zeilenumbrueche", "Zeile 1\nZeile 2\r\n", "title = \"Zeile 1 Zeile 2  \"", "Zeile 1 Zeile 2  "},
    {"Steuerzeichen",
     "Tab\tund\x01\x1b[1mSteuer\x7f"
     "zeichen\xc2\x85",
     "title = \"Tab und  [1mSteuer zeichen \"", "Tab und  [1mSteuer zeichen "},
    {"Umlaute", "K\xc3\xa4non f\xc3\xbcr \xc3\x9f \xe2\x80\x93 \xe2\x99\xaa \xc2\xa9",
     "title = \"K\xc3\xa4non f\xc3\xbcr \xc3\x9f \xe2\x80\x93 \xe2\x99\xaa \xc2\xa9\"",
     "K\xc3\xa4non f\xc3\xbcr \xc3\x9f \xe2\x80\x93 \xe2\x99\xaa \xc2\xa9"},
    {"Befehle", "#(system \"touch boese\") $(touch boese) `touch boese`",
     "title = \"#(system \\\"touch boese\\\") $(touch boese) `touch boese`\"",
     "#(system \"touch boese\") $(touch boese) `touch boese`"},
    {"KommentarUndMarkup", "%{ kein Kommentar \\markup \\bold x'",
     "title = \"%{ kein Kommentar \\\\markup \\\\bold x'\"", "%{ kein Kommentar \\markup \\bold x'"},
    {"Leer", "", "title = \"\"", ""},
};

void PrintTo(const titelfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class FeindlicherTitel : public ::testing::TestWithParam<titelfall>
{
};

// Each title engraved on its own: the score holds it as a LilyPond string, lilypond reads it
// without a warning, and the MIDI file's sequence name is the title as printed (control
// characters as blanks). Nothing in a title is run: no file "boese" appears.
TEST_P(FeindlicherTitel, WirdBuchstabeFuerBuchstabeGesetzt)
{
    const titelfall& fall = GetParam();
    SCOPED_TRACE(::testing::PrintToString(fall.titel));
    werkstatt ort;
    ort.schreibe("graphendatei.txt", datei_lesen(zweistimmig));
    const ergebnis satz = ort.fuehre_aus({KANONSATZ, "--startwert", "1", "--titel", fall.titel});
    ASSERT_EQ(satz.status, 0) << satz.ausgabe;
    EXPECT_TRUE(lilypond_erfolgreich(satz.ausgabe)) << satz.ausgabe;
    const std::string partitur = ort.lies("kanon.ly");
    EXPECT_EQ(partitur.substr(0, partitur.find("\n}\n")), "\\version \"2.12.2\"\n\\header\n{\n" + fall.zeile);
    midi_datei datei;
    std::string fehler;
    ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/kanon.midi", datei, fehler)) << fehler;
    ASSERT_FALSE(datei.spuren.empty());
    EXPECT_EQ(datei.spuren[0].name, fall.gedruckt);
    std::set<std::string> da;
    for (const auto& eintrag : std::filesystem::directory_iterator(ort.pfad()))
        da.insert(eintrag.path().filename().string());
    EXPECT_EQ(da, (std::set<std::string>{"graphendatei.txt", "kanon.ly", "kanon.pdf", "kanon.midi"}));
}

INSTANTIATE_TEST_SUITE_P(Titel, FeindlicherTitel, ::testing::ValuesIn(titelfaelle),
                         [](const ::testing::TestParamInfo<titelfall>& fall) { return std::string(fall.param.name); });

} // namespace
