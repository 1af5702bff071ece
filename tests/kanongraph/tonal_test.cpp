// Tonal rules and checked closing bars: the builder's counts against melodies enumerated one by
// one under every rule written out again, the option errors, and the section of node details in
// the listing and the graph file.
#include "faltung.h"
#include "graphendatei.h"
#include "optionen.h"
#include "schlichte_suche.h"
#include "schluss.h"
#include "suche.h"
#include "tonale_aufzaehlung.h"
#include "umgebung.h"
#include "zaehlung.h"

#include <gmpxx.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

struct schema {
    std::vector<std::pair<int, int>> stimmen;
    int sprung;
    bool quarte_dissonant;
    int bis_noten;
};

einstellungen einstellungen_von(const schema& s, bool tonal, bool schluss)
{
    einstellungen e;
    e.anz_stim = 1;
    for (const auto& [r, i] : s.stimmen) {
        e.r_abs[e.anz_stim] = r;
        e.i_abs[e.anz_stim] = i;
        ++e.anz_stim;
    }
    e.maxsprung = s.sprung;
    e.quarte = s.quarte_dissonant ? quartenregel::dissonant : quartenregel::konsonant;
    e.tonal = tonal;
    e.schluss_pruefen = schluss;
    e.tiefen_ableiten();
    return e;
}

// The builder's stages up to the count, as the run goes through them.
std::vector<long long> gebaut_gezaehlt(const einstellungen& e, int grundklasse, int bis_noten)
{
    std::ostringstream mitschrift;
    bauplatz platz(200000, mitschrift);
    fenster_suchen(e, platz);
    EXPECT_TRUE(platz.pools_intakt());
    if (e.schluss_geprueft()) {
        schlussmarken_setzen(e, platz);
    }
    fenster_verknuepfen(e, platz);
    verschmelzen(e, platz);
    alle_umschreiben(platz);
    const kanonzahlen zahlen = kanons_zaehlen(platz, bis_noten, grundklasse);
    std::vector<long long> anzahl;
    for (const mpz_class& z : zahlen.kanons) {
        anzahl.push_back(z.get_si());
    }
    return anzahl;
}

const schema schemata[] = {
    {{{1, 2}}, 1, false, 10},
    {{{1, 4}}, 2, true, 10},
    {{{2, -3}}, 2, false, 10},
    {{{1, 2}, {2, 4}}, 2, true, 12},
    {{{2, 4}, {4, -7}}, 2, false, 12},
    {{{1, -2}, {3, 5}}, 3, true, 10},
    {{{1, 4}, {2, -3}}, 3, false, 10},
    {{{2, 2}, {3, -3}, {1, -7}}, 3, false, 10},
    {{{1, -5}, {2, -3}, {3, 2}}, 3, true, 10},
    // Two voices entering together at the largest distance, fourths dissonant: the last closing
    // slot holds them alone. A fourth there fails every melody, the one note too; a fifth fails
    // there the melodies that end on h under the tonal rules; a third never fails there.
    {{{3, 3}, {3, 0}}, 2, true, 10},
    {{{3, 4}, {3, 0}}, 3, true, 10},
    {{{3, 4}, {3, 2}}, 2, true, 10},
};

std::string name(const schema& s, bool tonal, bool schluss, int grundklasse)
{
    std::string text;
    for (const auto& [r, i] : s.stimmen) {
        text += std::to_string(r) + ":" + std::to_string(i) + " ";
    }
    return text + "S" + std::to_string(s.sprung) + (s.quarte_dissonant ? " Q" : "") + (tonal ? " tonal" : "") +
           (schluss ? " schluss" : "") + " G" + std::to_string(grundklasse);
}

TEST(Tonal, ZahlenGleichenDenAufgezaehltenMelodien)
{
    struct art {
        bool tonal;
        bool schluss;
    };
    const art arten[] = {{false, false}, {false, true}, {true, false}};
    int geprueft = 0;
    for (const schema& s : schemata) {
        for (const art& a : arten) {
            const einstellungen e = einstellungen_von(s, a.tonal, a.schluss);
            for (int grundklasse : a.tonal ? std::vector<int>{0, 1, 3, 6} : std::vector<int>{0}) {
                SCOPED_TRACE(name(s, a.tonal, a.schluss, grundklasse));
                const std::vector<long long> erwartet = melodien_aufzaehlen(e, grundklasse, s.bis_noten);
                EXPECT_EQ(gebaut_gezaehlt(e, grundklasse, s.bis_noten), erwartet);
                geprueft += erwartet.back() > 0 ? 1 : 0;
            }
        }
    }
    // The table holds schemas whose longest melodies exist, else the comparison shows little.
    EXPECT_GT(geprueft, 30);
}

// Compares the end mark of k and of every node below it with the canon of its melody judged
// afresh; `melodie` holds the notes down to k's parent. Returns the nodes compared.
int marken_vergleichen(const einstellungen& e, const knoten& k, std::vector<int>& melodie, int grundklasse)
{
    melodie.push_back(melodie.back() + k.intervall);
    EXPECT_EQ(k.schluss != 0, kanon_besteht(e, melodie, grundklasse)) << ::testing::PrintToString(melodie);
    int verglichen = 1;
    for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
        verglichen += marken_vergleichen(e, *el->kn, melodie, grundklasse);
    }
    melodie.pop_back();
    return verglichen;
}

TEST(Tonal, SchlussmarkeJedesKnotensGleichtDemKanonSeinerMelodie)
{
    std::mt19937 zufall(19);
    int verglichen = 0;
    int markiert = 0;
    for (int n = 0; n < 60; ++n) {
        einstellungen e = einsatz_setzen(zufallsschema(zufall));
        e.tonal = n % 2 == 0;
        e.schluss_pruefen = !e.tonal;
        SCOPED_TRACE(std::to_string(n) + (e.tonal ? " tonal" : " schluss"));
        std::ostringstream mitschrift;
        bauplatz platz(20000, mitschrift);
        fenster_suchen(e, platz);
        if (!platz.pools_intakt()) {
            continue;
        }
        schlussmarken_setzen(e, platz);
        for (const listenelement* el = platz.wurzel().wohin; el != nullptr; el = el->naechstes) {
            std::vector<int> melodie{0};
            verglichen += marken_vergleichen(e, *el->kn, melodie, el->kn->tonklasse);
        }
        for (int i = 0; i < platz.knoten_vergeben(); ++i) {
            markiert += platz.knoten_bei(i).schluss;
        }
    }
    // Enough trees, and marks of both values among their nodes.
    EXPECT_GT(verglichen, 20000);
    EXPECT_GT(markiert, 1000);
    EXPECT_LT(markiert, verglichen);
}

TEST(Tonal, TonaleRegelnSchliessenAus)
{
    // Two voices a fourth apart on c: f sounds against c; on f the voices give f and h.
    const schema s{{{0, 3}}, 1, false, 6};
    const einstellungen e = einstellungen_von(s, true, false);
    EXPECT_EQ(gebaut_gezaehlt(e, 3, 6), std::vector<long long>(6, 0));
    EXPECT_GT(gebaut_gezaehlt(e, 0, 6).back(), 0);
}

TEST(Tonal, OptionenNurMitStimmeUndGueltigemGrundton)
{
    static const struct {
        std::vector<std::string> argumente;
        const char* meldung;
    } faelle[] = {
        {{"--tonal"}, "--tonal, --schluss-pruefen und --grundton gelten nur mit --stimme."},
        {{"--schluss-pruefen"}, "--tonal, --schluss-pruefen und --grundton gelten nur mit --stimme."},
        {{"--stimme", "1:2", "--grundton", "d"}, "--grundton gilt nur mit --tonal."},
        {{"--stimme", "1:2", "--tonal", "--grundton", "b"},
         "Ungueltiger Wert \"b\" fuer --grundton (erlaubt: c, d, e, f, g, a, h; das deutsche h ist das englische b)."},
        {{"--stimme", "1:2", "--tonal", "--grundton", "cis"},
         "Ungueltiger Wert \"cis\" fuer --grundton (erlaubt: c, d, e, f, g, a, h; das deutsche h ist das englische "
         "b)."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        const lauf l = programm_aufrufen(fall.argumente);
        EXPECT_EQ(l.status, 2);
        EXPECT_EQ(l.meldungen.rfind(std::string("kanongraph: ") + fall.meldung + "\n", 0), 0u) << l.meldungen;
        EXPECT_FALSE(l.datei_da);
    }
}

// The program's count for a Grundton, read from its table.
std::vector<long long> gezaehlt_im_programm(const std::string& ausgabe)
{
    std::vector<long long> anzahl;
    std::istringstream zeilen(ausgabe.substr(ausgabe.find("#Noten\tKanons\n") + 14));
    std::string zeile;
    while (std::getline(zeilen, zeile) && zeile[0] != '#') {
        anzahl.push_back(std::stoll(zeile.substr(zeile.find('\t') + 1)));
    }
    return anzahl;
}

TEST(Tonal, ProgrammZaehltVomGrundton)
{
    const schema s{{{1, 4}}, 3, true, 10};
    const lauf l = programm_aufrufen({"--stimme", "1:4", "--sprung", "3", "--quarte-dissonant", "--tonal", "--grundton",
                                      "d", "--zaehlen", "10", "--ohne-liste", "--nicht-speichern"});
    EXPECT_EQ(l.status, 0) << l.meldungen;
    EXPECT_EQ(gezaehlt_im_programm(l.ausgabe), melodien_aufzaehlen(einstellungen_von(s, true, false), 1, 10));
}

// The growth rate is that of the melodies counted: from h every melody of this schema breaks
// off after ten notes, though the graph, which the other Grundtoene walk, keeps a cycle.
TEST(Tonal, WachstumsrateDerGezaehltenMelodien)
{
    for (const char* grundton : {"c", "h"}) {
        SCOPED_TRACE(grundton);
        const lauf l =
            programm_aufrufen({"--stimme", "2:4", "--stimme", "4:-7", "--stimme", "6:-3", "--stimme", "8:-7", "--tonal",
                               "--grundton", grundton, "--zaehlen", "24", "--ohne-liste", "--nicht-speichern"});
        ASSERT_EQ(l.status, 0) << l.meldungen;
        const std::vector<long long> anzahl = gezaehlt_im_programm(l.ausgabe);
        ASSERT_EQ(anzahl.size(), 24u);
        const bool h = std::string(grundton) == "h";
        EXPECT_GT(anzahl[9], 0);
        EXPECT_EQ(anzahl.back() == 0, h);
        const std::string rate =
            h ? "#Wachstumsrate 0\n#Kein Kanon laesst sich beliebig fortsetzen.\n" : "#Wachstumsrate 1.000000\n";
        EXPECT_EQ(l.ausgabe.substr(l.ausgabe.find("#Wachstumsrate")), rate);
    }
}

// The section of node details: after the records, one line per node in number order, each
// node's pitch class and mark as the listing shows them; read back as written.
TEST(Tonal, KnotenangabenInDerGraphendatei)
{
    const lauf l = programm_aufrufen({"--stimme", "1:2", "--sprung", "1", "--tonal"});
    ASSERT_EQ(l.status, 0) << l.meldungen;
    const std::string& text = l.graphendatei;
    // The verdicts on one note by its pitch class, as the oracle judges its canon.
    const einstellungen e = einstellungen_von({{{1, 2}}, 1, false, 1}, true, false);
    std::string einton;
    for (int klasse = 0; klasse < 7; ++klasse) {
        einton += std::string(klasse == 0 ? "" : " ") + (kanon_besteht(e, {0}, klasse) ? "1" : "0");
    }
    const std::string kopf = "#Knotenangaben\n#Art (1), tonal (0/1), Schlussmarken (0/1)\n1 1 1\n"
                             "#Ein Ton darf enden (0/1), je Tonklasse c bis h\n" +
                             einton + "\n#Nummer\tTonklasse\tSchluss\tAnfang\n";
    const std::size_t anfang = text.find(kopf);
    ASSERT_NE(anfang, std::string::npos) << text;
    std::istringstream datei(text);
    std::ostringstream meldungen;
    graphendaten daten;
    ASSERT_TRUE(graphendaten_lesen(datei, "graphendatei.txt", daten, meldungen)) << meldungen.str();
    ASSERT_TRUE(daten.tonal && daten.schlussmarken);
    ASSERT_GT(daten.schritt.size(), 1u);
    std::string zeilen;
    for (std::size_t k = 0; k < daten.schritt.size(); ++k) {
        zeilen += std::to_string(k) + "\t" + std::to_string(daten.tonklasse[k]) + "\t" +
                  std::to_string(daten.schluss[k]) + "\t" + std::to_string(daten.anfang[k]) + "\n";
    }
    EXPECT_EQ(text.substr(anfang + kopf.size()), zeilen);
    // The listing names each node's class by its letter and its mark beside the lists.
    const char* const buchstaben[] = {"c", "d", "e", "f", "g", "a", "h"};
    for (std::size_t k = 0; k < daten.schritt.size(); ++k) {
        const std::string ende = std::string("\t") + buchstaben[daten.tonklasse[k]] + "\t" +
                                 (daten.schluss[k] != 0 ? "Schluss" : "-") + "\n";
        const std::size_t zeile =
            l.ausgabe.find("\n#" + std::to_string(k + 1) + "\t", l.ausgabe.find("#Nummer\tIntervall"));
        ASSERT_NE(zeile, std::string::npos);
        EXPECT_EQ(l.ausgabe.substr(l.ausgabe.find('\n', zeile + 1) + 1 - ende.size(), ende.size()), ende);
    }
}

} // namespace
