// Rounds and cadences in the walk: the counts against every closed walk enumerated and its
// melody judged by the rules written out again, the fair draw against the uniform distribution
// over those melodies (chi-square with a fixed seed), and the ordinary walk drawing only them.
#include <gtest/gtest.h>

#include "testhilfe.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kanondaten.h"
#include "melodiewahl.h"
#include "melodiezaehlung.h"

using namespace kanonsatz;

namespace {

// A graph as plain lists: the step and successors of each node, and which nodes may begin and
// end a melody (empty: every node).
struct graphbeschreibung {
    std::vector<int> schritt;
    std::vector<std::vector<int>> nachfolger;
    std::vector<char> anfang;
    std::vector<char> schluss;
};

std::unique_ptr<graph> graph_aus(const graphbeschreibung& b)
{
    auto g = std::make_unique<graph>(static_cast<int>(b.schritt.size()));
    for (std::size_t k = 0; k < b.schritt.size(); ++k)
        g->einfuegen(static_cast<int>(k),
                     knoten(b.schritt[k], static_cast<int>(b.nachfolger[k].size()), b.nachfolger[k].data()));
    return g;
}

graphbeschreibung aus_datei(const kanondaten& daten)
{
    graphbeschreibung b;
    const graph& g = *daten.kanongraph;
    for (int k = 0; k < g.get_anzahl_knoten(); ++k) {
        b.schritt.push_back(g.get_knoten(k).get_wert());
        b.nachfolger.emplace_back();
        for (int p = 0; p < g.get_knoten(k).get_anzahl_adjazenzen(); ++p)
            b.nachfolger.back().push_back(g.get_knoten(k).get_adjazenz_nummer(p));
    }
    return b;
}

// Small graphs with shared steps (several walks spell one melody), loops, and random rims.
graphbeschreibung zufallsgraph(std::mt19937& erzeuger)
{
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(erzeuger); };
    graphbeschreibung b;
    const int n = wuerfel(1, 7);
    for (int k = 0; k < n; ++k) {
        b.schritt.push_back(wuerfel(-2, 2));
        b.nachfolger.emplace_back();
        for (int i = wuerfel(0, 4); i > 0; --i)
            b.nachfolger.back().push_back(wuerfel(0, n - 1));
    }
    if (wuerfel(0, 1) == 1)
        for (int k = 0; k < n; ++k) {
            b.anfang.push_back(static_cast<char>(wuerfel(0, 2) > 0));
            b.schluss.push_back(static_cast<char>(wuerfel(0, 2) > 0));
        }
    return b;
}

randknoten rand_von(const graphbeschreibung& b)
{
    randknoten rand;
    rand.anfang = b.anfang;
    rand.schluss = b.schluss;
    return rand;
}

// What a run asks, as the rules say it: a round, a cadence over the voices (rhythmic,
// intervallic), and the melody limits.
struct schlussvorgabe {
    bool rund;
    bool kadenz;
    int umfang;
    int wiederholungen;
    bool schluss_auf_anfang;
};

int klasse(int ton)
{
    return ((ton % 7) + 7) % 7;
}

// The cadence written out: the last note on the first note's pitch class, a second before it,
// and the chord of every voice at the leader's last note inside the triad on that class with it
// lowest.
bool hat_kadenz(const std::vector<int>& m, const std::vector<std::pair<int, int>>& stimmen)
{
    const int l = static_cast<int>(m.size());
    if (l < 2 || klasse(m.back()) != klasse(m.front()) || std::abs(m.back() - m[m.size() - 2]) != 1)
        return false;
    std::vector<int> akkord;
    for (const auto& [r, i] : stimmen) {
        if (l - 1 - r < 0)
            return false;
        akkord.push_back(m[static_cast<std::size_t>(l - 1 - r)] + i);
    }
    for (int ton : akkord) {
        const int ueber = klasse(ton - m.front());
        if (ueber != 0 && ueber != 2 && ueber != 4)
            return false;
    }
    return klasse(*std::min_element(akkord.begin(), akkord.end()) - m.front()) == 0;
}

bool darf(const std::vector<char>& liste, int k)
{
    return liste.empty() || liste[static_cast<std::size_t>(k)] != 0;
}

bool folgt(const graphbeschreibung& b, int von, int nach)
{
    const std::vector<int>& n = b.nachfolger[static_cast<std::size_t>(von)];
    return std::find(n.begin(), n.end(), nach) != n.end();
}

// Every melody of `laenge` notes some walk spells that begins and ends where the rims allow;
// for a round the walk closes: a further node steps back to the first pitch and leads to the
// first node (one note: a node of step 0 that follows itself).
std::set<std::vector<int>> alle_runden(const graphbeschreibung& b, int laenge, const schlussvorgabe& v,
                                       const std::vector<std::pair<int, int>>& stimmen)
{
    std::set<std::vector<int>> melodien;
    const auto zulassen = [&](const std::vector<int>& m) {
        if (haelt_vorgaben(m, v.umfang, v.wiederholungen, v.schluss_auf_anfang) &&
            (!v.kadenz || hat_kadenz(m, stimmen)))
            melodien.insert(m);
    };
    const int n = static_cast<int>(b.schritt.size());
    if (laenge == 1) {
        for (int k = 0; k < n; ++k)
            if (darf(b.anfang, k) &&
                (!v.rund || (b.schritt[static_cast<std::size_t>(k)] == 0 && folgt(b, k, k) && darf(b.schluss, k))))
                zulassen({0});
        if (n == 0 && !v.rund)
            zulassen({0});
        return melodien;
    }
    std::vector<int> m{0};
    std::function<void(int, int)> gehe = [&](int erster, int k) {
        m.push_back(m.back() + b.schritt[static_cast<std::size_t>(k)]);
        if (static_cast<int>(m.size()) == laenge) {
            bool geschlossen = !v.rund;
            for (int j = 0; j < n && !geschlossen; ++j)
                geschlossen =
                    folgt(b, k, j) && m.back() + b.schritt[static_cast<std::size_t>(j)] == 0 && folgt(b, j, erster);
            if (geschlossen && darf(b.schluss, k))
                zulassen(m);
        } else {
            for (int w : b.nachfolger[static_cast<std::size_t>(k)])
                gehe(erster, w);
        }
        m.pop_back();
    };
    for (int k = 0; k < n; ++k)
        if (darf(b.anfang, k))
            gehe(k, k);
    return melodien;
}

melodievorgaben vorgaben_von(const schlussvorgabe& v, const std::vector<std::pair<int, int>>& stimmen)
{
    return melodievorgaben(v.umfang, v.wiederholungen, v.schluss_auf_anfang)
        .mit_schluss(v.rund, v.kadenz ? stimmen : melodievorgaben::stimmen());
}

const schlussvorgabe schlussvorgaben[] = {
    {true, false, -1, -1, false}, {false, true, -1, -1, false}, {true, true, -1, -1, false},
    {true, false, 2, -1, false},  {true, false, -1, 1, false},  {true, false, -1, -1, true},
    {false, true, 3, 2, false},   {true, true, 4, 2, true},
};

// Schemas for the cadence: one voice, a voice a fourth below, whose note may be the chord's
// third or fifth in the bass, and three voices.
const std::vector<std::pair<int, int>> schemata[] = {{{0, 0}}, {{0, 0}, {2, -3}}, {{0, 0}, {1, 2}, {3, -5}}};

TEST(Rundkanon, AnzahlWieAbgezaehlteGeschlosseneWege)
{
    std::mt19937 erzeuger(20261224);
    std::map<std::string, int> mit_melodien; // per option set, the cases that have some melody
    for (int versuch = 0; versuch < 1000; ++versuch) {
        const graphbeschreibung b = zufallsgraph(erzeuger);
        const auto g = graph_aus(b);
        const int laenge = std::uniform_int_distribution<int>(1, 8)(erzeuger);
        const auto& stimmen = schemata[versuch % 3];
        for (const schlussvorgabe& v : schlussvorgaben) {
            SCOPED_TRACE("Versuch " + std::to_string(versuch) + ", Laenge " + std::to_string(laenge) + ", " +
                         vorgaben_von(v, stimmen).beschreibung());
            const std::set<std::vector<int>> erwartet = alle_runden(b, laenge, v, stimmen);
            const melodievorgaben vorgaben = vorgaben_von(v, stimmen);
            const melodiezaehlung melodien(*g, vorgaben, laenge, melodiezaehlung::art::melodien, zaehlgrenzen(),
                                           nullptr, rand_von(b));
            ASSERT_TRUE(melodien.vollstaendig());
            EXPECT_EQ(melodien.anzahl(), mpz_class(static_cast<unsigned long>(erwartet.size())));
            const melodiezaehlung wege(*g, vorgaben, laenge, melodiezaehlung::art::wege, zaehlgrenzen(), nullptr,
                                       rand_von(b));
            EXPECT_EQ(wege.anzahl(), erwartet.empty() ? 0 : 1);
            if (erwartet.empty())
                continue;
            ++mit_melodien[vorgaben.beschreibung()];
            for (std::uint32_t startwert = 1; startwert <= 3; ++startwert) {
                zufall quelle(startwert);
                EXPECT_EQ(erwartet.count(werte(melodien.ziehen(quelle))), 1u);
                EXPECT_EQ(erwartet.count(werte(wege.ziehen(quelle))), 1u);
            }
        }
    }
    ASSERT_EQ(mit_melodien.size(), std::size(schlussvorgaben));
    for (const auto& [welche, faelle] : mit_melodien)
        EXPECT_GE(faelle, 5) << welche;
}

// Pearson's statistic of the fair draws against equal chances, under the 0.999 quantile of the
// chi-square distribution (Wilson-Hilferty); every melody drawn is one of them.
void gleichverteilt_pruefen(const melodiezaehlung& auswahl, const std::set<std::vector<int>>& alle)
{
    const int zuege = static_cast<int>(alle.size()) * 200;
    std::map<std::vector<int>, int> haeufigkeit;
    zufall quelle(4711);
    for (int z = 0; z < zuege; ++z)
        ++haeufigkeit[werte(auswahl.ziehen(quelle))];
    for (const auto& [melodie, anzahl] : haeufigkeit)
        ASSERT_EQ(alle.count(melodie), 1u) << testing::PrintToString(melodie);
    ASSERT_EQ(haeufigkeit.size(), alle.size()) << "every melody is drawn";
    const double erwartet = static_cast<double>(zuege) / static_cast<double>(alle.size());
    double chi2 = 0;
    for (const auto& [melodie, anzahl] : haeufigkeit)
        chi2 += (anzahl - erwartet) * (anzahl - erwartet) / erwartet;
    const double f = static_cast<double>(alle.size() - 1);
    const double schranke = f * std::pow(1 - 2 / (9 * f) + 3.0902 * std::sqrt(2 / (9 * f)), 3);
    EXPECT_LT(chi2, schranke) << alle.size() << " Melodien, " << zuege << " Zuege";
}

kanondaten laden(const std::string& pfad)
{
    std::istringstream eingabe(datei_lesen(pfad));
    kanondaten daten;
    std::ostringstream meldungen;
    EXPECT_TRUE(graphendatei_laden(eingabe, pfad, daten, meldungen)) << meldungen.str();
    return daten;
}

// The builder's graph of the road of one canon: the rounds of 8 notes, and those of 14 notes
// without a note three times in a row, each equally likely.
TEST(Rundkanon, GleichverteiltUeberDieGeschlossenenWege)
{
    const kanondaten daten = laden(KANONSATZ_TESTDATEN "/graph_strasse.txt");
    const graphbeschreibung b = aus_datei(daten);
    for (const auto& [laenge, wiederholungen] : {std::pair{8, -1}, std::pair{14, 2}}) {
        SCOPED_TRACE(laenge);
        const schlussvorgabe v{true, false, -1, wiederholungen, false};
        const std::set<std::vector<int>> alle = alle_runden(b, laenge, v, {});
        ASSERT_GT(alle.size(), 10u);
        const melodiezaehlung auswahl(*daten.kanongraph, vorgaben_von(v, {}), laenge, melodiezaehlung::art::melodien);
        ASSERT_EQ(auswahl.anzahl(), mpz_class(static_cast<unsigned long>(alle.size())));
        gleichverteilt_pruefen(auswahl, alle);
    }
}

// Through the run's settings: the ordinary walk and the fair one under --rund --kadenz draw
// only such rounds, and --schluss-gemeinsam lifts the end marks the melody would need.
TEST(Rundkanon, MelodiewahlNachDenEinstellungen)
{
    const kanondaten daten = laden(KANONSATZ_TESTDATEN "/graph_strasse.txt");
    const graphbeschreibung b = aus_datei(daten);
    const std::vector<std::pair<int, int>> stimmen = {{0, 0}, {2, 4}, {4, -7}};
    const std::set<std::vector<int>> alle = alle_runden(b, 16, {true, true, -1, -1, false}, stimmen);
    ASSERT_EQ(alle.size(), 2u);
    for (const bool gleichverteilt : {false, true}) {
        satz_einstellungen einstellungen;
        einstellungen.mit_optionen = true;
        einstellungen.rund = einstellungen.kadenz = true;
        einstellungen.gleichverteilt = gleichverteilt;
        std::set<std::vector<int>> gezogen;
        for (std::uint32_t startwert = 1; startwert <= 20; ++startwert) {
            zufall quelle(startwert);
            folge melodie(0, nullptr);
            ASSERT_TRUE(melodie_ziehen(einstellungen, daten, quelle, melodie, std::cerr));
            EXPECT_EQ(alle.count(werte(melodie)), 1u) << testing::PrintToString(werte(melodie));
            gezogen.insert(werte(melodie));
        }
        EXPECT_EQ(gezogen, alle);
    }

    const kanondaten markiert = laden(KANONSATZ_TESTDATEN "/graph_schlussmarken.txt");
    graphbeschreibung mit_marken = aus_datei(markiert);
    mit_marken.schluss = markiert.schluss;
    std::set<std::size_t> anzahlen;
    for (const bool gemeinsam : {false, true}) {
        SCOPED_TRACE(gemeinsam);
        graphbeschreibung ohne_marken = mit_marken;
        if (gemeinsam)
            ohne_marken.schluss.clear();
        const std::set<std::vector<int>> erwartet = alle_runden(ohne_marken, 10, {true, false, -1, -1, false}, {});
        anzahlen.insert(erwartet.size());
        satz_einstellungen einstellungen;
        einstellungen.mit_optionen = true;
        einstellungen.rund = true;
        einstellungen.schluss_gemeinsam = gemeinsam;
        einstellungen.laenge = 10;
        std::ostringstream zahl;
        ASSERT_TRUE(melodien_zaehlen(einstellungen, markiert, zahl, std::cerr));
        EXPECT_EQ(zahl.str(), "Der Graph erlaubt " + std::to_string(erwartet.size()) +
                                  " verschiedene Melodien mit 10 Noten unter den Vorgaben --rund.\n");
    }
    EXPECT_EQ(anzahlen.size(), 2u) << "the end marks bind without a common ending";
}

// The program in a folder of its own with the road of one canon; lilypond is never found.
class Rundsatz : public testing::Test
{
protected:
    Rundsatz() { datei_schreiben(m_arbeit.datei("graphendatei.txt"), vorlage("graph_strasse.txt")); }

    ergebnis ausfuehren(std::vector<std::string> argumente) const
    {
        argumente.insert(argumente.end(), {"--startwert", "1"});
        return starten(satzaufruf(m_arbeit.pfad(), argumente, "/nonexistent"));
    }
    std::set<std::string> namen() const
    {
        std::set<std::string> namen;
        for (const auto& eintrag : std::filesystem::directory_iterator(m_arbeit.pfad()))
            namen.insert(eintrag.path().filename().string());
        return namen;
    }

    temp_ordner m_arbeit;
};

// --nur-zaehlen names the number on standard output and touches nothing, not even the folder
// of a score that could not be written.
TEST_F(Rundsatz, NurZaehlenNenntDieAnzahlUndSchreibtNichts)
{
    const kanondaten daten = laden(m_arbeit.datei("graphendatei.txt"));
    const std::size_t runden = alle_runden(aus_datei(daten), 8, {true, false, -1, -1, false}, {}).size();
    const struct {
        std::vector<std::string> argumente;
        std::string ausgabe;
    } faelle[] = {
        {{"--nur-zaehlen", "--rund", "--laenge", "8", "--ausgabe", "fehlt/k.ly"},
         "Der Graph erlaubt " + std::to_string(runden) +
             " verschiedene Melodien mit 8 Noten unter den Vorgaben --rund.\n"},
        {{"--nur-zaehlen"}, "Der Graph erlaubt 14095 verschiedene Melodien mit 16 Noten.\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const ergebnis lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.ausgabe, fall.ausgabe);
        EXPECT_EQ(lauf.meldungen, "");
        EXPECT_EQ(namen(), std::set<std::string>{"graphendatei.txt"});
    }
}

// No melody qualifies, or the melody is too short for a final chord of every voice: a German
// line naming why, status 2, nothing written.
TEST_F(Rundsatz, OhneMelodieSchreibtNichts)
{
    const std::string gezogen = "Zufaellige Folge wird konstruiert\n";
    const std::string keine = "Keine Melodie mit 12 Noten erfuellt die Vorgaben (--rund --kadenz).\n";
    const struct {
        std::vector<std::string> argumente;
        std::string ausgabe;
        std::string meldung;
    } faelle[] = {
        {{"--rund", "--kadenz", "--laenge", "12"}, gezogen, keine},
        {{"--rund", "--kadenz", "--laenge", "12", "--gleichverteilt", "--musicxml", "k.musicxml"}, gezogen, keine},
        {{"--rund", "--kadenz", "--laenge", "12", "--nur-zaehlen"}, "", keine},
        // 270 melodies without a note twice in a row, none of them a round
        {{"--rund", "--schluss-gemeinsam", "--wiederholungen", "1", "--laenge", "12"},
         gezogen,
         "Keine Melodie mit 12 Noten erfuellt die Vorgaben (--wiederholungen 1 --rund).\n"},
        {{"--kadenz", "--laenge", "4"},
         gezogen,
         "kanonsatz: --kadenz braucht eine Melodie von mindestens 5 Noten, damit beim letzten Ton der "
         "Fuehrungsstimme alle Stimmen singen (--laenge 4).\n"},
        {{"--schluss-gemeinsam", "--laenge", "3", "--nur-zaehlen"},
         "",
         "kanonsatz: --schluss-gemeinsam braucht eine Melodie von mindestens 5 Noten, damit beim letzten Ton der "
         "Fuehrungsstimme alle Stimmen singen (--laenge 3).\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const ergebnis lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, fall.ausgabe);
        EXPECT_EQ(lauf.meldungen, fall.meldung);
        EXPECT_EQ(namen(), std::set<std::string>{"graphendatei.txt"});
    }
}

} // namespace
