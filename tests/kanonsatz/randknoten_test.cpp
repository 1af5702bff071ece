// Walks that begin only on some nodes and end only on marked ones: the counts, the feasibility
// tables and the draws against every walk enumerated and judged directly, on random graphs and
// on the hand-made tonal graph; the fair walk against the exact uniform distribution; the whole
// program's count line, its Grundton and its walk without options on a graph with node details.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "erreichbarkeit.h"
#include "main.h"
#include "melodiewahl.h"
#include "melodiezaehlung.h"
#include "testhilfe.h"

using namespace kanonsatz;

namespace {

// A graph with its rims: step and successors per node, and which nodes may begin and end.
struct beispielgraph {
    std::vector<int> schritt;
    std::vector<std::vector<int>> nachfolger;
    std::vector<char> anfang;  // empty: every node
    std::vector<char> schluss; // empty: every node
};

std::unique_ptr<graph> graph_aus(const beispielgraph& b)
{
    auto g = std::make_unique<graph>(static_cast<int>(b.schritt.size()));
    for (std::size_t k = 0; k < b.schritt.size(); ++k)
        g->einfuegen(static_cast<int>(k),
                     knoten(b.schritt[k], static_cast<int>(b.nachfolger[k].size()), b.nachfolger[k].data()));
    return g;
}

randknoten rand_aus(const beispielgraph& b)
{
    randknoten rand;
    rand.anfang = b.anfang;
    rand.schluss = b.schluss;
    rand.beschreibung = "x";
    return rand;
}

// Random graphs; with verschieden every node has a step of its own, so that a melody names its
// walk and a melody the oracle admits was sung by an admitted walk.
beispielgraph zufallsgraph(std::mt19937& erzeuger, int knoten_hoechstens, bool verschieden)
{
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(erzeuger); };
    beispielgraph b;
    const int n = wuerfel(1, verschieden ? std::min(knoten_hoechstens, 15) : knoten_hoechstens);
    std::vector<int> schritte{-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7};
    std::shuffle(schritte.begin(), schritte.end(), erzeuger);
    for (int k = 0; k < n; ++k) {
        b.schritt.push_back(verschieden ? schritte[static_cast<std::size_t>(k)] : wuerfel(-2, 2));
        std::vector<int> nach(static_cast<std::size_t>(wuerfel(0, 3)));
        for (int& j : nach)
            j = wuerfel(0, n - 1);
        b.nachfolger.push_back(nach);
    }
    if (wuerfel(0, 3) != 0)
        for (int k = 0; k < n; ++k)
            b.anfang.push_back(static_cast<char>(wuerfel(0, 1)));
    if (wuerfel(0, 3) != 0)
        for (int k = 0; k < n; ++k)
            b.schluss.push_back(static_cast<char>(wuerfel(0, 1)));
    return b;
}

struct grenzen {
    int umfang;
    int wiederholungen;
    bool schluss_auf_anfang;
};

bool haelt(const std::vector<int>& melodie, const grenzen& v)
{
    return haelt_vorgaben(melodie, v.umfang, v.wiederholungen, v.schluss_auf_anfang);
}

// The oracle: every walk of laenge - 1 nodes whose first node may begin and whose last node may
// end, as the melody it sings, kept when it holds the limits.
std::set<std::vector<int>> erlaubte_melodien(const beispielgraph& b, int laenge, const grenzen& v)
{
    const auto darf = [](const std::vector<char>& liste, int k) {
        return liste.empty() || liste[static_cast<std::size_t>(k)] != 0;
    };
    std::set<std::vector<int>> melodien;
    const int n = static_cast<int>(b.schritt.size());
    if (laenge == 1) {
        for (int k = 0; k < n; ++k)
            if (darf(b.anfang, k))
                melodien.insert({0});
        return melodien;
    }
    std::vector<int> melodie{0};
    std::function<void(int)> gehe = [&](int k) {
        melodie.push_back(melodie.back() + b.schritt[static_cast<std::size_t>(k)]);
        if (static_cast<int>(melodie.size()) == laenge) {
            if (darf(b.schluss, k) && haelt(melodie, v))
                melodien.insert(melodie);
        } else {
            for (int j : b.nachfolger[static_cast<std::size_t>(k)])
                gehe(j);
        }
        melodie.pop_back();
    };
    for (int k = 0; k < n; ++k)
        if (darf(b.anfang, k))
            gehe(k);
    return melodien;
}

const grenzen grenzsaetze[] = {
    {-1, -1, false}, {2, -1, false}, {-1, 1, false}, {-1, -1, true}, {3, 2, true},
};

std::string spur(int versuch, int laenge, const grenzen& v)
{
    return "Versuch " + std::to_string(versuch) + ", Laenge " + std::to_string(laenge) + ", Umfang " +
           std::to_string(v.umfang) + ", Wiederholungen " + std::to_string(v.wiederholungen) + ", Schluss " +
           std::to_string(v.schluss_auf_anfang);
}

// The fair count, the ordinary walk's feasibility (level by level and by the tables) and every
// draw of the three against the oracle.
TEST(Randknoten, ZaehlungUndWegeWieAbgezaehlt)
{
    std::mt19937 erzeuger(20261224);
    int moegliche = 0;
    for (int versuch = 0; versuch < 200; ++versuch) {
        const beispielgraph b = zufallsgraph(erzeuger, 7, versuch % 2 == 0);
        const auto g = graph_aus(b);
        const randknoten rand = rand_aus(b);
        const int laenge = std::uniform_int_distribution<int>(1, 8)(erzeuger);
        for (const grenzen& v : grenzsaetze) {
            SCOPED_TRACE(spur(versuch, laenge, v));
            const melodievorgaben vorgaben(v.umfang, v.wiederholungen, v.schluss_auf_anfang);
            const std::set<std::vector<int>> erwartet = erlaubte_melodien(b, laenge, v);
            const melodiezaehlung melodien(*g, vorgaben, laenge, melodiezaehlung::art::melodien, zaehlgrenzen(),
                                           nullptr, rand);
            ASSERT_TRUE(melodien.vollstaendig());
            EXPECT_EQ(melodien.anzahl(), mpz_class(static_cast<unsigned long>(erwartet.size())));
            const melodiezaehlung wege(*g, vorgaben, laenge, melodiezaehlung::art::wege, zaehlgrenzen(), nullptr, rand);
            EXPECT_EQ(wege.anzahl(), erwartet.empty() ? 0 : 1);
            const erreichbarkeit tabellen(*g, vorgaben, laenge, erreichbarkeit::standard_speicher, nullptr, rand);
            ASSERT_TRUE(tabellen.vollstaendig());
            EXPECT_EQ(tabellen.moeglich(), !erwartet.empty());
            if (erwartet.empty())
                continue;
            ++moegliche;
            for (std::uint32_t startwert = 1; startwert <= 3; ++startwert) {
                zufall quelle(startwert);
                EXPECT_EQ(erwartet.count(werte(melodien.ziehen(quelle))), 1u);
                EXPECT_EQ(erwartet.count(werte(wege.ziehen(quelle))), 1u);
                EXPECT_EQ(erwartet.count(werte(tabellen.ziehen(quelle))), 1u);
            }
        }
    }
    EXPECT_GT(moegliche, 300);
}

// Long walks, where the levels repeat and an ending on the first pitch goes through the sums of
// the rest: the tables draw what the level-by-level walk draws, with as many draws.
TEST(Randknoten, TabellenWieDieEbenenweiseZaehlung)
{
    std::mt19937 erzeuger(1224);
    int moegliche = 0;
    for (int versuch = 0; versuch < 150; ++versuch) {
        const beispielgraph b = zufallsgraph(erzeuger, 25, false);
        const auto g = graph_aus(b);
        const randknoten rand = rand_aus(b);
        const int laenge = std::uniform_int_distribution<int>(2, 80)(erzeuger);
        for (const grenzen& v : grenzsaetze) {
            SCOPED_TRACE(spur(versuch, laenge, v));
            const melodievorgaben vorgaben(v.umfang, v.wiederholungen, v.schluss_auf_anfang);
            const melodiezaehlung orakel(*g, vorgaben, laenge, melodiezaehlung::art::wege, zaehlgrenzen(), nullptr,
                                         rand);
            ASSERT_TRUE(orakel.vollstaendig());
            const erreichbarkeit tabellen(*g, vorgaben, laenge, erreichbarkeit::standard_speicher, nullptr, rand);
            ASSERT_TRUE(tabellen.vollstaendig());
            ASSERT_EQ(tabellen.moeglich(), orakel.anzahl() == 1);
            if (!tabellen.moeglich())
                continue;
            ++moegliche;
            for (std::uint32_t startwert = 1; startwert <= 3; ++startwert) {
                zufall quelle(startwert);
                const std::vector<int> gezogen = werte(tabellen.ziehen(quelle));
                const int danach = quelle.zufallszahl();
                zufall orakelquelle(startwert);
                EXPECT_EQ(gezogen, werte(orakel.ziehen(orakelquelle)));
                EXPECT_EQ(danach, orakelquelle.zufallszahl()) << "as many draws";
            }
        }
    }
    EXPECT_GT(moegliche, 150);
}

// ---- The hand-made graphs with node details ----

kanondaten laden(const std::string& dateiname)
{
    std::ifstream datei(dateiname);
    kanondaten daten;
    std::ostringstream meldungen;
    EXPECT_TRUE(graphendatei_laden(datei, dateiname, daten, meldungen)) << meldungen.str();
    return daten;
}

// The graph of a file as the oracle sees it for melodies of `laenge` notes: the walk begins on
// the nodes of the Grundton's pitch class (on a tonal graph) and ends on the marked ones (on a
// graph with marks); with marks a melody of 2 to largest distance + 1 notes begins only on a
// node marked as a beginning, and one of one note is there when the file's verdict on it for
// the Grundton (on a modal graph its only one) says so.
beispielgraph aus_datei(const kanondaten& daten, int grundton, int laenge)
{
    beispielgraph b;
    const graph& g = *daten.kanongraph;
    const bool kurz = daten.schlussmarken && laenge >= 2 && laenge <= daten.schema->get_max_abstand() + 1;
    const bool einton_da =
        !daten.schlussmarken || daten.einton[daten.tonal ? static_cast<std::size_t>(grundton) : 0] != 0;
    for (int k = 0; k < g.get_anzahl_knoten(); ++k) {
        const auto uk = static_cast<std::size_t>(k);
        b.schritt.push_back(g.get_knoten(k).get_wert());
        b.nachfolger.emplace_back();
        for (int p = 0; p < g.get_knoten(k).get_anzahl_adjazenzen(); ++p)
            b.nachfolger.back().push_back(g.get_knoten(k).get_adjazenz_nummer(p));
        const bool klasse = !daten.tonal || daten.tonklasse[uk] == grundton;
        if (laenge == 1)
            b.anfang.push_back(einton_da ? 1 : 0);
        else
            b.anfang.push_back(klasse && (!kurz || daten.anfang[uk] != 0) ? 1 : 0);
        if (daten.schlussmarken)
            b.schluss.push_back(daten.schluss[uk]);
    }
    return b;
}

const std::string tonname_deutsch = "cdefgah";

// Pearson's statistic of the fair draws against equal chances, under the 0.999 quantile of the
// chi-square distribution (Wilson-Hilferty).
void gleichverteilt_pruefen(const melodiezaehlung& auswahl, const std::set<std::vector<int>>& alle)
{
    const int zuege = static_cast<int>(alle.size()) * 200;
    std::map<std::vector<int>, int> haeufigkeit;
    zufall quelle(4711);
    for (int z = 0; z < zuege; ++z)
        ++haeufigkeit[werte(auswahl.ziehen(quelle))];
    ASSERT_EQ(haeufigkeit.size(), alle.size()) << "every melody is drawn, and none else";
    for (const auto& [melodie, anzahl] : haeufigkeit)
        ASSERT_EQ(alle.count(melodie), 1u);
    const double erwartet = static_cast<double>(zuege) / static_cast<double>(alle.size());
    double chi2 = 0;
    for (const auto& [melodie, anzahl] : haeufigkeit)
        chi2 += (anzahl - erwartet) * (anzahl - erwartet) / erwartet;
    const double f = static_cast<double>(alle.size() - 1);
    const double schranke = f * std::pow(1 - 2 / (9 * f) + 3.0902 * std::sqrt(2 / (9 * f)), 3);
    EXPECT_LT(chi2, schranke) << alle.size() << " Melodien, " << zuege << " Zuege";
}

TEST(Tonal, GleichverteiltUeberDieAbgezaehltenMelodien)
{
    const kanondaten daten = laden(KANONSATZ_TESTDATEN "/graph_tonal.txt");
    ASSERT_TRUE(daten.tonal && daten.schlussmarken);
    for (const auto& [grundton, laenge] : {std::pair{0, 8}, std::pair{1, 8}, std::pair{2, 7}}) {
        SCOPED_TRACE(tonname_deutsch.substr(static_cast<std::size_t>(grundton), 1));
        const std::set<std::vector<int>> alle =
            erlaubte_melodien(aus_datei(daten, grundton, laenge), laenge, {-1, -1, false});
        ASSERT_GT(alle.size(), 20u);
        const melodiezaehlung auswahl(*daten.kanongraph, melodievorgaben(), laenge, melodiezaehlung::art::melodien,
                                      zaehlgrenzen(), nullptr, randknoten_von(daten, grundton, laenge));
        ASSERT_EQ(auswahl.anzahl(), mpz_class(static_cast<unsigned long>(alle.size())));
        gleichverteilt_pruefen(auswahl, alle);
    }
}

// Without options the walk on a graph with node details is the walk with options: it begins on
// c and ends on a marked node, and has all its notes.
TEST(Tonal, OhneOptionenBeginntUndEndetWieErlaubt)
{
    for (const char* name : {"graph_tonal.txt", "graph_schlussmarken.txt"}) {
        SCOPED_TRACE(name);
        const kanondaten daten = laden(std::string(KANONSATZ_TESTDATEN "/") + name);
        const satz_einstellungen ohne;
        ASSERT_FALSE(ohne.mit_optionen);
        const std::set<std::vector<int>> alle =
            erlaubte_melodien(aus_datei(daten, 0, ohne.laenge), ohne.laenge, {-1, -1, false});
        ASSERT_FALSE(alle.empty());
        std::set<std::vector<int>> gezogen;
        for (std::uint32_t startwert = 1; startwert <= 40; ++startwert) {
            zufall quelle(startwert);
            folge melodie(0, nullptr);
            ASSERT_TRUE(melodie_ziehen(ohne, daten, quelle, melodie, std::cerr));
            EXPECT_EQ(alle.count(werte(melodie)), 1u) << startwert;
            gezogen.insert(werte(melodie));
        }
        EXPECT_GT(gezogen.size(), 5u);
    }
}

// ---- The program ----

class TonalerSatz : public testing::Test
{
protected:
    TonalerSatz() { datei_schreiben(m_arbeit.datei("graphendatei.txt"), vorlage("graph_tonal.txt")); }

    ergebnis ausfuehren(const std::vector<std::string>& argumente) const
    {
        return starten(satzaufruf(m_arbeit.pfad(), argumente, "/nonexistent"));
    }

    // The leader's notes: the staff of schema (0 0), (2 4) that comes second, read from its
    // note names (c' is 0).
    std::vector<int> fuehrungsstimme() const
    {
        const std::string partitur = datei_lesen(m_arbeit.datei("kanon.ly"));
        const std::size_t anfang = partitur.find("\\new Staff", partitur.find("\\new Staff") + 1);
        std::istringstream woerter(partitur.substr(anfang, partitur.find("\\bar", anfang) - anfang));
        std::vector<int> toene;
        std::string wort;
        while (woerter >> wort) {
            const std::size_t buchstabe = std::string("cdefgab").find(wort[0]);
            const std::string marken = wort.substr(1, wort.size() - 2);
            if (buchstabe == std::string::npos || wort.back() != '1' ||
                marken.find_first_not_of("',") != std::string::npos)
                continue;
            toene.push_back(static_cast<int>(buchstabe) +
                            7 * (static_cast<int>(std::count(marken.begin(), marken.end(), '\'')) -
                                 static_cast<int>(std::count(marken.begin(), marken.end(), ',')) - 1));
        }
        return toene;
    }

    temp_ordner m_arbeit;
};

// The count line names the melodies the oracle finds for the Grundton, and the leader's first
// note is the Grundton; every note keeps its pitch class from the graph (the melody moves
// by whole octaves only). The lengths include one note and melodies shorter than a window.
TEST_F(TonalerSatz, ZaehlzeileUndGrundton)
{
    const kanondaten daten = laden(m_arbeit.datei("graphendatei.txt"));
    int gefunden = 0;
    for (int grundton = 0; grundton < 7; ++grundton) {
        for (const int laenge : {1, 2, 3, 6}) {
            SCOPED_TRACE(std::to_string(grundton) + ", Laenge " + std::to_string(laenge));
            const std::set<std::vector<int>> alle =
                erlaubte_melodien(aus_datei(daten, grundton, laenge), laenge, {-1, -1, false});
            const std::string name = tonname_deutsch.substr(static_cast<std::size_t>(grundton), 1);
            const std::string noten = std::to_string(laenge) + " Noten";
            const ergebnis lauf = ausfuehren({"--gleichverteilt", "--grundton", name, "--laenge",
                                              std::to_string(laenge), "--startwert", "3", "--ohne-lilypond"});
            if (alle.empty()) {
                EXPECT_EQ(lauf.status, 2);
                EXPECT_EQ(lauf.meldungen, "Keine Melodie mit " + noten + ", die auf dem Grundton " + name +
                                              " beginnt und auf einem Schlussknoten endet, laesst sich im Graphen "
                                              "gehen.\n");
                continue;
            }
            ++gefunden;
            EXPECT_EQ(lauf.status, 0);
            EXPECT_EQ(lauf.meldungen, "Der Graph erlaubt " + std::to_string(alle.size()) +
                                          " verschiedene Melodien mit " + noten + ".\n");
            const std::vector<int> fuehrung = fuehrungsstimme();
            ASSERT_EQ(fuehrung.size(), static_cast<std::size_t>(laenge));
            std::vector<int> relativ;
            for (int ton : fuehrung)
                relativ.push_back(ton - fuehrung[0]);
            EXPECT_EQ(alle.count(relativ), 1u);
            EXPECT_EQ(((fuehrung[0] % 7) + 7) % 7, grundton);
        }
    }
    EXPECT_GT(gefunden, 14);
}

// On a graph without node details --grundton draws the same melody as the run without it and
// only moves the canon, by at most three steps, so that the leader begins on the Grundton.
TEST_F(TonalerSatz, GrundtonAufModalemGraphenLegtNurDieLageFest)
{
    datei_schreiben(m_arbeit.datei("graphendatei.txt"), vorlage("graph_strasse.txt"));
    ASSERT_EQ(ausfuehren({"--startwert", "5", "--ohne-lilypond"}).status, 0);
    const std::vector<int> zentriert = fuehrungsstimme();
    ASSERT_EQ(zentriert.size(), 16u);
    for (int grundton = 0; grundton < 7; ++grundton) {
        SCOPED_TRACE(grundton);
        const std::string name = tonname_deutsch.substr(static_cast<std::size_t>(grundton), 1);
        ASSERT_EQ(ausfuehren({"--startwert", "5", "--ohne-lilypond", "--grundton", name}).status, 0);
        const std::vector<int> fuehrung = fuehrungsstimme();
        ASSERT_EQ(fuehrung.size(), zentriert.size());
        const int verschoben = fuehrung[0] - zentriert[0];
        EXPECT_EQ(((fuehrung[0] % 7) + 7) % 7, grundton);
        EXPECT_LE(std::abs(verschoben), 3);
        for (std::size_t i = 0; i < fuehrung.size(); ++i)
            EXPECT_EQ(fuehrung[i], zentriert[i] + verschoben);
    }
}

TEST_F(TonalerSatz, GrundtonBWirdAbgelehnt)
{
    for (const char* falsch : {"b", "H", "cis", ""}) {
        SCOPED_TRACE(falsch);
        const ergebnis lauf = ausfuehren({"--grundton", falsch});
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.meldungen.substr(0, lauf.meldungen.find('\n') + 1),
                  "kanonsatz: Ungueltiger Wert \"" + std::string(falsch) +
                      "\" fuer --grundton (erlaubt: c, d, e, f, g, a, h; das deutsche h ist das englische b).\n");
        EXPECT_FALSE(existiert(m_arbeit.datei("kanon.ly")));
    }
}

// Short melodies on both hand-made graphs: counted as the oracle counts them, for one note by
// the file's verdict, and the beginnings of the file decide (a count from every node differs).
TEST(Tonal, KurzeMelodienBeginnenOben)
{
    int anders = 0;
    for (const char* name : {"graph_tonal.txt", "graph_schlussmarken.txt"}) {
        const kanondaten daten = laden(std::string(KANONSATZ_TESTDATEN "/") + name);
        for (int grundton = 0; grundton < (daten.tonal ? 7 : 1); ++grundton) {
            for (int laenge = 1; laenge <= 5; ++laenge) {
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(grundton) + ", " + std::to_string(laenge));
                const std::set<std::vector<int>> alle =
                    erlaubte_melodien(aus_datei(daten, grundton, laenge), laenge, {-1, -1, false});
                const melodiezaehlung gezaehlt(*daten.kanongraph, melodievorgaben(), laenge,
                                               melodiezaehlung::art::melodien, zaehlgrenzen(), nullptr,
                                               randknoten_von(daten, grundton, laenge));
                EXPECT_EQ(gezaehlt.anzahl(), mpz_class(static_cast<unsigned long>(alle.size())));
                const std::size_t ueberall =
                    erlaubte_melodien(aus_datei(daten, grundton, 20), laenge, {-1, -1, false}).size();
                anders += laenge > 1 && ueberall != alle.size() ? 1 : 0;
            }
        }
    }
    EXPECT_GT(anders, 2);
}

} // namespace
