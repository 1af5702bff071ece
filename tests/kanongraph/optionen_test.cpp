// The builder's command line: a schema given as options builds exactly the graph the dialogue
// builds, --datei and --ohne-liste, --knoten for schemas beyond the default pool, --help, and
// every bad option or value rejected with one message, the usage line and nothing written.
#include "optionen.h"
#include "umgebung.h"

#include "ordner.h"
#include "prozess.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

const std::string aufruf =
    "Aufruf: kanongraph [--stimme R:I]... [--sprung N] [--quarte-dissonant] [--mit-sackgassen] "
    "[--tonal] [--schluss-pruefen] [--grundton X] [--datei DATEI] [--nicht-speichern] [--ohne-liste] "
    "[--zaehlen N] [--bild DATEI] [--knoten N] [--threads N] [--help] [--version]\n";

const std::string stufen =
    "Untersuchung der Moeglichkeiten\nSackgassen werden entfernt\nInzidenzlisten erstellen\nUmnummerieren\n";

const std::string hinweis = "Hinweis: mit \"kanongraph --knoten 100000\" steht mehr Speicher zur Verfuegung.\n";

// The line that names the saved graph file and the number of its nodes, read from the file;
// an empty graph is called what it is.
std::string gespeichert(const std::string& datei, const std::string& graphendatei)
{
    const std::string vor = "#Insgesamt ";
    const std::size_t anfang = graphendatei.find(vor) + vor.size();
    const std::string knoten = graphendatei.substr(anfang, graphendatei.find(' ', anfang) - anfang);
    const std::string leer = knoten == "0" ? ": das Einsatzschema ergibt keinen Kanon" : "";
    return "Graph gespeichert in " + datei + " (" + knoten + " Knoten" + leer + ")\n";
}

// The listing of a dialogue run: everything between "Umnummerieren" and the save question.
std::string liste_aus(const std::string& transcript)
{
    const std::string vor = "Umnummerieren\n";
    const std::size_t anfang = transcript.find(vor) + vor.size();
    return transcript.substr(anfang, transcript.find("Graph abspeichern? (j/n)\n") - anfang);
}

TEST(Kommandozeile, SchemaAlsOptionenGibtDieGraphendateiDesDialogs)
{
    static const struct {
        std::vector<std::string> argumente;
        const char* antworten;
    } faelle[] = {
        {{"--stimme", "2:4", "--stimme", "4:-7"}, "2 4 j 4 -7 n n 3 j j n"},
        {{"--stimme", "1:2", "--quarte-dissonant", "--sprung", "2", "--mit-sackgassen"}, "1 2 n j 2 n j n"},
        {{"--stimme=3:-2", "--stimme", "0:4", "--stimme", "3:7", "--stimme", "1:-9", "--sprung=1"},
         "3 -2 j 0 4 j 3 7 j 1 -9 n 1 j j n"},
        {{"--stimme", "0:0", "--sprung", "7", "--mit-sackgassen"}, "0 0 n n 7 n j n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.antworten);
        const lauf dialog = programm_laufen(fall.antworten);
        const lauf optionen = programm_aufrufen(fall.argumente);
        EXPECT_EQ(optionen.status, 0);
        ASSERT_TRUE(optionen.datei_da);
        EXPECT_EQ(optionen.meldungen, gespeichert("graphendatei.txt", optionen.graphendatei));
        EXPECT_FALSE(optionen.reste_da);
        EXPECT_EQ(optionen.graphendatei, dialog.graphendatei);
        EXPECT_EQ(optionen.ausgabe.substr(optionen.ausgabe.find("Umnummerieren\n") + 14), liste_aus(dialog.ausgabe));
    }
}

TEST(Kommandozeile, DateinameUndOhneListe)
{
    const lauf l = programm_aufrufen({"--stimme", "2:4", "--stimme", "4:-7", "--ohne-liste", "--datei", "weg da.txt"},
                                     "", "weg da.txt");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, stufen);
    EXPECT_EQ(l.graphendatei, datei_lesen(KANONGRAPH_DATEN "/strasse.graph"));
    EXPECT_FALSE(l.reste_da) << "only the named file is written";

    // In the dialogue the name holds as well, and the listing stays away from the transcript.
    const lauf dialog = programm_aufrufen({"--datei", "g.txt", "--ohne-liste"}, "2 4 j 4 -7 n n 3 j j n", "g.txt");
    EXPECT_EQ(dialog.status, 0);
    EXPECT_EQ(dialog.graphendatei, datei_lesen(KANONGRAPH_DATEN "/strasse.graph"));
    EXPECT_EQ(dialog.ausgabe.find("#Kanongraph"), std::string::npos);
    EXPECT_NE(dialog.ausgabe.find(stufen + "Graph abspeichern? (j/n)\nNeuer Kanon? (j/n)\n"), std::string::npos);
}

// Three notes later an octave higher needs 27,648 tree nodes: more than the default pool.
TEST(Kommandozeile, KnotenGebenEinemGrossenSchemaPlatz)
{
    const lauf eng = programm_aufrufen({"--stimme", "3:7", "--sprung", "7", "--ohne-liste"});
    EXPECT_EQ(eng.status, 1);
    EXPECT_EQ(eng.ausgabe, "Untersuchung der Moeglichkeiten\nArbeitsspeicher reicht nicht!\n");
    EXPECT_EQ(eng.meldungen, hinweis);
    EXPECT_FALSE(eng.datei_da);

    const lauf knapp = programm_aufrufen({"--stimme", "3:7", "--sprung", "7", "--knoten", "27647"});
    EXPECT_EQ(knapp.status, 1);
    EXPECT_EQ(knapp.meldungen, "Hinweis: mit \"kanongraph --knoten 276470\" steht mehr Speicher zur Verfuegung.\n");

    const lauf weit = programm_aufrufen({"--stimme", "3:7", "--sprung", "7", "--ohne-liste", "--knoten", "27648"});
    EXPECT_EQ(weit.status, 0);
    EXPECT_EQ(weit.meldungen, "Graph gespeichert in graphendatei.txt (1124 Knoten)\n");
    EXPECT_NE(weit.graphendatei.find("#Insgesamt 1124 Knoten\n"), std::string::npos);
    EXPECT_NE(weit.graphendatei.find("#Fuer die Berechnung: 27648 Knoten 38868 Kanten\n"), std::string::npos);
}

// Limits beyond the most records a pool holds: a tree of two billion nodes is counted, not held,
// before it is refused, with a hint ten times larger; a small tree builds as with a small limit.
TEST(Kommandozeile, KnotenUeberEineMilliarde)
{
    const lauf gross = programm_aufrufen({"--stimme", "9:-2", "--sprung", "4", "--knoten", "2018748499"});
    EXPECT_EQ(gross.status, 1);
    EXPECT_EQ(gross.ausgabe, "Untersuchung der Moeglichkeiten\nArbeitsspeicher reicht nicht!\n");
    EXPECT_EQ(gross.meldungen,
              "Hinweis: mit \"kanongraph --knoten 20187484990\" steht mehr Speicher zur Verfuegung.\n");
    EXPECT_FALSE(gross.datei_da);

    for (const std::vector<std::string>& schema :
         {std::vector<std::string>{"--stimme", "5:-12", "--sprung", "2"}, {"--stimme", "3:7", "--sprung", "7"}}) {
        std::vector<std::string> klein = schema;
        klein.insert(klein.end(), {"--knoten", "1000000"});
        std::vector<std::string> weit = schema;
        weit.insert(weit.end(), {"--knoten", "1000000000000"});
        const lauf erwartet = programm_aufrufen(klein);
        const lauf l = programm_aufrufen(weit);
        EXPECT_EQ(l.status, 0);
        EXPECT_EQ(l.ausgabe, erwartet.ausgabe);
        EXPECT_EQ(l.graphendatei, erwartet.graphendatei);
        EXPECT_EQ(l.meldungen, erwartet.meldungen);
    }
}

// A voice entering with the leader a fourth above makes the opening chord a fourth above the
// bass; with fourths dissonant no canon may open so, with fourths consonant it may.
TEST(Kommandozeile, EroeffnungsklangZaehltBeiDerQuartregel)
{
    const lauf dissonant = programm_aufrufen({"--stimme", "0:3", "--stimme", "1:-7", "--quarte-dissonant"});
    EXPECT_EQ(dissonant.status, 0);
    EXPECT_NE(dissonant.graphendatei.find("#Insgesamt 0 Knoten\n"), std::string::npos);
    EXPECT_NE(dissonant.graphendatei.find("#Fuer die Berechnung: 0 Knoten 0 Kanten\n"), std::string::npos);
    const lauf konsonant = programm_aufrufen({"--stimme", "0:3", "--stimme", "1:-7"});
    EXPECT_NE(konsonant.graphendatei.find("#Insgesamt 3 Knoten\n"), std::string::npos);
}

// The picture of the graph: its nodes with number and step name, the listing's edges in order.
TEST(Kommandozeile, BildDesGraphen)
{
    const lauf l = programm_aufrufen({"--stimme", "1:2", "--quarte-dissonant", "--sprung", "2", "--bild", "bild.dot"},
                                     "", "bild.dot");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.graphendatei, "digraph kanongraph {\n"
                              "  label=\"Einsatzschema 1:2, groesster Sprung Terz, Quarte zum Bass dissonant\";\n"
                              "  node [shape=box, style=rounded];\n"
                              "  1 [label=\"1\\nTerz abw.\"];\n"
                              "  2 [label=\"2\\nPrim\"];\n"
                              "  3 [label=\"3\\nTerz aufw.\"];\n"
                              "  1 -> 3;\n  1 -> 2;\n  2 -> 3;\n  2 -> 2;\n  2 -> 1;\n  3 -> 2;\n  3 -> 1;\n"
                              "}\n");
    EXPECT_TRUE(l.reste_da) << "the graph file is written beside the picture";

    // In the dialogue each listed canon gets its picture; a canon without windows an empty one.
    const lauf dialog = programm_aufrufen({"--bild", "bild.dot", "--ohne-liste"}, "0 3 j 1 -7 n j 2 j n n", "bild.dot");
    EXPECT_EQ(dialog.status, 0);
    EXPECT_EQ(dialog.graphendatei,
              "digraph kanongraph {\n"
              "  label=\"Einsatzschema 0:3 1:-7, groesster Sprung Terz, Quarte zum Bass dissonant\";\n"
              "  node [shape=box, style=rounded];\n"
              "}\n");
}

// The graph file is written beside the listing as it is formatted. A file that cannot take it all
// leaves the old one and no temporary file behind, the listing complete and the failure said
// after it; a reader of the listing that leaves early does not cut the file short.
TEST(Kommandozeile, GraphendateiNebenDerListe)
{
    const std::vector<std::string> schema = {"--stimme", "3:4", "--stimme", "6:-3", "--knoten", "1000000"};
    const temp_ordner ordner("graphendatei_neben_liste");
    struct aufruf wie; // the launcher's, not the usage line above
    wie.programm = KANONGRAPH;
    wie.arbeitsordner = ordner.datei("");
    wie.argumente = schema;
    const ergebnis ganz = starten(wie);
    ASSERT_EQ(ganz.status, 0);
    const std::string graph = datei_lesen(ordner.datei("graphendatei.txt"));
    ASSERT_GT(graph.size(), 100000u);

    datei_schreiben(ordner.datei("graphendatei.txt"), "alt\n");
    wie.groesste_datei = 50000;
    const ergebnis begrenzt = starten(wie);
    EXPECT_EQ(begrenzt.status, 1);
    EXPECT_EQ(begrenzt.ausgabe, ganz.ausgabe);
    EXPECT_EQ(begrenzt.meldungen, "Fehler: Graphendatei \"graphendatei.txt\" konnte nicht geschrieben werden "
                                  "(Dateigroessengrenze erreicht)\n");
    EXPECT_EQ(datei_lesen(ordner.datei("graphendatei.txt")), "alt\n");
    int dateien = 0;
    for ([[maybe_unused]] const auto& eintrag : std::filesystem::directory_iterator(ordner.datei(""))) {
        ++dateien;
    }
    EXPECT_EQ(dateien, 1) << "no temporary file stays";

    wie.groesste_datei = -1;
    wie.ausgabe_zeilen = 3;
    const ergebnis kurz = starten(wie);
    EXPECT_EQ(kurz.status, 0);
    EXPECT_EQ(kurz.meldungen, ganz.meldungen);
    EXPECT_EQ(datei_lesen(ordner.datei("graphendatei.txt")), graph);
}

TEST(Kommandozeile, HilfeNenntJedeOptionUndVersion)
{
    const lauf hilfe = programm_aufrufen({"--help"});
    EXPECT_EQ(hilfe.status, 0);
    EXPECT_EQ(hilfe.ausgabe.substr(0, aufruf.size()), aufruf);
    for (const char* option :
         {"--stimme R:I", "--sprung N", "--quarte-dissonant", "--mit-sackgassen", "--datei DATEI", "--ohne-liste",
          "--zaehlen N", "--bild DATEI", "--knoten N", "--threads N", "--nicht-speichern", "-h, --help", "--version"}) {
        EXPECT_NE(hilfe.ausgabe.find(std::string("  ") + option), std::string::npos) << option;
    }
    EXPECT_EQ(programm_aufrufen({"-h"}).ausgabe, hilfe.ausgabe);
    const lauf version = programm_aufrufen({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.ausgabe, "kanongraph 1.1\n");
    EXPECT_FALSE(version.datei_da);
}

TEST(Kommandozeile, FalscheOptionenUndWerte)
{
    static const struct {
        std::vector<std::string> argumente;
        const char* meldung;
    } faelle[] = {
        {{"--knoten", "0"}, "Ungueltiger Wert \"0\" fuer --knoten (erlaubt: 1 bis 1000000000000)."},
        {{"--knoten", "1000000000001"},
         "Ungueltiger Wert \"1000000000001\" fuer --knoten (erlaubt: 1 bis 1000000000000)."},
        {{"--knoten", "12abc"}, "Ungueltiger Wert \"12abc\" fuer --knoten (erlaubt: 1 bis 1000000000000)."},
        {{"--knoten="}, "Ungueltiger Wert \"\" fuer --knoten (erlaubt: 1 bis 1000000000000)."},
        {{"--knoten", "99999999999999999999"},
         "Ungueltiger Wert \"99999999999999999999\" fuer --knoten (erlaubt: 1 bis 1000000000000)."},
        {{"--knoten"}, "Die Option \"--knoten\" verlangt einen Wert."},
        {{"--threads", "0"}, "Ungueltiger Wert \"0\" fuer --threads (erlaubt: 1 bis 256)."},
        {{"--threads", "257"}, "Ungueltiger Wert \"257\" fuer --threads (erlaubt: 1 bis 256)."},
        {{"--threads", "2x"}, "Ungueltiger Wert \"2x\" fuer --threads (erlaubt: 1 bis 256)."},
        {{"--threads"}, "Die Option \"--threads\" verlangt einen Wert."},
        {{"--zaehlen", "0"}, "Ungueltiger Wert \"0\" fuer --zaehlen (erlaubt: 1 bis 1000)."},
        {{"--zaehlen", "1001"}, "Ungueltiger Wert \"1001\" fuer --zaehlen (erlaubt: 1 bis 1000)."},
        {{"--bild", ""}, "Ungueltiger Wert \"\" fuer --bild (erlaubt: ein Dateiname)."},
        {{"--bild", "graphendatei.txt"}, "--bild und --datei nennen dieselbe Datei \"graphendatei.txt\"."},
        {{"--stimme", "2:4", "--datei", "g.txt", "--bild", "./g.txt"},
         "--bild \"./g.txt\" und --datei \"g.txt\" nennen dieselbe Datei."},
        {{"--nicht-speichern"},
         "--nicht-speichern gilt nur mit --stimme (im Dialog fragt \"Graph abspeichern? (j/n)\")."},
        {{"--stimme", "10:0"},
         "Ungueltiger Wert \"10:0\" fuer --stimme (erlaubt: R:I mit R von 0 bis 9 und I von -35 bis 35)."},
        {{"--stimme", "2:-36"},
         "Ungueltiger Wert \"2:-36\" fuer --stimme (erlaubt: R:I mit R von 0 bis 9 und I von -35 bis 35)."},
        {{"--stimme", "2"},
         "Ungueltiger Wert \"2\" fuer --stimme (erlaubt: R:I mit R von 0 bis 9 und I von -35 bis 35)."},
        {{"--stimme", "2:4:1"},
         "Ungueltiger Wert \"2:4:1\" fuer --stimme (erlaubt: R:I mit R von 0 bis 9 und I von -35 bis 35)."},
        // One grammar of option numbers for both programs: no plus sign.
        {{"--stimme", "2:+4"},
         "Ungueltiger Wert \"2:+4\" fuer --stimme (erlaubt: R:I mit R von 0 bis 9 und I von -35 bis 35)."},
        {{"--stimme", "2:4", "--sprung", "+3"}, "Ungueltiger Wert \"+3\" fuer --sprung (erlaubt: 1 bis 7)."},
        {{"--stimme", "1:1", "--stimme", "1:2", "--stimme", "1:3", "--stimme", "1:4", "--stimme", "1:5"},
         "Hoechstens vier Stimmen nach der ersten (--stimme \"1:5\")."},
        {{"--stimme", "2:4", "--sprung", "0"}, "Ungueltiger Wert \"0\" fuer --sprung (erlaubt: 1 bis 7)."},
        {{"--stimme", "2:4", "--sprung", "8"}, "Ungueltiger Wert \"8\" fuer --sprung (erlaubt: 1 bis 7)."},
        {{"--sprung", "3"}, "--sprung, --quarte-dissonant und --mit-sackgassen gelten nur mit --stimme."},
        {{"--quarte-dissonant"}, "--sprung, --quarte-dissonant und --mit-sackgassen gelten nur mit --stimme."},
        {{"--datei", ""}, "Ungueltiger Wert \"\" fuer --datei (erlaubt: ein Dateiname)."},
        {{"--ohne-liste=ja"}, "Unbekannte Option \"--ohne-liste=ja\"."},
        {{"--gibtsnicht"}, "Unbekannte Option \"--gibtsnicht\"."},
        {{"-x"}, "Unbekannte Option \"-x\"."},
        {{"--ohne-liste", "-xh"}, "Unbekannte Option \"-x\"."},
        {{"--help=1"}, "Unbekannte Option \"--help=1\"."},
        {{"--stimme", "2:4", "weiter"}, "Unerwartetes Argument \"weiter\"."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        const lauf l = programm_aufrufen(fall.argumente, "2 4 n n 3 j j n");
        EXPECT_EQ(l.status, 2);
        EXPECT_EQ(l.ausgabe, "");
        EXPECT_EQ(l.meldungen, std::string("kanongraph: ") + fall.meldung + "\n" + aufruf);
        EXPECT_FALSE(l.datei_da);
        EXPECT_FALSE(l.reste_da);
    }
}

} // namespace
