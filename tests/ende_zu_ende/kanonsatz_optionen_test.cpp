// The composer's options with the real lilypond: a long canon engraved without warning, read
// back from its MIDI file and judged note by note, and score names that a command interpreter
// would take apart, engraved without running anything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "graphenweg.h"
#include "kanon_pruefer.h"
#include "midi_leser.h"
#include "werkstatt.h"

namespace {

// The builder's graph of the road of one canon: second voice two notes later a fifth higher,
// third voice four notes later an octave lower, fourths consonant, leaps up to a fourth.
const kanon_vorgabe strasse = {{{0, 0}, {2, 4}, {4, -7}}, false, 3, 200};

TEST(KanonsatzOptionen, LangerKanonIstEinWegUndWirdOhneWarnungGesetzt)
{
    ASSERT_TRUE(ungepruefte_stellen(strasse.schema, strasse.laenge).empty());
    werkstatt ort;
    const std::string graphendatei = datei_lesen(GRAPH_STRASSE);
    ort.schreibe("graphendatei.txt", graphendatei);
    const ergebnis satz = ort.fuehre_aus({KANONSATZ, "--startwert", "20240611", "--laenge", "200"});
    const std::string& protokoll = satz.ausgabe;
    ASSERT_EQ(satz.status, 0) << protokoll;
    EXPECT_TRUE(lilypond_erfolgreich(protokoll)) << protokoll;
    EXPECT_TRUE(ort.gibt_es("kanon.pdf"));
    midi_datei datei;
    std::string fehler;
    ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/kanon.midi", datei, fehler)) << fehler;
    const pruef_bericht bericht = pruefe_kanon(datei, strasse);
    EXPECT_TRUE(bericht.verstoesse.empty()) << ::testing::PrintToString(bericht.verstoesse);
    EXPECT_EQ(bericht.melodie.size(), 200u);
    EXPECT_TRUE(ist_weg_im_graphen(bericht.melodie, lies_graphendatei(graphendatei)))
        << ::testing::PrintToString(bericht.melodie);
}

// Each name is engraved beside itself; a name beginning with "-" is no option, and nothing in
// a name is run: the folder holds the scores, their PDF and MIDI files and nothing else (no
// file "boese" appears).
TEST(KanonsatzOptionen, FeindlicheNamenWerdenGesetztUndNichtAusgefuehrt)
{
    static const char* const namen[] = {"a b\"c;$(touch boese)", "unter/-o boese `touch boese`", "--version"};
    werkstatt ort;
    ort.schreibe("graphendatei.txt", datei_lesen(GRAPH_STRASSE));
    std::filesystem::create_directory(ort.pfad() + "/unter");
    std::set<std::string> erwartet{"graphendatei.txt", "unter"};
    for (const std::string name : namen) {
        SCOPED_TRACE(name);
        const ergebnis satz = ort.fuehre_aus({KANONSATZ, "--startwert", "5", "--ausgabe", name + ".ly"});
        ASSERT_EQ(satz.status, 0) << satz.ausgabe;
        EXPECT_TRUE(lilypond_erfolgreich(satz.ausgabe)) << satz.ausgabe;
        for (const char* endung : {".ly", ".pdf", ".midi"})
            erwartet.insert(name + endung);
    }
    std::set<std::string> da;
    for (const auto& eintrag : std::filesystem::recursive_directory_iterator(ort.pfad()))
        da.insert(std::filesystem::relative(eintrag.path(), ort.pfad()).string());
    EXPECT_EQ(da, erwartet);
}

} // namespace
