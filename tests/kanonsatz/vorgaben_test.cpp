// The melody limits through the whole program: every drawn canon keeps them, on many seeds and
// with the ordinary and the fair walk; limits no melody can meet end the run with a message;
// the fair walk names the number of distinct melodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "erreichbarkeit.h"
#include "lilypond_partitur.h"
#include "main.h"
#include "zufall.h"
#include "testhilfe.h"

using namespace kanonsatz;
namespace fs = std::filesystem;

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
    return haelt_vorgaben(melodie, v.umfang, v.wiederholungen, v.schluss);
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
        // Keys too many for the tables per node: the walk goes level by level instead.
        {{"--umfang", "70", "--wiederholungen", "100", "--schluss-auf-anfang"}, {70, 100, true}},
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

// ---- The walk with options on graphs with dead ends ----

// Whether some walk of the graph spells the melody: the nodes that can have sung it so far.
bool ist_weg(const graph& g, const std::vector<int>& melodie)
{
    std::set<int> orte;
    for (int k = 0; k < g.get_anzahl_knoten(); ++k)
        orte.insert(k);
    for (std::size_t i = 1; i < melodie.size(); ++i) {
        std::set<int> weiter;
        for (int k : orte)
            if (g.get_knoten(k).get_wert() == melodie[i] - melodie[i - 1])
                for (int p = 0; p < g.get_knoten(k).get_anzahl_adjazenzen(); ++p)
                    weiter.insert(g.get_knoten(k).get_adjazenz_nummer(p));
        if (weiter.empty() && i + 1 < melodie.size())
            return false;
        if (i + 1 == melodie.size())
            return std::any_of(orte.begin(), orte.end(),
                               [&](int k) { return g.get_knoten(k).get_wert() == melodie[i] - melodie[i - 1]; });
        orte = weiter;
    }
    return true;
}

kanondaten laden(const std::string& dateiname)
{
    std::ifstream datei(dateiname);
    kanondaten daten;
    std::ostringstream meldungen;
    EXPECT_TRUE(graphendatei_laden(datei, dateiname, daten, meldungen)) << meldungen.str();
    return daten;
}

// A graph with dead ends: with options every seed gives exactly the notes asked, each melody a
// walk of the graph; where no walk is that long, status 2 and nothing written.
TEST_F(Vorgaben, SackgassenGebenDieVerlangteLaenge)
{
    datei_schreiben(m_arbeit.datei("graphendatei.txt"), vorlage("graph_sackgassen.txt"));
    const kanondaten daten = laden(m_arbeit.datei("graphendatei.txt"));
    for (int startwert = 1; startwert <= 30; ++startwert) {
        SCOPED_TRACE(startwert);
        const ergebnis lauf =
            ausfuehren({"--startwert", std::to_string(startwert), "--laenge", "16", "--ohne-lilypond"});
        ASSERT_EQ(lauf.status, 0) << lauf.meldungen;
        EXPECT_EQ(lauf.meldungen, "");
        const std::vector<std::vector<int>> staves = systeme(datei_lesen(m_arbeit.datei("kanon.ly")));
        ASSERT_EQ(staves.size(), 3u);
        // The voices (2, 2), (0, 0), (4, -3) sorted from the top: the leader sings the second staff.
        ASSERT_EQ(staves[1].size(), 16u);
        std::vector<int> melodie;
        for (int ton : staves[1])
            melodie.push_back(ton - staves[1][0]);
        EXPECT_TRUE(ist_weg(*daten.kanongraph, melodie)) << testing::PrintToString(melodie);
    }

    // Node 0 rises a step into node 1, which falls back and ends: no walk sings more than 3 notes.
    datei_schreiben(m_arbeit.datei("kurz.txt"), "1\n0 0\n2\n0 1 1 1\n1 -1 0\n");
    const ergebnis drei = ausfuehren({"--graph", "kurz.txt", "--laenge", "3", "--startwert", "4", "--ohne-lilypond"});
    ASSERT_EQ(drei.status, 0) << drei.meldungen;
    EXPECT_EQ(systeme(datei_lesen(m_arbeit.datei("kanon.ly"))), (std::vector<std::vector<int>>{{0, 1, 0}}));
    fs::remove(m_arbeit.datei("kanon.ly"));
    const ergebnis vier = ausfuehren({"--graph", "kurz.txt", "--laenge", "4", "--startwert", "4"});
    EXPECT_EQ(vier.status, 2);
    EXPECT_EQ(vier.ausgabe, "Zufaellige Folge wird konstruiert\n");
    EXPECT_EQ(vier.meldungen,
              "Keine Melodie mit 4 Noten laesst sich im Graphen gehen; jeder Weg endet vorher in einer Sackgasse.\n");
    EXPECT_FALSE(existiert(m_arbeit.datei("kanon.ly")));
}

// Without options the walk of old, draws and all, with one line when it ends in a dead end.
TEST_F(Vorgaben, OhneOptionenDerAlteWegMitHinweis)
{
    datei_schreiben(m_arbeit.datei("graphendatei.txt"), vorlage("graph_sackgassen.txt"));
    kanondaten daten = laden(m_arbeit.datei("graphendatei.txt"));
    int vorzeitig = 0;
    for (std::uint32_t startwert = 1; startwert <= 30; ++startwert) {
        SCOPED_TRACE(startwert);
        satz_einstellungen einstellungen;
        einstellungen.graphendatei = m_arbeit.datei("graphendatei.txt");
        einstellungen.ausgabe = m_arbeit.datei("kanon.ly");
        einstellungen.startwert_gegeben = true; // the clock's seed of second `startwert`
        einstellungen.startwert = startwert;
        einstellungen.ohne_lilypond = true;
        std::ostringstream meldungen;
        std::streambuf* const vorher = std::cerr.rdbuf(meldungen.rdbuf());
        const int status = kanonsatz_ausfuehren(einstellungen);
        std::cerr.rdbuf(vorher);
        ASSERT_EQ(status, 0);
        zufall quelle(startwert);
        const folge alt = daten.kanongraph->zufallsfolge(16, quelle);
        std::ostringstream erwartet;
        lilypond_partitur_schreiben(anordnung(*daten.schema, alt, partiturvorgaben()), erwartet);
        EXPECT_EQ(datei_lesen(einstellungen.ausgabe), erwartet.str());
        const int noten = alt.get_laenge();
        vorzeitig += noten < 16 ? 1 : 0;
        EXPECT_EQ(meldungen.str(), noten < 16 ? "Die Melodie endet nach " + std::to_string(noten) +
                                                    " von 16 Noten in einer Sackgasse des Graphen.\n"
                                              : "");
    }
    EXPECT_GT(vorzeitig, 5);
}

// Ten thousand notes within a tenth on the road of one canon, every limit kept; above 2,000
// notes an engraving run gets a note on how long it takes.
TEST_F(Vorgaben, LangeMelodienUnterVorgaben)
{
    for (const auto& fall :
         {std::make_pair(std::vector<std::string>{"--umfang", "9"}, vorgaben{9, -1, false}),
          std::make_pair(std::vector<std::string>{"--umfang", "9", "--wiederholungen", "2", "--schluss-auf-anfang"},
                         vorgaben{9, 2, true})}) {
        std::vector<std::string> argumente = fall.first;
        argumente.insert(argumente.end(), {"--laenge", "10000", "--startwert", "11", "--ohne-lilypond"});
        SCOPED_TRACE(testing::PrintToString(argumente));
        const ergebnis lauf = ausfuehren(argumente);
        ASSERT_EQ(lauf.status, 0) << lauf.meldungen;
        EXPECT_EQ(lauf.meldungen, "");
        const std::vector<std::vector<int>> staves = systeme(datei_lesen(m_arbeit.datei("kanon.ly")));
        ASSERT_EQ(staves.size(), 3u);
        EXPECT_EQ(staves[1].size(), 10000u);
        EXPECT_TRUE(eingehalten(staves[1], fall.second));
    }
    const ergebnis gesetzt = ausfuehren({"--umfang", "9", "--laenge", "2001", "--startwert", "1"});
    EXPECT_EQ(gesetzt.status, 0);
    EXPECT_EQ(gesetzt.meldungen.substr(0, gesetzt.meldungen.find('\n') + 1),
              "Hinweis: Der Notensatz von 2001 Noten durch Lilypond dauert lange; mit --ohne-lilypond entfaellt er, "
              "mit --musicxml laesst sich der Kanon in einem Notenprogramm oeffnen.\n");
}

// A hundred thousand notes ending on the first pitch, without a range, on the road of one canon:
// the walk's own melody, a walk of the graph, ending where it began, repeats limited or not.
TEST_F(Vorgaben, HunderttausendNotenZurueckZumAnfang)
{
    const kanondaten daten = laden(m_arbeit.datei("graphendatei.txt"));
    for (const int wiederholungen : {-1, 2}) {
        SCOPED_TRACE(wiederholungen);
        const melodievorgaben grenzen(-1, wiederholungen, true);
        const erreichbarkeit weg(*daten.kanongraph, grenzen, 100000);
        ASSERT_TRUE(weg.vollstaendig() && weg.moeglich());
        zufall quelle(17);
        const folge gezogen = weg.ziehen(quelle);
        std::vector<int> melodie;
        for (int i = 0; i < gezogen.get_laenge(); ++i)
            melodie.push_back(gezogen.get_wert(i));
        ASSERT_EQ(melodie.size(), 100000u);
        EXPECT_EQ(melodie.back(), melodie.front());
        EXPECT_TRUE(eingehalten(melodie, vorgaben{-1, wiederholungen, true}));
        EXPECT_GT(*std::max_element(melodie.begin(), melodie.end()), 100) << "the melody wanders far";
        EXPECT_TRUE(ist_weg(*daten.kanongraph, melodie));
    }
}

// A fair walk too long for its exact counts names the longest length it can draw, and that one works.
TEST_F(Vorgaben, GleichverteiltZuLangNenntDieHoechsteLaenge)
{
    const ergebnis lauf = ausfuehren(
        {"--gleichverteilt", "--schluss-auf-anfang", "--laenge", "5000", "--startwert", "2", "--ohne-lilypond"});
    EXPECT_EQ(lauf.status, 2);
    const std::string anfang = "Die Laenge 5000 ist fuer die gleichverteilte Auswahl auf diesem Graphen zu gross "
                               "(hoechstens ";
    ASSERT_EQ(lauf.meldungen.substr(0, anfang.size()), anfang);
    const std::string hoechstens =
        lauf.meldungen.substr(anfang.size(), lauf.meldungen.find(' ', anfang.size()) - anfang.size());
    EXPECT_EQ(lauf.meldungen, anfang + hoechstens + " Noten).\n");
    const ergebnis passend = ausfuehren(
        {"--gleichverteilt", "--schluss-auf-anfang", "--laenge", hoechstens, "--startwert", "2", "--ohne-lilypond"});
    EXPECT_EQ(passend.status, 0) << passend.meldungen;
    EXPECT_GT(std::stoi(hoechstens), 100);
}

} // namespace

// Finding the longest length a fair walk fits takes seconds here: on a terminal standard error
// shows one line rewritten in place and erased before the refusal; into a file only the refusal.
TEST_F(Vorgaben, FortschrittNurAufDemTerminal)
{
    const std::vector<std::string> argumente = {"--gleichverteilt", "--laenge", "20000",
                                                "--startwert",      "1",        "--ohne-lilypond"};
    aufruf am_terminal = satzaufruf(m_arbeit.pfad(), argumente, "/nonexistent");
    am_terminal.fehler_am_terminal = true;
    aufruf in_datei = satzaufruf(m_arbeit.pfad(), argumente, "/nonexistent");
    kindprozess terminal(am_terminal);
    kindprozess datei(in_datei);
    const ergebnis mit = terminal.abwarten();
    const ergebnis ohne = datei.abwarten();
    EXPECT_EQ(mit.status, 2);
    EXPECT_EQ(ohne.status, 2);
    const std::string ablehnung = "Die Laenge 20000 ist fuer die gleichverteilte Auswahl auf diesem Graphen zu gross";
    EXPECT_EQ(ohne.meldungen.find(ablehnung), 0u) << ohne.meldungen;
    EXPECT_EQ(ohne.meldungen.find('\r'), std::string::npos) << ohne.meldungen;
    const std::string zeile = "\r\033[KLaengste moegliche Laenge suchen: ";
    const std::size_t erste = mit.meldungen.find(zeile);
    ASSERT_NE(erste, std::string::npos) << mit.meldungen;
    const std::size_t geloescht = mit.meldungen.rfind("\r\033[K" + ablehnung);
    EXPECT_NE(geloescht, std::string::npos) << "the line is erased before the refusal: " << mit.meldungen;
    EXPECT_GT(geloescht, erste);
}
