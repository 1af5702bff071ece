// Counting canons: the builder's counts against melodies enumerated one by one with every window
// judged by the rules, the growth rate against the ratio of long counts, and the whole table.
#include "regeln.h"
#include "schlichte_suche.h"
#include "suche.h"
#include "umgebung.h"

#include <gmpxx.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

// True when the window of e.kanon_tiefe steps, started on pitch 0, passes every rule the
// builder applies: the opening chord, each slot the window's notes complete, the closing slots.
bool fenster_zulaessig(const einstellungen& e, const std::vector<int>& schritte)
{
    satzmatrix satz;
    satz_leeren(satz);
    setze(e, satz, 0, 0);
    bool gut = eroeffnung_besteht(e, satz) == 1;
    int ton = 0;
    for (int d = 1; gut && d <= e.kanon_tiefe; ++d) {
        ton += schritte[static_cast<std::size_t>(d - 1)];
        setze(e, satz, ton, d);
        gut = spalte_besteht(e, satz, d) == 1;
    }
    return gut && schluss_besteht(e, satz) == 1;
}

// Every admissible window, by trying every step sequence within the leap.
std::set<std::vector<int>> alle_fenster(const einstellungen& e)
{
    std::set<std::vector<int>> fenster;
    std::vector<int> schritte(static_cast<std::size_t>(e.kanon_tiefe), -e.maxsprung);
    for (;;) {
        if (fenster_zulaessig(e, schritte)) {
            fenster.insert(schritte);
        }
        std::size_t k = 0;
        while (k < schritte.size() && schritte[k] == e.maxsprung) {
            schritte[k++] = -e.maxsprung;
        }
        if (k == schritte.size()) {
            return fenster;
        }
        ++schritte[k];
    }
}

// Melodies of n notes: for n-1 steps up to a window, the distinct beginnings of admissible
// windows; beyond, the step sequences each of whose windows is admissible, grown step by step.
long long melodien(const std::set<std::vector<int>>& fenster, int tiefe, int sprung, int n)
{
    if (n - 1 <= tiefe) {
        std::set<std::vector<int>> anfaenge;
        for (const auto& f : fenster) {
            anfaenge.insert(std::vector<int>(f.begin(), f.begin() + (n - 1)));
        }
        return static_cast<long long>(anfaenge.size());
    }
    long long anzahl = 0;
    std::vector<std::vector<int>> offen(fenster.begin(), fenster.end());
    while (!offen.empty()) {
        std::vector<int> folge = offen.back();
        offen.pop_back();
        if (static_cast<int>(folge.size()) == n - 1) {
            ++anzahl;
            continue;
        }
        // The window that a further step x would close: the last tiefe - 1 steps, then x.
        std::vector<int> letztes(folge.end() - (tiefe - 1), folge.end());
        letztes.push_back(0);
        for (int x = -sprung; x <= sprung; ++x) {
            letztes.back() = x;
            if (fenster.count(letztes) != 0) {
                std::vector<int> laenger = folge;
                laenger.push_back(x);
                offen.push_back(laenger);
            }
        }
    }
    return anzahl;
}

std::vector<std::string> argumente(const einstellungen& e, int bis)
{
    std::vector<std::string> a;
    for (int v = 1; v < e.anz_stim; ++v) {
        a.push_back("--stimme");
        a.push_back(std::to_string(e.r_abs[v]) + ":" + std::to_string(e.i_abs[v]));
    }
    a.insert(a.end(), {"--sprung", std::to_string(e.maxsprung), "--ohne-liste", "--zaehlen", std::to_string(bis),
                       "--knoten", "1000000"});
    if (e.quarte == quartenregel::dissonant) {
        a.push_back("--quarte-dissonant");
    }
    return a;
}

// The counts of a table that the program printed, and its growth-rate line.
std::vector<mpz_class> gezaehlt(const std::string& ausgabe, std::string& rate)
{
    std::istringstream zeilen(ausgabe.substr(ausgabe.find("#Noten\tKanons\n") + 14));
    std::vector<mpz_class> zahlen;
    std::string zeile;
    while (std::getline(zeilen, zeile) && zeile[0] != '#') {
        zahlen.emplace_back(zeile.substr(zeile.find('\t') + 1));
    }
    rate = zeile;
    return zahlen;
}

// The whole program runs with pools of its own, so these tests hold none.
TEST(Zaehlung, KanonsWieEinzelnAbgezaehlteMelodien)
{
    // (rhythmic, intervallic) distances, fourth rule (2 dissonant), largest leap.
    static const einsatz faelle[] = {
        {{{1, 2}}, 2, 2},
        {{{2, 4}, {4, -7}}, 1, 3},
        {{{2, 4}, {4, -7}}, 2, 3},
        {{{0, 4}}, 1, 3},
        {{{0, 3}, {1, -7}}, 2, 2},
        {{{1, 4}, {2, -3}, {3, 7}}, 2, 2},
        {{{1, -2}, {1, 5}, {2, 2}, {2, -7}}, 1, 2},
        {{{3, 7}}, 1, 3},
    };
    for (const einsatz& fall : faelle) {
        const einstellungen e = einsatz_setzen(fall);
        std::ostringstream name;
        for (const auto& [r, i] : fall.stimmen) {
            name << r << ":" << i << " ";
        }
        name << "Sprung " << fall.sprung << " Quarte " << fall.quart;
        SCOPED_TRACE(name.str());
        const std::set<std::vector<int>> fenster = alle_fenster(e);
        const lauf l = programm_aufrufen(argumente(e, 10));
        ASSERT_EQ(l.status, 0) << l.meldungen;
        std::string rate;
        const std::vector<mpz_class> zahlen = gezaehlt(l.ausgabe, rate);
        ASSERT_EQ(zahlen.size(), 10u);
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(zahlen[static_cast<std::size_t>(n - 1)].get_str(),
                      std::to_string(melodien(fenster, e.kanon_tiefe, e.maxsprung, n)))
                << n << " Noten";
        }
    }
}

// For a graph whose cycles share no period the ratio of successive counts tends to the rate.
TEST(Zaehlung, WachstumsrateIstDasVerhaeltnisLangerZaehlungen)
{
    static const struct {
        einsatz schema;
        const char* rate;
    } faelle[] = {
        {{{{1, 2}}, 2, 2}, "#Wachstumsrate 2.414214"}, // 1 + sqrt(2)
        {{{{2, 4}, {4, -7}}, 1, 3}, "#Wachstumsrate 1.658911"},
        {{{{4, 3}, {2, -2}}, 1, 2}, "#Wachstumsrate 2.515311"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.rate);
        const lauf l = programm_aufrufen(argumente(einsatz_setzen(fall.schema), 1000));
        std::string rate;
        const std::vector<mpz_class> zahlen = gezaehlt(l.ausgabe, rate);
        ASSERT_EQ(zahlen.size(), 1000u);
        EXPECT_EQ(rate, fall.rate);
        const double verhaeltnis = mpq_class(zahlen[999], zahlen[998]).get_d();
        EXPECT_NEAR(verhaeltnis, std::stod(rate.substr(15)), 1e-6);
    }
}

// With one voice a third higher one note later, fourths dissonant and leaps up to a third, the
// counts obey V(n) = 2 V(n-1) + V(n-2) exactly: a check across the whole range of sizes.
TEST(ZaehlungGanz, ExakteZahlenUeberAlleGroessen)
{
    const lauf l = programm_aufrufen(
        {"--stimme", "1:2", "--quarte-dissonant", "--sprung", "2", "--ohne-liste", "--zaehlen", "1000"});
    std::string rate;
    const std::vector<mpz_class> zahlen = gezaehlt(l.ausgabe, rate);
    ASSERT_EQ(zahlen.size(), 1000u);
    EXPECT_EQ(zahlen[0], 1);
    EXPECT_EQ(zahlen[1], 3);
    for (std::size_t n = 2; n < zahlen.size(); ++n) {
        ASSERT_EQ(zahlen[n], 2 * zahlen[n - 1] + zahlen[n - 2]) << n + 1 << " Noten";
    }
    EXPECT_GT(mpz_sizeinbase(zahlen.back().get_mpz_t(), 2), 1000u);
}

TEST(ZaehlungGanz, OhneKreisKeinEndloserKanon)
{
    const lauf l =
        programm_aufrufen({"--stimme", "2:4", "--stimme", "3:5", "--sprung", "2", "--ohne-liste", "--zaehlen", "8"});
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, "Untersuchung der Moeglichkeiten\nSackgassen werden entfernt\nInzidenzlisten erstellen\n"
                         "Umnummerieren\n#Anzahl der Kanons nach Zahl der Noten\n#Noten\tKanons\n"
                         "1\t1\n2\t2\n3\t2\n4\t2\n5\t2\n6\t1\n7\t0\n8\t0\n"
                         "#Wachstumsrate 0\n#Kein Kanon laesst sich beliebig fortsetzen.\n");
    EXPECT_NE(l.graphendatei.find("#Insgesamt 0 Knoten\n"), std::string::npos);
}

// In the dialogue the table follows the listing, before the save question; dead ends kept or
// removed, the counts are the same.
TEST(ZaehlungGanz, TabelleNachDerListeImDialog)
{
    const lauf entfernt = programm_aufrufen({"--zaehlen", "3"}, "1 2 n j 2 j j n");
    const lauf behalten = programm_aufrufen({"--zaehlen", "3"}, "1 2 n j 2 n j n");
    const std::string tabelle = "#Anzahl der Kanons nach Zahl der Noten\n#Noten\tKanons\n1\t1\n2\t3\n3\t7\n"
                                "#Wachstumsrate 2.414214\nGraph abspeichern? (j/n)\n";
    for (const lauf* l : {&entfernt, &behalten}) {
        EXPECT_EQ(l->status, 0);
        const std::size_t stelle = l->ausgabe.find(tabelle);
        ASSERT_NE(stelle, std::string::npos) << l->ausgabe;
        EXPECT_EQ(l->ausgabe.substr(stelle - l->graphendatei.size(), l->graphendatei.size()), l->graphendatei);
    }
}

} // namespace
