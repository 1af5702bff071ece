// Tonal canons end to end: kanongraph builds a graph under the tonal rules, kanonsatz composes
// from it with several seeds and Grundtoene, the real lilypond renders the MIDI file, and the
// independent checker reads it back: white keys only, the leader on the Grundton, no tritone
// between voices or within one, every slot of the closing bars under every chosen rule.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "graphenweg.h"
#include "kanon_pruefer.h"
#include "midi_leser.h"
#include "werkstatt.h"

namespace {

// One composition: the Grundton as an option and as the checker's pitch class, and the seed.
struct satzlauf {
    const char* grundton;
    int tonklasse;
    const char* startwert;
};

struct tonalfall {
    const char* name;
    std::vector<std::string> optionen; // kanongraph's options after the program name, --tonal among them
    std::vector<einsatz> schema;
    bool quarten_dissonant;
    int groesster_sprung;
    std::vector<satzlauf> laeufe;
    int schlussklaenge; // slots after the leader's last note in which several voices sound
};

// Three schemas (three voices with fourths consonant and dissonant, two voices at the fifth,
// where the melodic rule binds twice); between them every Grundton c to h, and c, d, g on each.
std::vector<tonalfall> faelle()
{
    return {
        {"Strasse",
         {"--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3"},
         {{0, 0}, {2, 4}, {4, -7}},
         false,
         3,
         {{"c", 0, "11"}, {"d", 1, "12"}, {"g", 4, "13"}, {"h", 6, "14"}},
         2},
        {"QuartenDissonant",
         {"--stimme", "2:2", "--stimme", "4:-3", "--quarte-dissonant", "--sprung", "2"},
         {{0, 0}, {2, 2}, {4, -3}},
         true,
         2,
         {{"d", 1, "21"}, {"g", 4, "22"}, {"c", 0, "23"}, {"a", 5, "24"}},
         2},
        {"QuinteEinsatzNachDrei",
         {"--stimme", "3:4", "--sprung", "3", "--knoten", "1000000"},
         {{0, 0}, {3, 4}},
         false,
         3,
         {{"g", 4, "31"}, {"c", 0, "32"}, {"e", 2, "33"}, {"f", 3, "34"}},
         0},
    };
}

// Compositions running at once: lilypond takes about a second each.
const std::size_t gleichzeitig = 4;

void PrintTo(const tonalfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class TonalerKanon : public ::testing::TestWithParam<tonalfall>
{
};

// A composition started in a folder of its own, holding the saved graph.
struct satzprozess {
    std::unique_ptr<werkstatt> ort;
    std::unique_ptr<kindprozess> prozess;
};

satzprozess starte_satz(const std::string& graphendatei, const satzlauf& lauf)
{
    satzprozess satz{std::make_unique<werkstatt>(), nullptr};
    satz.ort->schreibe("graphendatei.txt", graphendatei);
    aufruf wie;
    wie.programm = KANONSATZ;
    wie.argumente = {"--grundton", lauf.grundton, "--startwert", lauf.startwert, "--laenge", "16"};
    wie.arbeitsordner = satz.ort->pfad();
    wie.fehler_zur_ausgabe = true;
    satz.prozess = std::make_unique<kindprozess>(wie);
    return satz;
}

// Waits for the composition and judges the MIDI file that lilypond rendered.
pruef_bericht pruefe_satz(satzprozess& satz, const kanon_vorgabe& vorgabe)
{
    const ergebnis fertig = satz.prozess->abwarten();
    EXPECT_EQ(fertig.status, 0) << fertig.ausgabe;
    EXPECT_TRUE(lilypond_erfolgreich(fertig.ausgabe)) << fertig.ausgabe;
    midi_datei datei;
    std::string fehler;
    if (!lies_midi_datei(satz.ort->pfad() + "/kanon.midi", datei, fehler)) {
        pruef_bericht bericht;
        bericht.verstoesse.push_back(fehler);
        return bericht;
    }
    return pruefe_kanon(datei, vorgabe);
}

TEST_P(TonalerKanon, JederSatzHaeltDieTonalenUndDieSchlussregeln)
{
    const tonalfall& fall = GetParam();
    werkstatt ort;
    std::vector<std::string> bau = {KANONGRAPH};
    bau.insert(bau.end(), fall.optionen.begin(), fall.optionen.end());
    bau.insert(bau.end(), {"--tonal", "--ohne-liste"});
    const ergebnis gebaut = ort.fuehre_aus(bau);
    ASSERT_EQ(gebaut.status, 0) << gebaut.ausgabe;
    const std::string graphendatei = ort.lies("graphendatei.txt");
    const gespeicherter_graph graph = lies_graphendatei(graphendatei);
    ASSERT_FALSE(graph.schritt.empty()) << gebaut.ausgabe;

    for (std::size_t anfang = 0; anfang < fall.laeufe.size(); anfang += gleichzeitig) {
        std::vector<satzprozess> saetze;
        for (std::size_t i = anfang; i < fall.laeufe.size() && i < anfang + gleichzeitig; ++i)
            saetze.push_back(starte_satz(graphendatei, fall.laeufe[i]));
        for (std::size_t i = 0; i < saetze.size(); ++i) {
            const satzlauf& lauf = fall.laeufe[anfang + i];
            kanon_vorgabe vorgabe{fall.schema, fall.quarten_dissonant, fall.groesster_sprung, 16};
            vorgabe.tonal = true;
            vorgabe.schluss_pruefen = true;
            vorgabe.grundton = lauf.tonklasse;
            const pruef_bericht bericht = pruefe_satz(saetze[i], vorgabe);
            const std::string wer = std::string(fall.name) + ", Grundton " + lauf.grundton + ", Startwert " +
                                    lauf.startwert + ", Melodie " + ::testing::PrintToString(bericht.melodie);
            EXPECT_TRUE(bericht.verstoesse.empty()) << wer << ": " << ::testing::PrintToString(bericht.verstoesse);
            EXPECT_EQ(bericht.melodie.size(), 16u) << wer;
            ASSERT_FALSE(graph.tonklasse.empty());
            EXPECT_TRUE(ist_weg_im_graphen(bericht.melodie, graph, lauf.tonklasse))
                << wer << " ist kein Weg im gespeicherten Graphen";
            EXPECT_EQ(bericht.schlusszeitpunkte, fall.schlussklaenge) << wer;
            std::cout << wer << ": " << bericht.klangzeitpunkte << " Klangzeitpunkte, davon "
                      << bericht.schlusszeitpunkte << " im Schluss, " << bericht.quartzeitpunkte
                      << " Quartzeitpunkte geprueft, " << bericht.verstoesse.size() << " Verstoesse" << std::endl;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kanons, TonalerKanon, ::testing::ValuesIn(faelle()),
                         [](const ::testing::TestParamInfo<tonalfall>& fall) { return std::string(fall.param.name); });

} // namespace
