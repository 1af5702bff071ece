// The listing: a hand-built graph as a whole expected text, and the graph of the road of
// one canon checked against the voice-leading rules by an independent brute-force judge.
#include "ausgabe.h"
#include "einstellungen.h"
#include "faltung.h"
#include "graphendatei.h"
#include "regeln.h"
#include "bauplatz.h"
#include "suche.h"
#include "umgebung.h"
#include "zeilenweise_liste.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

class Liste : public Baukasten
{
};

// Covers a step of 0, a node without successors, one without predecessors, a member that is
// not listed, a third voice and the G3 line "#3\tTerz abw. \t4 5 \t2 1 ".
TEST_F(Liste, HandgebauterGraphErgibtDenGanzenText)
{
    schema({{1, 2}, {0, -35}}, 7, 2);
    es.r_abs[3] = 9; // a stale fourth voice of an earlier canon is not listed
    knoten* n1 = neuer_knoten(0);
    knoten* mitglied = neuer_knoten(0);
    knoten* n2 = neuer_knoten(7);
    knoten* n3 = neuer_knoten(-2);
    knoten* n4 = neuer_knoten(3);
    knoten* n5 = neuer_knoten(-4);
    anhaengen(n1, n3);
    anhaengen(n2, n3);
    anhaengen(n3, n4);
    anhaengen(n3, n5);
    anhaengen(n5, n1);
    for (knoten* k : {n1, n2, n3, n4, n5}) {
        k->vertreter = k;
    }
    mitglied->vertreter = n1;
    graphknoten_zaehlen(platz());
    ASSERT_EQ(inzidenzlisten_erstellen(platz()), 1);
    umnummerieren(platz());
    std::ostringstream text;
    kgra_kopf(es, text);
    kgraph(platz(), text);
    EXPECT_EQ(text.str(), datei_lesen(KANONGRAPH_DATEN "/handgraph.txt"));
}

// Counts the folded graph, makes its predecessor lists and numbers it, then writes both sections
// from the program's writer and from the line-by-line one.
void beide_listen(const einstellungen& e, bauplatz& platz, std::string& stueckweise, std::string& zeilenweise)
{
    graphknoten_zaehlen(platz);
    ASSERT_EQ(inzidenzlisten_erstellen(platz), 1);
    umnummerieren(platz);
    std::ostringstream a;
    kgra_kopf(e, a);
    kgraph(platz, a);
    std::ostringstream b;
    zeilenweise_kgra_kopf(e, b);
    zeilenweise_kgraph(platz, b);
    stueckweise = a.str();
    zeilenweise = b.str();
}

// The listing in pieces against the line-by-line listing on the graphs of real schemas: texts
// of many pieces, dead ends kept and removed, one-step windows, no window at all.
TEST_F(Liste, StueckweiseWieZeilenweiseFuerEchteGraphen)
{
    neu_anlegen(100000);
    const struct {
        std::initializer_list<std::pair<int, int>> stimmen;
        int sprung;
        int quart;
        bool sackgassen;
    } faelle[] = {
        {{{5, 10}}, 3, 1, true},
        {{{5, 10}}, 3, 1, false},
        {{{2, 4}, {4, -7}}, 3, 1, true},
        {{{1, 2}}, 2, 2, false},
        {{{0, 2}}, 2, 1, false},
        {{{0, 1}}, 3, 1, true},
        {{{3, -9}, {1, 4}, {6, 2}, {2, -14}}, 4, 2, false},
    };
    for (const auto& f : faelle) {
        platz().zuruecksetzen();
        schema(f.stimmen, f.sprung, f.quart);
        fenster_suchen(es, platz());
        ASSERT_FALSE(platz().knotenpool_erschoepft());
        fenster_verknuepfen(es, platz());
        verschmelzen(es, platz());
        alle_umschreiben(platz());
        if (f.sackgassen) {
            sackgassen_loeschen(platz());
        }
        std::string stueckweise;
        std::string zeilenweise;
        ASSERT_NO_FATAL_FAILURE(beide_listen(es, platz(), stueckweise, zeilenweise));
        EXPECT_EQ(stueckweise, zeilenweise)
            << platz().knoten_vergeben() << " Knoten, " << zeilenweise.size() << " Bytes";
    }
}

// The builder's listing of real graphs (dead ends kept and removed, five voices, a graph of
// thousands of nodes) is in the shared format: its records read back and written again by the
// shared writer give exactly its machine-readable lines, byte for byte.
TEST_F(Liste, MaschinenzeilenImGemeinsamenFormat)
{
    neu_anlegen(100000);
    const struct {
        std::initializer_list<std::pair<int, int>> stimmen;
        int sprung;
        int quart;
        bool sackgassen;
    } faelle[] = {
        {{{2, 4}, {4, -7}}, 3, 1, true},
        {{{5, 10}}, 3, 1, false},
        {{{1, 2}}, 2, 2, false},
        {{{2, 4}, {4, -7}, {6, -3}, {9, -14}}, 3, 1, true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::pair<int, int>>(f.stimmen)));
        platz().zuruecksetzen();
        schema(f.stimmen, f.sprung, f.quart);
        fenster_suchen(es, platz());
        ASSERT_FALSE(platz().knotenpool_erschoepft());
        fenster_verknuepfen(es, platz());
        verschmelzen(es, platz());
        alle_umschreiben(platz());
        if (f.sackgassen) {
            sackgassen_loeschen(platz());
        }
        graphknoten_zaehlen(platz());
        ASSERT_EQ(inzidenzlisten_erstellen(platz()), 1);
        umnummerieren(platz());
        ASSERT_GT(platz().graphknoten(), 0);
        std::ostringstream liste;
        kgra_kopf(es, liste);
        kgraph(platz(), liste);
        std::istringstream datei(liste.str());
        std::ostringstream lesefehler;
        graphendaten daten;
        ASSERT_TRUE(graphendaten_lesen(datei, "graphendatei.txt", daten, lesefehler)) << lesefehler.str();
        EXPECT_EQ(static_cast<int>(daten.schritt.size()), platz().graphknoten());
        std::ostringstream wieder;
        graphendaten_schreiben(daten, wieder);
        const std::string text = liste.str();
        const std::size_t schema_anfang = text.find("#Maschinenlesbare Ausgabe des Kanonschemas\n");
        const std::size_t graph_anfang = text.find("#Insgesamt ");
        const std::size_t knoten_anfang = text.find("#Maschinenlesbare Ausgabe\n");
        ASSERT_NE(knoten_anfang, std::string::npos);
        EXPECT_EQ(wieder.str(), text.substr(schema_anfang, graph_anfang - schema_anfang) + text.substr(knoten_anfang));
    }
}

// One node with 30,000 predecessors, whose line alone spans several pieces.
TEST_F(Liste, StueckweiseWieZeilenweiseFuerLangeZeile)
{
    neu_anlegen(40000);
    schema({{4, 7}}, 7, 1);
    knoten* mitte = neuer_knoten(-7);
    for (int i = 0; i < 30000; ++i) {
        knoten* k = neuer_knoten(i % 15 - 7);
        anhaengen(k, mitte);
        k->vertreter = k;
    }
    anhaengen(mitte, &platz().knoten_bei(platz().knoten_vergeben() - 1));
    mitte->vertreter = mitte;
    std::string stueckweise;
    std::string zeilenweise;
    ASSERT_NO_FATAL_FAILURE(beide_listen(es, platz(), stueckweise, zeilenweise));
    const std::size_t anfang = zeilenweise.find("\n#1\tOktav abw. \t");
    ASSERT_NE(anfang, std::string::npos);
    EXPECT_GT(zeilenweise.find('\n', anfang + 1) - anfang, 150000u) << "the line of the middle node";
    EXPECT_EQ(stueckweise, zeilenweise);
}

// A stream buffer that takes the first `grenze` bytes and fails from there on, as a file at its
// size limit does.
class begrenzter_puffer : public std::streambuf
{
public:
    explicit begrenzter_puffer(std::size_t grenze) : m_grenze(grenze) {}
    std::string text;

protected:
    int_type overflow(int_type zeichen) override
    {
        if (traits_type::eq_int_type(zeichen, traits_type::eof()) || text.size() >= m_grenze) {
            return traits_type::eof();
        }
        text.push_back(traits_type::to_char_type(zeichen));
        return zeichen;
    }
    std::streamsize xsputn(const char* zeichen, std::streamsize anzahl) override
    {
        const std::size_t genommen = std::min(static_cast<std::size_t>(anzahl), m_grenze - text.size());
        text.append(zeichen, genommen);
        return static_cast<std::streamsize>(genommen);
    }

private:
    std::size_t m_grenze;
};

// The listing written as it is formatted, into the transcript and the graph file side by side, on
// one thread and on several: both get the whole text, and when one of them fails midway it holds
// the text up to there while the other still gets all of it.
TEST_F(Liste, ListeUndGraphendateiScheiternGetrennt)
{
    neu_anlegen(100000);
    schema({{5, 10}}, 3, 1);
    fenster_suchen(es, platz());
    ASSERT_FALSE(platz().knotenpool_erschoepft());
    fenster_verknuepfen(es, platz());
    verschmelzen(es, platz());
    alle_umschreiben(platz());
    sackgassen_loeschen(platz());
    std::string stueckweise;
    std::string zeilenweise;
    ASSERT_NO_FATAL_FAILURE(beide_listen(es, platz(), stueckweise, zeilenweise));
    const std::size_t ganz = zeilenweise.size();
    ASSERT_GT(ganz, 200000u);
    const struct {
        int faeden;
        std::size_t liste; // bytes the transcript takes
        std::size_t datei; // bytes the graph file takes
    } faelle[] = {
        {1, ganz, ganz},     {3, ganz, ganz},         {8, ganz, ganz},        {1, ganz / 3, ganz},
        {4, ganz / 3, ganz}, {4, ganz, ganz / 2 + 1}, {8, 100, ganz - 70000}, {8, ganz - 1, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.faeden) + " Threads, Liste " + std::to_string(f.liste) + ", Datei " +
                     std::to_string(f.datei));
        begrenzter_puffer liste(f.liste);
        begrenzter_puffer datei(f.datei);
        std::ostream liste_strom(&liste);
        std::ostream datei_strom(&datei);
        graph_schreiben(es, platz(), f.faeden, liste_strom, &datei_strom);
        EXPECT_TRUE(liste.text == zeilenweise.substr(0, f.liste)) << erster_unterschied(liste.text, zeilenweise);
        EXPECT_TRUE(datei.text == zeilenweise.substr(0, f.datei)) << erster_unterschied(datei.text, zeilenweise);
    }
}

// ---------------------------------------------------------------- road of one canon

// The machine-readable numbers of a listing, comments skipped.
std::vector<long> zahlen_der_liste(const std::string& text)
{
    std::istringstream zeilen(text);
    std::string zeile_text;
    std::vector<long> zahlen;
    while (std::getline(zeilen, zeile_text)) {
        std::istringstream woerter(zeile_text.substr(0, zeile_text.find('#')));
        long zahl = 0;
        while (woerter >> zahl) {
            zahlen.push_back(zahl);
        }
    }
    return zahlen;
}

struct graphknoten {
    int schritt;
    std::vector<std::size_t> nachfolger;
};

int klasse(int ton)
{
    return ((ton % 7) + 7) % 7;
}

// The canon of a six-note leader window under the road's schema, judged slot by slot:
// every sounding set within one triad, no parallel perfect intervals. Fourths are consonant.
bool fenster_zulaessig(const std::vector<int>& toene)
{
    const int rhythmus[] = {0, 2, 4};
    const int intervall[] = {0, 4, -7};
    auto ton = [&](int stimme, int zeit, int* wert) {
        const int i = zeit - rhythmus[stimme];
        if (i < 0 || i > 5) {
            return false;
        }
        *wert = toene[static_cast<std::size_t>(i)] + intervall[stimme];
        return true;
    };
    for (int zeit = 1; zeit <= 8; ++zeit) {
        std::set<int> klassen;
        for (int s = 0; s < 3; ++s) {
            int wert = 0;
            if (ton(s, zeit, &wert)) {
                klassen.insert(klasse(wert));
            }
        }
        bool in_einem_dreiklang = false;
        for (int grund = 0; grund < 7; ++grund) {
            const std::set<int> dreiklang = {grund, (grund + 2) % 7, (grund + 4) % 7};
            bool alle = true;
            for (int k : klassen) {
                alle = alle && dreiklang.count(k) == 1;
            }
            in_einem_dreiklang = in_einem_dreiklang || alle;
        }
        if (!in_einem_dreiklang) {
            return false;
        }
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                int a1 = 0, a2 = 0, b1 = 0, b2 = 0;
                if (a == b || !ton(a, zeit - 1, &a1) || !ton(a, zeit, &a2) || !ton(b, zeit - 1, &b1) ||
                    !ton(b, zeit, &b2)) {
                    continue;
                }
                const int abstand = a2 - b2 < 0 ? b2 - a2 : a2 - b2;
                const bool vollkommen = abstand % 7 == 0 || abstand % 7 == 4;
                if (a1 != a2 && a1 - b1 == a2 - b2 && vollkommen) {
                    return false;
                }
            }
        }
    }
    return true;
}

void wege(const std::vector<graphknoten>& graph, std::size_t knoten_nummer, std::vector<int>& toene, int* anzahl,
          int* falsch)
{
    toene.push_back(toene.back() + graph[knoten_nummer].schritt);
    if (toene.size() == 6) {
        ++*anzahl;
        if (!fenster_zulaessig(toene)) {
            ++*falsch;
        }
    } else {
        for (std::size_t n : graph[knoten_nummer].nachfolger) {
            wege(graph, n, toene, anzahl, falsch);
        }
    }
    toene.pop_back();
}

TEST(Strasse, JederWegDurchDenGraphenSingtZulaessigeFenster)
{
    const std::vector<long> z = zahlen_der_liste(datei_lesen(KANONGRAPH_DATEN "/strasse.graph"));
    ASSERT_GE(z.size(), 8u);
    EXPECT_EQ(std::vector<long>(z.begin(), z.begin() + 7), (std::vector<long>{3, 0, 0, 2, 4, 4, -7}));
    const long n = z[7];
    EXPECT_EQ(n, 107);
    std::vector<graphknoten> graph;
    std::size_t pos = 8;
    for (long i = 0; i < n; ++i) {
        ASSERT_LT(pos + 2, z.size());
        EXPECT_EQ(z[pos], i);
        graphknoten k{static_cast<int>(z[pos + 1]), {}};
        EXPECT_LE(k.schritt < 0 ? -k.schritt : k.schritt, 3) << "Knoten " << i;
        const long c = z[pos + 2];
        EXPECT_GE(c, 1) << "dead ends were removed; Knoten " << i;
        pos += 3;
        for (long j = 0; j < c; ++j, ++pos) {
            ASSERT_LT(pos, z.size());
            EXPECT_GE(z[pos], 0);
            EXPECT_LT(z[pos], n);
            k.nachfolger.push_back(static_cast<std::size_t>(z[pos]));
        }
        graph.push_back(k);
    }
    EXPECT_EQ(pos, z.size());
    for (std::size_t i = 0; i < graph.size(); ++i) {
        for (std::size_t j = 1; j < graph[i].nachfolger.size(); ++j) {
            EXPECT_GT(graph[graph[i].nachfolger[j - 1]].schritt, graph[graph[i].nachfolger[j]].schritt)
                << "successors of " << i << " in descending step order";
        }
    }
    int anzahl = 0;
    int falsch = 0;
    for (std::size_t start = 0; start < graph.size(); ++start) {
        std::vector<int> toene = {0};
        wege(graph, start, toene, &anzahl, &falsch);
    }
    EXPECT_GT(anzahl, 0);
    EXPECT_EQ(falsch, 0) << "of " << anzahl << " walks of five steps";
}

} // namespace
