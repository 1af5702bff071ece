// The real lilypond on a score in the composer's format: what it reports, which files it leaves,
// and what its MIDI file holds, read back by the test's own reader and judged by the checker.
#include <gtest/gtest.h>

#include "kanon_pruefer.h"
#include "midi_leser.h"
#include "werkstatt.h"

namespace {

// The three-voice example score: schema (0, 0), (2, 4), (4, -7), melody 0 2 1 -1, centred by -1.
TEST(Lilypond, SetztBeispielkanonOhneWarnungUndSchreibtMidi)
{
    werkstatt ort;
    ort.schreibe("kanon.ly", datei_lesen(BEISPIEL_KANON));
    const ergebnis lilypond = ort.fuehre_aus({"lilypond", "kanon.ly"});
    ASSERT_EQ(lilypond.status, 0) << lilypond.ausgabe;
    EXPECT_TRUE(lilypond_erfolgreich(lilypond.ausgabe)) << lilypond.ausgabe;
    EXPECT_TRUE(ort.gibt_es("kanon.pdf"));
    midi_datei datei;
    std::string fehler;
    ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/kanon.midi", datei, fehler)) << fehler;

    const long takt = 4L * datei.teilung;
    EXPECT_EQ(datei.format, 1);
    ASSERT_EQ(datei.spuren.size(), 4u); // a tempo track, then one track per staff from the top
    EXPECT_EQ(datei.spuren[0].name, "Kanon");
    ASSERT_EQ(datei.spuren[0].tempi.size(), 1u);
    EXPECT_EQ(datei.spuren[0].tempi[0].wert, 217391); // 60e6 / (69 * 4), truncated
    EXPECT_TRUE(datei.spuren[0].noten.empty());
    static const struct {
        long einsatz;
        std::vector<int> toene;
    } staves[] = {{2, {69, 72, 71, 67}}, {0, {62, 65, 64, 60}}, {4, {50, 53, 52, 48}}};
    for (std::size_t s = 0; s < 3; ++s) {
        const midi_spur& spur = datei.spuren[s + 1];
        EXPECT_EQ(spur.instrument, "string ensemble 1") << s;
        ASSERT_FALSE(spur.programme.empty()) << s;
        EXPECT_EQ(spur.programme[0].wert, 48) << s;
        EXPECT_EQ(spur.ende, 8 * takt) << s; // every track ends with the last bar, rests included
        ASSERT_EQ(spur.noten.size(), 4u) << s;
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(spur.noten[j].tonhoehe, staves[s].toene[j]) << s << " " << j;
            EXPECT_EQ(spur.noten[j].beginn, (staves[s].einsatz + static_cast<long>(j)) * takt) << s << " " << j;
            EXPECT_EQ(spur.noten[j].ende - spur.noten[j].beginn, takt) << s << " " << j;
        }
    }

    // The example melody is no canon: g over f in slot 5 is a second, and that is all the checker finds.
    const kanon_vorgabe vorgabe = {{{0, 0}, {2, 4}, {4, -7}}, false, 2, 4};
    const pruef_bericht bericht = pruefe_kanon(datei, vorgabe);
    EXPECT_EQ(bericht.verstoesse, std::vector<std::string>{"Zeitpunkt 5: Klang 4 -4 in keinem Dreiklang"});
    EXPECT_EQ(bericht.melodie, (std::vector<int>{0, 2, 1, -1}));
    EXPECT_EQ(bericht.klangzeitpunkte, 4);
}

} // namespace
