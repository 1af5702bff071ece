// The tables of the ordinary walk of rounds and cadences against the level-by-level walk as
// oracle: on random graphs and option sets, and on the builder's graphs at lengths where the
// tables hold many levels, the same answer whether a melody exists, the same melody for the same
// seed and the same draws used.
#include <gtest/gtest.h>

#include "testhilfe.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kanondaten.h"
#include "melodiezaehlung.h"
#include "rundweg.h"
#include "rundzaehlung.h"

using namespace kanonsatz;

namespace {

// Small graphs with shared steps, loops, and rims on some of them; in half of them the
// successors of a node carry different steps, else successors may repeat or share a step.
struct zufallsfall {
    std::unique_ptr<graph> kanongraph;
    randknoten rand;
};

zufallsfall zufallsgraph(std::mt19937& erzeuger)
{
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(erzeuger); };
    zufallsfall fall;
    const int n = wuerfel(1, 9);
    fall.kanongraph = std::make_unique<graph>(n);
    std::vector<int> schritte;
    std::vector<std::vector<int>> nachfolger;
    for (int k = 0; k < n; ++k) {
        schritte.push_back(wuerfel(-3, 3));
        nachfolger.emplace_back();
        for (int i = wuerfel(0, 4); i > 0; --i)
            nachfolger.back().push_back(wuerfel(0, n - 1));
    }
    const bool verschieden = wuerfel(0, 1) == 0;
    for (int k = 0; k < n; ++k) {
        std::vector<int> eigene;
        for (int j : nachfolger[static_cast<std::size_t>(k)])
            if (!verschieden || std::none_of(eigene.begin(), eigene.end(), [&](int i) {
                    return schritte[static_cast<std::size_t>(i)] == schritte[static_cast<std::size_t>(j)];
                }))
                eigene.push_back(j);
        fall.kanongraph->einfuegen(
            k, knoten(schritte[static_cast<std::size_t>(k)], static_cast<int>(eigene.size()), eigene.data()));
    }
    if (wuerfel(0, 2) == 0)
        for (int k = 0; k < n; ++k) {
            fall.rand.anfang.push_back(static_cast<char>(wuerfel(0, 2) > 0));
            fall.rand.schluss.push_back(static_cast<char>(wuerfel(0, 2) > 0));
        }
    return fall;
}

// A round, a cadence or both, over one to three voices, with or without each melody limit.
melodievorgaben zufallsvorgaben(std::mt19937& erzeuger)
{
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(erzeuger); };
    const int art = wuerfel(0, 2);
    melodievorgaben::stimmen stimmen;
    if (art > 0) {
        stimmen.emplace_back(0, 0);
        for (int i = wuerfel(0, 2); i > 0; --i)
            stimmen.emplace_back(wuerfel(1, 4), wuerfel(-7, 7));
    }
    const melodievorgaben grenzen(wuerfel(0, 1) == 0 ? -1 : wuerfel(1, 6), wuerfel(0, 1) == 0 ? -1 : wuerfel(1, 3),
                                  wuerfel(0, 3) == 0);
    return grenzen.mit_schluss(art != 1, stimmen);
}

// The level-by-level walk and the tables agree for laenge notes: whether a melody exists, and
// for each seed the melody and the next number of the source after it.
void vergleichen(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, const randknoten& rand,
                 int startwert, const std::string& fall)
{
    const melodiezaehlung stufen(kanongraph, vorgaben, laenge, melodiezaehlung::art::wege, zaehlgrenzen(), nullptr,
                                 rand);
    const rundweg tabellen(kanongraph, vorgaben, laenge, rand);
    ASSERT_TRUE(stufen.vollstaendig()) << fall;
    if (!tabellen.vollstaendig()) {
        EXPECT_LT(laenge, vorgaben.kadenz_schritte() + 2) << fall;
        return;
    }
    ASSERT_EQ(sgn(stufen.anzahl()) != 0, tabellen.moeglich()) << fall;
    if (!tabellen.moeglich())
        return;
    for (int zug = 0; zug < 3; ++zug) {
        zufall alt(static_cast<std::uint32_t>(startwert + zug));
        const std::vector<int> erwartet = werte(stufen.ziehen(alt));
        const int danach_alt = alt.zufallszahl();
        zufall neu(static_cast<std::uint32_t>(startwert + zug));
        EXPECT_EQ(werte(tabellen.ziehen(neu)), erwartet) << fall << ", Startwert " << startwert + zug;
        EXPECT_EQ(neu.zufallszahl(), danach_alt) << fall;
    }
}

// The counts per first node and the level-by-level counts agree for a round of laenge notes,
// wherever the former serve: the number, and for each seed the fair draw and the next number of
// the source after it. True when they served.
bool zaehlungen_vergleichen(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge,
                            const randknoten& rand, int startwert, const std::string& fall)
{
    const rundzaehlung schnell(kanongraph, vorgaben, laenge, rand);
    if (!schnell.vollstaendig())
        return false;
    EXPECT_TRUE(schnell.ziehbar()) << fall; // small enough to draw from
    const melodiezaehlung stufen(kanongraph, vorgaben, laenge, melodiezaehlung::art::melodien, zaehlgrenzen(), nullptr,
                                 rand);
    EXPECT_TRUE(stufen.vollstaendig()) << fall;
    EXPECT_EQ(schnell.anzahl(), stufen.anzahl()) << fall;
    for (int zug = 0; zug < 3 && sgn(stufen.anzahl()) != 0 && schnell.ziehbar(); ++zug) {
        zufall alt(static_cast<std::uint32_t>(startwert + zug));
        const std::vector<int> erwartet = werte(stufen.ziehen(alt));
        const int danach_alt = alt.zufallszahl();
        zufall neu(static_cast<std::uint32_t>(startwert + zug));
        EXPECT_EQ(werte(schnell.ziehen(neu)), erwartet) << fall << ", Startwert " << startwert + zug;
        EXPECT_EQ(neu.zufallszahl(), danach_alt) << fall;
    }
    return true;
}

TEST(Rundweg, WieDerStufenweiseWegAufZufallsgraphen)
{
    std::mt19937 erzeuger(20261224);
    int moegliche = 0;
    int gezaehlt = 0;
    for (int fall = 0; fall < 3000; ++fall) {
        const zufallsfall g = zufallsgraph(erzeuger);
        const melodievorgaben vorgaben = zufallsvorgaben(erzeuger);
        const int laenge = std::uniform_int_distribution<int>(1, 12)(erzeuger);
        const rundweg tabellen(*g.kanongraph, vorgaben, laenge, g.rand);
        moegliche += tabellen.vollstaendig() && tabellen.moeglich() ? 1 : 0;
        vergleichen(*g.kanongraph, vorgaben, laenge, g.rand, fall,
                    "Fall " + std::to_string(fall) + " (" + vorgaben.beschreibung() + ", " + std::to_string(laenge) +
                        " Noten)");
        if (vorgaben.rund())
            gezaehlt += zaehlungen_vergleichen(*g.kanongraph, vorgaben, laenge, g.rand, fall,
                                               "Fall " + std::to_string(fall) + " gezaehlt")
                            ? 1
                            : 0;
        if (testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(moegliche, 200); // the cases are not all without a melody
    EXPECT_GT(gezaehlt, 300);  // nor all where counting walks would not count melodies
}

kanondaten laden(const std::string& name)
{
    std::istringstream eingabe(vorlage(name));
    kanondaten daten;
    std::ostringstream meldungen;
    EXPECT_TRUE(graphendatei_laden(eingabe, name, daten, meldungen)) << meldungen.str();
    return daten;
}

// Long melodies on the builder's graphs, modal and tonal (first nodes and end marks), where the
// pitch and the limits' keys span many levels.
TEST(Rundweg, WieDerStufenweiseWegAufGraphenDesBaumeisters)
{
    const melodievorgaben::stimmen stimmen{{0, 0}, {2, 4}, {4, -7}};
    const melodievorgaben vorgabensaetze[] = {
        melodievorgaben().mit_schluss(true, {}),
        melodievorgaben().mit_schluss(true, stimmen),
        melodievorgaben().mit_schluss(false, stimmen),
        melodievorgaben(5, 2, false).mit_schluss(true, {}),
        melodievorgaben(7, -1, true).mit_schluss(true, stimmen),
    };
    for (const char* name : {"graph_strasse.txt", "graph_tonal.txt", "graph_schlussmarken.txt"}) {
        const kanondaten daten = laden(name);
        for (const melodievorgaben& vorgaben : vorgabensaetze)
            for (int laenge : {9, 16, 30}) {
                const std::string fall =
                    std::string(name) + " (" + vorgaben.beschreibung() + ", " + std::to_string(laenge) + " Noten)";
                vergleichen(*daten.kanongraph, vorgaben, laenge, randknoten_von(daten, 0, laenge), laenge, fall);
                if (vorgaben.rund() && laenge < 30) {
                    EXPECT_TRUE(zaehlungen_vergleichen(*daten.kanongraph, vorgaben, laenge,
                                                       randknoten_von(daten, 0, laenge), laenge, fall))
                        << fall;
                }
            }
    }
}

} // namespace
