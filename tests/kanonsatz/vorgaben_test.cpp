// The melody limits through the whole program: every drawn canon keeps them, on many seeds and
// with the ordinary and the fair walk; limits no melody can meet end the run with a message;
// the fair walk names the number of distinct melodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "main.h"
#include "testhilfe.h"

using namespace kanonsatz;

namespace {

// The pitches of each staff of a score, read back from the note names (c' is 0): a note is a
// word of a letter a to g, octave marks and the duration 1.
std::vector<std::vector<int>> systeme(const std::string& partitur)
{
    std::vector<std::vector<int>> ergebnis;
    std::size_t anfang = 0;
    while ((anfang = partitur.find("\\new Staff", anfang)) != std::string::npos) {
        const std::size_t ende = partitur.find("\\bar", anfang);
        std::istringstream woerter(partitur.substr(anfang, ende - anfang));
        std::vector<int> toene;
        std::string wort;
        while (woerter >> wort) {
            const std::size_t buchstabe = std::string("cdefgab").find(wort[0]);
            const std::string marken = wort.substr(1, wort.size() - 2);
            if (buchstabe == std::string::npos || wort.back() != '1' ||
                marken.find_first_not_of("',") != std::string::npos)
                continue;
            const int oktave = static_cast<int>(std::count(marken.begin(), marken.end(), '\'')) -
                               static_cast<int>(std::count(marken.begin(), marken.end(), ',')) - 1;
            toene.push_back(static_cast<int>(buchstabe) + 7 * oktave);
        }
        ergebnis.push_back(toene);
        anfang = ende;
    }
    return ergebnis;
}

struct vorgaben {
    int umfang;
    int wiederholungen;
    bool schluss;
};

bool eingehalten(const std::vector<int>& melodie, const vorgaben& v)
{
    const auto [tief, hoch] = std::minmax_element(melodie.begin(), melodie.end());
    int lauf = 1;
    for (std::size_t i = 1; i < melodie.size(); ++i) {
        lauf = melodie[i] == melodie[i - 1] ? lauf + 1 : 1;
        if (v.wiederholungen >= 0 && lauf > v.wiederholungen)
            return false;
    }
    return (v.umfang < 0 || *hoch - *tief <= v.umfang) && (!v.schluss || melodie.back() == melodie.front());
}

class Vorgaben : public testing::Test
{
protected:
    Vorgaben() { datei_schreiben(m_arbeit.datei("graphendatei.txt"), vorlage("graph_strasse.txt")); }

    ergebnis ausfuehren(const std::vector<std::string>& argumente) const
    {
        return starten(satzaufruf(m_arbeit.pfad(), argumente, "/nonexistent"));
    }

    temp_ordner m_arbeit;
};

// The road of one canon sorts its voices (2, 4), (0, 0), (4, -7): the leader sings the second staff.
TEST_F(Vorgaben, JederGezogeneKanonHaeltSie)
{
    static const struct {
        std::vector<std::string> optionen;
        vorgaben v;
    } faelle[] = {
        {{"--umfang", "4"}, {4, -1, false}},
        {{"--wiederholungen", "1"}, {-1, 1, false}},
        {{"--schluss-auf-anfang"}, {-1, -1, true}},
        {{"--umfang", "9", "--wiederholungen", "2", "--schluss-auf-anfang"}, {9, 2, true}},
        {{"--gleichverteilt", "--umfang", "3"}, {3, -1, false}},
        {{"--gleichverteilt", "--wiederholungen", "2", "--schluss-auf-anfang"}, {-1, 2, true}},
    };
    for (const auto& fall : faelle) {
        for (int startwert = 1; startwert <= 12; ++startwert) {
            std::vector<std::string> argumente = fall.optionen;
            argumente.insert(argumente.end(),
                             {"--startwert", std::to_string(startwert), "--laenge", "24", "--ohne-lilypond"});
            SCOPED_TRACE(testing::PrintToString(argumente));
            const ergebnis lauf = ausfuehren(argumente);
            ASSERT_EQ(lauf.status, 0) << lauf.meldungen;
            const std::vector<std::vector<int>> staves = systeme(datei_lesen(m_arbeit.datei("kanon.ly")));
            ASSERT_EQ(staves.size(), 3u);
            EXPECT_EQ(staves[1].size(), 24u) << "a limited walk never stops early";
            EXPECT_TRUE(eingehalten(staves[1], fall.v)) << testing::PrintToString(staves[1]);
        }
    }
}

TEST_F(Vorgaben, UnerfuellbareVorgabenSchreibenNichts)
{
    static const struct {
        std::vector<std::string> optionen;
        const char* meldung;
    } faelle[] = {
        {{"--umfang", "0", "--wiederholungen", "3"},
         "Keine Melodie mit 16 Noten erfuellt die Vorgaben (--umfang 0 --wiederholungen 3).\n"},
        {{"--gleichverteilt", "--umfang", "0", "--wiederholungen", "3"},
         "Keine Melodie mit 16 Noten erfuellt die Vorgaben (--umfang 0 --wiederholungen 3).\n"},
        {{"--gleichverteilt", "--wiederholungen", "1", "--umfang", "1", "--schluss-auf-anfang", "--laenge", "6"},
         "Keine Melodie mit 6 Noten erfuellt die Vorgaben (--umfang 1 --wiederholungen 1 --schluss-auf-anfang).\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        std::vector<std::string> argumente = fall.optionen;
        argumente.insert(argumente.end(), {"--startwert", "5"});
        const ergebnis lauf = ausfuehren(argumente);
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, "Zufaellige Folge wird konstruiert\n");
        EXPECT_EQ(lauf.meldungen, fall.meldung);
        EXPECT_FALSE(existiert(m_arbeit.datei("kanon.ly")));
    }
}

// Distinct melodies of the saved graph, every walk tried, against the number the program names.
TEST_F(Vorgaben, GleichverteiltNenntDieAnzahlDerMelodien)
{
    std::ifstream datei(m_arbeit.datei("graphendatei.txt"));
    kanondaten daten;
    std::ostringstream meldungen;
    ASSERT_TRUE(graphendatei_laden(datei, "graphendatei.txt", daten, meldungen));
    const graph& g = *daten.kanongraph;
    for (const auto& fall : {std::make_tuple(6, vorgaben{-1, -1, false}, std::vector<std::string>{}),
                             std::make_tuple(9, vorgaben{7, 2, true},
                                             std::vector<std::string>{"--umfang", "7", "--wiederholungen", "2",
                                                                      "--schluss-auf-anfang"})}) {
        const int laenge = std::get<0>(fall);
        const vorgaben v = std::get<1>(fall);
        const std::vector<std::string>& optionen = std::get<2>(fall);
        std::set<std::vector<int>> melodien;
        std::vector<int> melodie{0};
        std::function<void(int)> gehe = [&](int k) {
            melodie.push_back(melodie.back() + g.get_knoten(k).get_wert());
            if (static_cast<int>(melodie.size()) == laenge) {
                if (eingehalten(melodie, v))
                    melodien.insert(melodie);
            } else {
                for (int p = 0; p < g.get_knoten(k).get_anzahl_adjazenzen(); ++p)
                    gehe(g.get_knoten(k).get_adjazenz_nummer(p));
            }
            melodie.pop_back();
        };
        for (int k = 0; k < g.get_anzahl_knoten(); ++k)
            gehe(k);
        std::vector<std::string> argumente = optionen;
        argumente.insert(argumente.end(), {"--gleichverteilt", "--laenge", std::to_string(laenge), "--startwert", "1",
                                           "--ohne-lilypond"});
        const ergebnis lauf = ausfuehren(argumente);
        EXPECT_EQ(lauf.status, 0);
        const std::string zusatz =
            optionen.empty() ? "" : " unter den Vorgaben --umfang 7 --wiederholungen 2 --schluss-auf-anfang";
        EXPECT_EQ(lauf.meldungen, "Der Graph erlaubt " + std::to_string(melodien.size()) +
                                      " verschiedene Melodien mit " + std::to_string(laenge) + " Noten" + zusatz +
                                      ".\n");
        EXPECT_GT(melodien.size(), 50u);
    }
}

} // namespace
