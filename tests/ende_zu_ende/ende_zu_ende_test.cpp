// The whole system as a user runs it: a scripted dialogue into kanongraph saves the graph, then
// kanonsatz composes from it and the real lilypond engraves the score and renders the MIDI file,
// which the independent checker reads back and judges note by note.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "graphenweg.h"
#include "kanon_pruefer.h"
#include "midi_leser.h"
#include "werkstatt.h"

namespace {

struct kanonfall {
    const char* name;
    const char* dialog; // answers to kanongraph, ending with "save" and "no new canon"
    kanon_vorgabe vorgabe;
};

// Every schema lets the exhaustive search finish in well under a second inside the node pool,
// and leaves nodes after dead-end removal; so every walk yields the full 16 notes.
const kanonfall faelle[] = {
    {"Strasse", "2 4 j 4 -7 n n 3 j j n", {{{0, 0}, {2, 4}, {4, -7}}, false, 3, 16}},
    {"ZweiStimmen", "3 4 n n 3 j j n", {{{0, 0}, {3, 4}}, false, 3, 16}},
    {"FuenfStimmen",
     "2 4 j 4 -7 j 6 -3 j 9 -14 n 3 j j n",
     {{{0, 0}, {2, 4}, {4, -7}, {6, -3}, {9, -14}}, false, 3, 16}},
    {"FuenfStimmenSekundschritte",
     "1 2 j 3 -7 j 5 -14 j 9 7 n 2 j j n",
     {{{0, 0}, {1, 2}, {3, -7}, {5, -14}, {9, 7}}, false, 2, 16}},
    {"QuartenDissonant", "2 2 j 4 -3 n j 2 j j n", {{{0, 0}, {2, 2}, {4, -3}}, true, 2, 16}},
    {"FuenfOktavenTiefer", "2 -35 j 4 4 n n 2 j j n", {{{0, 0}, {2, -35}, {4, 4}}, false, 2, 16}},
    // A voice entering with the leader: the opening chord falls under the fourth rule too.
    {"EroeffnungQuartenDissonant", "0 2 j 3 -7 n j 3 j j n", {{{0, 0}, {0, 2}, {3, -7}}, true, 3, 16}},
};

// kanonsatz seeds its walk with the time in whole seconds, so each run starts in a new second.
const int laeufe = 3;

void warte_auf_neue_sekunde(std::time_t vorige)
{
    while (std::time(nullptr) == vorige)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Test names show the case, not the bytes of the parameter.
void PrintTo(const kanonfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class EndeZuEnde : public ::testing::TestWithParam<kanonfall>
{
};

// One run of kanonsatz in its own folder on the saved graph; returns the checker's report.
pruef_bericht komponiere_und_pruefe(const std::string& graphendatei, const kanon_vorgabe& vorgabe)
{
    werkstatt ort;
    ort.schreibe("graphendatei.txt", graphendatei);
    const ergebnis satz = ort.fuehre_aus({KANONSATZ});
    const std::string& protokoll = satz.ausgabe;
    EXPECT_EQ(satz.status, 0) << protokoll;
    EXPECT_NE(protokoll.find("Zufaellige Folge wird konstruiert\nNotensatzdatei \"kanon.ly\" wird erstellt\n"
                             "Konvertierung durch Lilypond\n"),
              std::string::npos)
        << protokoll;
    EXPECT_TRUE(lilypond_erfolgreich(protokoll)) << protokoll;
    EXPECT_TRUE(ort.gibt_es("kanon.ly"));
    EXPECT_TRUE(ort.gibt_es("kanon.pdf"));
    midi_datei datei;
    std::string fehler;
    if (!lies_midi_datei(ort.pfad() + "/kanon.midi", datei, fehler)) {
        pruef_bericht bericht;
        bericht.verstoesse.push_back(fehler);
        return bericht;
    }
    return pruefe_kanon(datei, vorgabe);
}

TEST_P(EndeZuEnde, JederKomponierteKanonHaeltAlleRegeln)
{
    const kanonfall& fall = GetParam();
    // The builder's windows examine every slot in which several voices sound, so the checker's
    // verdict on the whole canon is exactly what the builder promises.
    ASSERT_TRUE(ungepruefte_stellen(fall.vorgabe.schema, fall.vorgabe.laenge).empty());

    werkstatt ort;
    const ergebnis bau = ort.fuehre_aus({KANONGRAPH}, std::string(fall.dialog) + "\n");
    const std::string& listing = bau.ausgabe;
    ASSERT_EQ(bau.status, 0) << listing;
    EXPECT_EQ(listing.find("Arbeitsspeicher reicht nicht!"), std::string::npos);
    EXPECT_EQ(listing.find("#Insgesamt 0 Knoten"), std::string::npos);
    ASSERT_TRUE(ort.gibt_es("graphendatei.txt")) << listing;
    const std::string graphendatei = ort.lies("graphendatei.txt");
    const gespeicherter_graph graph = lies_graphendatei(graphendatei);

    std::time_t voriger_start = 0;
    for (int lauf = 1; lauf <= laeufe; ++lauf) {
        warte_auf_neue_sekunde(voriger_start);
        voriger_start = std::time(nullptr);
        const pruef_bericht bericht = komponiere_und_pruefe(graphendatei, fall.vorgabe);
        EXPECT_TRUE(bericht.verstoesse.empty())
            << fall.name << ", Lauf " << lauf << ", Melodie " << ::testing::PrintToString(bericht.melodie) << ": "
            << ::testing::PrintToString(bericht.verstoesse);
        EXPECT_TRUE(ist_weg_im_graphen(bericht.melodie, graph))
            << fall.name << ", Lauf " << lauf << ": Melodie " << ::testing::PrintToString(bericht.melodie)
            << " ist kein Weg im gespeicherten Graphen";
        std::cout << fall.name << ", Lauf " << lauf << ": Melodie " << ::testing::PrintToString(bericht.melodie) << ", "
                  << bericht.klangzeitpunkte << " Klangzeitpunkte und " << bericht.quartzeitpunkte
                  << " Quartzeitpunkte geprueft, " << bericht.verstoesse.size() << " Verstoesse" << std::endl;
    }
}

// Three notes later an octave higher needs 27,648 tree nodes: beyond the default pool, built
// with --knoten, read by the composer, and its canon a walk of the graph that keeps every rule.
TEST(EndeZuEndeGross, SchemaJenseitsDesStandardpools)
{
    const kanon_vorgabe vorgabe = {{{0, 0}, {3, 7}}, false, 7, 16};
    ASSERT_TRUE(ungepruefte_stellen(vorgabe.schema, vorgabe.laenge).empty());
    werkstatt ort;
    const ergebnis eng = ort.fuehre_aus({KANONGRAPH, "--stimme", "3:7", "--sprung", "7", "--ohne-liste"});
    EXPECT_EQ(eng.status, 1);
    EXPECT_NE(eng.ausgabe.find("Arbeitsspeicher reicht nicht!"), std::string::npos);
    EXPECT_FALSE(ort.gibt_es("graphendatei.txt"));
    const ergebnis weit =
        ort.fuehre_aus({KANONGRAPH, "--stimme", "3:7", "--sprung", "7", "--ohne-liste", "--knoten", "100000"});
    ASSERT_EQ(weit.status, 0) << weit.meldungen;
    const std::string graphendatei = ort.lies("graphendatei.txt");
    ASSERT_NE(graphendatei.find("#Fuer die Berechnung: 27648 Knoten"), std::string::npos);
    const pruef_bericht bericht = komponiere_und_pruefe(graphendatei, vorgabe);
    EXPECT_TRUE(bericht.verstoesse.empty()) << ::testing::PrintToString(bericht.verstoesse);
    EXPECT_EQ(bericht.melodie.size(), 16u);
    EXPECT_TRUE(ist_weg_im_graphen(bericht.melodie, lies_graphendatei(graphendatei)))
        << ::testing::PrintToString(bericht.melodie);
}

INSTANTIATE_TEST_SUITE_P(Kanons, EndeZuEnde, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<kanonfall>& fall) { return std::string(fall.param.name); });

} // namespace
