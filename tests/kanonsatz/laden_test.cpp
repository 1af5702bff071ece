// Tests of loading the graph file from a stream: where the records go.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main.h"

using namespace kanonsatz;

namespace {

// Loads graph files from string streams and compares the resulting nodes as plain values.
// knoten_von turns each node of the loaded graph into a knoteninhalt, so one comparison covers
// steps and successors in order. For a refused file the message stream is checked instead.
struct knoteninhalt {
    int schritt;
    std::vector<int> nachfolger;
    bool operator==(const knoteninhalt& anderer) const
    {
        return schritt == anderer.schritt && nachfolger == anderer.nachfolger;
    }
};

std::vector<knoteninhalt> knoten_von(const graph& g)
{
    std::vector<knoteninhalt> inhalt;
    for (int k = 0; k < g.get_anzahl_knoten(); ++k) {
        const knoten& kn = g.get_knoten(k);
        knoteninhalt eintrag{kn.get_wert(), {}};
        for (int i = 0; i < kn.get_anzahl_adjazenzen(); ++i)
            eintrag.nachfolger.push_back(kn.get_adjazenz_nummer(i));
        inhalt.push_back(eintrag);
    }
    return inhalt;
}

// Each record counts under its own number; a later one replaces an earlier one entirely, and a
// number without a record stays a blank node.
TEST(Laden, DatensaetzeUnterIhrerNummer)
{
    // The 4 counts the records to read, not distinct nodes: those for 2, 0, 2 and 1 use it up, so
    // the line with 99 is never taken as a record and node 3 gets none.
    std::istringstream datei("3\n0 0\n2 4\n4 -7\n"
                             "4 #Anzahl der Knoten\n"
                             "2 -1 2 0 1\n"
                             "0 3 1 2\n"
                             "2 1 1 0 # ersetzt Knoten 2\n"
                             "1 0 0\n"
                             "99 kein Datensatz mehr");
    kanondaten daten;
    std::ostringstream meldungen;
    ASSERT_TRUE(graphendatei_laden(datei, "graphendatei.txt", daten, meldungen));
    EXPECT_EQ(meldungen.str(), "");
    ASSERT_EQ(daten.schema->get_anzahl_stimmen(), 3);
    EXPECT_EQ(daten.schema->get_stimme_rhythmischer_abstand(2), 4);
    EXPECT_EQ(daten.schema->get_stimme_intervallischer_abstand(2), -7);
    const std::vector<knoteninhalt> erwartet{{3, {2}}, {0, {}}, {1, {0}}, {0, {}}};
    EXPECT_TRUE(knoten_von(*daten.kanongraph) == erwartet);
}

TEST(Laden, ErstesProblemMitDateinameUndZeile)
{
    std::istringstream datei("1\n0 0\n2\n0 1 1 1\n1 0 1 5\n");
    kanondaten daten;
    std::ostringstream meldungen;
    EXPECT_FALSE(graphendatei_laden(datei, "meine.txt", daten, meldungen));
    EXPECT_EQ(meldungen.str(),
              "Fehler in \"meine.txt\", Zeile 5: Eine Nachfolgernummer des Knotens 1 ist 5; erlaubt sind 0 bis 1.\n");
}

} // namespace
