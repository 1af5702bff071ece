// Tests of the graph file's format: the writer's whole text, and write-read-write round trips
// on the fixtures of both programs and on random graphs.
#include "graphendatei.h"

#include "grenzen.h"
#include "ordner.h"

#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

bool gleich(const graphendaten& a, const graphendaten& b)
{
    return a.stimmen == b.stimmen && a.schritt == b.schritt && a.nachfolger == b.nachfolger && a.tonal == b.tonal &&
           a.schlussmarken == b.schlussmarken && a.tonklasse == b.tonklasse && a.schluss == b.schluss &&
           a.anfang == b.anfang && a.einton == b.einton;
}

std::string geschrieben(const graphendaten& daten)
{
    std::ostringstream text;
    graphendaten_schreiben(daten, text);
    return text.str();
}

// Reads text, which must be a valid graph file.
graphendaten gelesen(const std::string& text, const std::string& name)
{
    std::istringstream strom(text);
    std::ostringstream meldungen;
    graphendaten daten;
    EXPECT_TRUE(graphendaten_lesen(strom, name, daten, meldungen)) << meldungen.str();
    EXPECT_EQ(meldungen.str(), "");
    return daten;
}

// Write, read, write: the same records and the same bytes.
void rundreise(const graphendaten& daten, const std::string& name)
{
    const std::string erster = geschrieben(daten);
    const graphendaten zurueck = gelesen(erster, name);
    EXPECT_TRUE(gleich(zurueck, daten));
    EXPECT_EQ(geschrieben(zurueck), erster);
}

// The machine-readable lines of a listing of the builder: from the schema's records to the
// listing of the graph, and from the node records to the end.
std::string maschinenzeilen(const std::string& liste)
{
    const std::size_t schema = liste.find("#Maschinenlesbare Ausgabe des Kanonschemas\n");
    const std::size_t graph = liste.find("#Insgesamt ");
    const std::size_t knoten = liste.find("#Maschinenlesbare Ausgabe\n");
    if (schema == std::string::npos || graph == std::string::npos || knoten == std::string::npos)
        return "<keine Liste>";
    return liste.substr(schema, graph - schema) + liste.substr(knoten);
}

// Every byte of the records: the heading lines, the counts with their comments, a blank behind
// every number of a node record, a node without successors.
TEST(Graphendatei, SchreiberErgibtDenGanzenText)
{
    const graphendaten daten{{{0, 0}, {2, 4}, {4, -7}}, {-2, 7, 0}, {{2, 1}, {}, {0}}};
    EXPECT_EQ(geschrieben(daten), "#Maschinenlesbare Ausgabe des Kanonschemas\n"
                                  "3 #Anzahl der Stimmen\n"
                                  "0 0\n"
                                  "2 4\n"
                                  "4 -7\n"
                                  "#Maschinenlesbare Ausgabe\n"
                                  "3 #Anzahl der Knoten\n"
                                  "#Nummer\tIntervall\tAnzahl der Adjazenzen\tWohin\n"
                                  "0 -2 2 2 1 \n"
                                  "1 7 0 \n"
                                  "2 0 1 0 \n");
}

// The node details after the records: their lines byte for byte.
TEST(Graphendatei, KnotenangabenErgebenDenGanzenText)
{
    graphendaten daten{{{0, 0}, {1, 2}}, {1, -1}, {{1}, {0}}};
    daten.tonal = true;
    daten.schlussmarken = true;
    daten.tonklasse = {3, 4};
    daten.schluss = {1, 0};
    daten.anfang = {0, 1};
    daten.einton = {1, 0, 1, 1, 0, 1, 1};
    EXPECT_EQ(geschrieben(daten), "#Maschinenlesbare Ausgabe des Kanonschemas\n"
                                  "2 #Anzahl der Stimmen\n"
                                  "0 0\n"
                                  "1 2\n"
                                  "#Maschinenlesbare Ausgabe\n"
                                  "2 #Anzahl der Knoten\n"
                                  "#Nummer\tIntervall\tAnzahl der Adjazenzen\tWohin\n"
                                  "0 1 1 1 \n"
                                  "1 -1 1 0 \n"
                                  "#Knotenangaben\n"
                                  "#Art (1), tonal (0/1), Schlussmarken (0/1)\n"
                                  "1 1 1\n"
                                  "#Ein Ton darf enden (0/1), je Tonklasse c bis h\n"
                                  "1 0 1 1 0 1 1\n"
                                  "#Nummer\tTonklasse\tSchluss\tAnfang\n"
                                  "0\t3\t1\t0\n"
                                  "1\t4\t0\t1\n");
    // On a modal graph one verdict, and its heading without the pitch classes.
    daten.tonal = false;
    daten.tonklasse = {-1, -1};
    daten.einton = {0};
    const std::string text = geschrieben(daten);
    EXPECT_EQ(text.substr(text.find("#Knotenangaben")), "#Knotenangaben\n"
                                                        "#Art (1), tonal (0/1), Schlussmarken (0/1)\n"
                                                        "1 0 1\n"
                                                        "#Ein Ton darf enden (0/1)\n"
                                                        "0\n"
                                                        "#Nummer\tTonklasse\tSchluss\tAnfang\n"
                                                        "0\t-1\t1\t0\n"
                                                        "1\t-1\t0\t1\n");
}

// What follows the records is the end of the file, comments, or node details that the reader
// understands whole; anything else is refused with the file, the line and what was expected.
TEST(Graphendatei, FremdesNachDenDatensaetzenWirdAbgelehnt)
{
    const std::string datensaetze = "1\n0 0\n2\n0 1 1 1\n1 -1 1 0\n"; // five lines
    const struct {
        const char* danach;
        const char* meldung; // nullptr: read
    } faelle[] = {
        {"", nullptr},
        {"# nur ein Kommentar\n", nullptr},
        {"1 1 1\n1 1 1 1 1 1 1\n0 3 1 1\n1 4 0 0\n", nullptr},
        {"1 0 1\n0\n0 -1 0 1\n1 -1 1 0\n", nullptr},
        {"1 1 0\n1 1 1 1 1 1 1\n0 6 1 0\n1 0 1 1 # Kommentar\n", nullptr},
        {"17 kein Zahlenmaterial\n", nullptr}, // after the records of an older file: not read
        {"kein Zahlenmaterial\n", nullptr},
        {"2 1 1\n0 3 1\n1 4 0\n", nullptr},
        {"1 2 1\n", "Zeile 6: Der Schalter tonal der Knotenangaben ist 2; erlaubt sind 0 bis 1."},
        {"1 1 1\n1 1 1 2 1 1 1\n",
         "Zeile 7: Das Urteil ueber den einen Ton fuer den Grundton f ist 2; erlaubt sind 0 bis 1."},
        {"1 0 0\n0\n", "Zeile 7: Das Urteil ueber den einen Ton (ohne Schlussmarken: 1) ist 0; erlaubt sind 1 bis 1."},
        {"1 1 1\n1 1 1 1 1 1 1\n0 3 1 1\n",
         "Zeile 8: Die Datei endet vorzeitig; erwartet wurde die Knotennummer der Knotenangabe 1."},
        {"1 1 1\n1 1 1 1 1 1 1\n1 3 1 1\n0 4 0 0\n",
         "Zeile 8: Die Knotenangaben stehen in der Reihenfolge der Knoten; erwartet wurde die Knotennummer 0, "
         "gelesen 1."},
        {"1 1 1\n1 1 1 1 1 1 1\n0 7 1 1\n1 4 0 0\n",
         "Zeile 8: Die Tonklasse des Knotens 0 ist 7; erlaubt sind 0 bis 6."},
        {"1 0 1\n1\n0 3 1 1\n1 4 0 0\n",
         "Zeile 8: Die Tonklasse (ohne tonal: -1) des Knotens 0 ist 3; erlaubt sind -1 bis -1."},
        {"1 1 0\n1 1 1 1 1 1 1\n0 3 1 1\n1 4 0 0\n",
         "Zeile 9: Die Schlussmarke (ohne Schlussmarken: 1) des Knotens 1 ist 0; erlaubt sind 1 bis 1."},
        {"1 1 1\n1 1 1 1 1 1 1\n0 3 1 1\n1 4 2 0\n",
         "Zeile 9: Die Schlussmarke des Knotens 1 ist 2; erlaubt sind 0 bis 1."},
        {"1 1 1\n1 1 1 1 1 1 1\n0 3 1 -1\n", "Zeile 8: Die Anfangsmarke des Knotens 0 ist -1; erlaubt sind 0 bis 1."},
        // A file of three columns, as before the beginnings were written, is refused, not misread.
        {"1 1 1\n1 1 1 1 1 1 1\n0 3 1\n1 4 0\n",
         "Zeile 9: Die Knotenangaben stehen in der Reihenfolge der Knoten; erwartet wurde die Knotennummer 1, "
         "gelesen 4."},
        {"1 1 1\n1 1 1 1 1 1 1\n0 3 1 1\n1 4 0 0\n2 5 1\n",
         "Zeile 10: Nach den Knotenangaben der 2 Knoten erwartet wurde das Ende der Datei."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.danach);
        std::istringstream strom(datensaetze + fall.danach);
        std::ostringstream meldungen;
        graphendaten daten;
        const bool gelesen = graphendaten_lesen(strom, "g.txt", daten, meldungen);
        EXPECT_EQ(gelesen, fall.meldung == nullptr);
        EXPECT_EQ(meldungen.str(),
                  fall.meldung == nullptr ? "" : "Fehler in \"g.txt\", " + std::string(fall.meldung) + "\n");
    }
}

// The builder's saved graphs: their records written again are exactly their machine lines.
// The composer's fixtures (records out of order, CR LF, comments behind numbers) come back
// sorted and the same on every further round.
TEST(Graphendatei, RundreiseDerVorlagen)
{
    const struct {
        const char* pfad;
        bool vom_baumeister; // written by the builder, so its machine lines are the writer's
    } vorlagen[] = {
        {KANONGRAPH_DATEN "/strasse.graph", true},           {KANONGRAPH_DATEN "/kleiner_kanon.graph", true},
        {KANONSATZ_DATEN "/graph_strasse.txt", true},        {KANONSATZ_DATEN "/graph_sackgassen.txt", true},
        {KANONSATZ_DATEN "/graph_plusminus35.txt", false},   {KANONSATZ_DATEN "/graph_prim.txt", false},
        {KANONSATZ_DATEN "/graph_ungeordnet.txt", false},    {KANONSATZ_DATEN "/graph_tonal.txt", false},
        {KANONSATZ_DATEN "/graph_schlussmarken.txt", false},
    };
    for (const auto& vorlage : vorlagen) {
        SCOPED_TRACE(vorlage.pfad);
        const std::string text = datei_lesen(vorlage.pfad);
        const graphendaten daten = gelesen(text, vorlage.pfad);
        ASSERT_FALSE(daten.schritt.empty());
        if (vorlage.vom_baumeister) {
            EXPECT_EQ(geschrieben(daten), maschinenzeilen(text));
        }
        rundreise(daten, vorlage.pfad);
    }
}

// Random graphs of every admitted shape: one to five voices at the ends of their ranges too,
// steps of either sign, nodes without successors, repeated successors, many nodes.
TEST(Graphendatei, RundreiseZufaelligerGraphen)
{
    std::mt19937 zufall(20240611);
    const auto zahl = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    for (int runde = 0; runde < 300; ++runde) {
        graphendaten daten;
        const int stimmen = zahl(1, hoechste_stimmenzahl);
        for (int v = 0; v < stimmen; ++v)
            daten.stimmen.emplace_back(zahl(0, groesster_rhythmischer_abstand),
                                       zahl(-groesster_intervallischer_abstand, groesster_intervallischer_abstand));
        const int knoten = runde % 50 == 0 ? zahl(1000, 5000) : zahl(1, 40);
        for (int k = 0; k < knoten; ++k) {
            daten.schritt.push_back(zahl(-groesster_schritt, groesster_schritt));
            std::vector<int> nachfolger(static_cast<std::size_t>(zahl(0, 8)));
            for (int& naechster : nachfolger)
                naechster = zahl(0, knoten - 1);
            daten.nachfolger.push_back(nachfolger);
        }
        if (runde % 3 != 0) { // node details: tonal, with marks, or both
            daten.tonal = runde % 3 == 1 || runde % 2 == 0;
            daten.schlussmarken = runde % 3 == 2 || runde % 2 == 0;
            for (int k = 0; k < knoten; ++k) {
                daten.tonklasse.push_back(daten.tonal ? zahl(0, 6) : -1);
                daten.schluss.push_back(static_cast<char>(daten.schlussmarken ? zahl(0, 1) : 1));
                daten.anfang.push_back(static_cast<char>(zahl(0, 1)));
            }
            for (int i = 0; i < (daten.tonal ? 7 : 1); ++i)
                daten.einton.push_back(static_cast<char>(daten.schlussmarken ? zahl(0, 1) : 1));
        }
        SCOPED_TRACE("Runde " + std::to_string(runde));
        rundreise(daten, "zufall.txt");
    }
}

} // namespace
