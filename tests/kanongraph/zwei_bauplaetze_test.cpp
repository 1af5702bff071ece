// Two canons built at the same time in two threads, each in a bauplatz of its own, against two
// runs of the real program: listing and graph file must be those of the program, byte for byte,
// in every one of several builds, so that no state is shared between the two.
#include "ausgabe.h"
#include "bauplatz.h"
#include "ablauf.h"
#include "optionen.h"
#include "suche.h"

#include "ordner.h"
#include "prozess.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace kanongraph;

namespace {

// What one build leaves: the transcript from the search on (progress lines and listing) and the graph file.
struct gebaut {
    std::string mitschrift;
    std::string graphendatei;
};

// The settings the program reads from `argumente`.
optionen gelesen(const std::vector<std::string>& argumente)
{
    std::vector<std::string> texte{"kanongraph"};
    texte.insert(texte.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (std::string& text : texte) {
        argv.push_back(&text[0]);
    }
    argv.push_back(nullptr);
    optionen opt;
    std::ostringstream still;
    EXPECT_EQ(optionen_lesen(static_cast<int>(texte.size()), argv.data(), opt, still, still), aufrufende::laufen);
    return opt;
}

// Builds the canon of opt `mal` times in one bauplatz, each time saving it to `datei`.
std::vector<gebaut> bauen(const optionen& opt, const std::string& datei, int mal)
{
    std::ostringstream mitschrift;
    std::ostringstream meldungen;
    bauplatz platz(opt.knoten, mitschrift);
    std::vector<gebaut> ergebnisse;
    for (int n = 0; n < mal; ++n) {
        mitschrift.str("");
        platz.zuruecksetzen();
        const bool aufgelistet =
            suchen_und_auflisten(opt.schema, platz, &fenster_suchen, opt, meldungen) == stufenende::aufgelistet;
        const bool gespeichert = aufgelistet && speichern(opt.schema, platz, datei, meldungen);
        ergebnisse.push_back(
            {mitschrift.str(), gespeichert ? datei_lesen(datei) : "<nicht gespeichert> " + meldungen.str()});
    }
    return ergebnisse;
}

TEST(ZweiBauplaetze, ZweiKanonsNebeneinanderWieZweiProgrammlaeufe)
{
    // Fourths consonant and dead ends removed; fourths dissonant, dead ends kept, three voices.
    const std::vector<std::string> schemata[2] = {
        {"--stimme", "5:10", "--sprung", "3", "--knoten", "100000"},
        {"--stimme", "6:-4", "--stimme", "2:2", "--sprung", "5", "--quarte-dissonant", "--mit-sackgassen", "--knoten",
         "100000"},
    };
    const temp_ordner ordner("zwei_bauplaetze");
    const int mal = 10;
    std::vector<gebaut> gebaute[2];
    {
        const optionen erste = gelesen(schemata[0]);
        const optionen zweite = gelesen(schemata[1]);
        std::thread a([&] { gebaute[0] = bauen(erste, ordner.datei("a.txt"), mal); });
        std::thread b([&] { gebaute[1] = bauen(zweite, ordner.datei("b.txt"), mal); });
        a.join();
        b.join();
    }
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(schemata[s][1]);
        const temp_ordner lauf_ordner("zwei_bauplaetze_programm");
        aufruf wie;
        wie.programm = KANONGRAPH;
        wie.argumente = schemata[s];
        wie.arbeitsordner = lauf_ordner.pfad();
        const ergebnis programm = starten(wie);
        ASSERT_EQ(programm.status, 0) << programm.meldungen;
        const std::string datei = datei_lesen(lauf_ordner.datei("graphendatei.txt"));
        ASSERT_NE(datei.find("#Insgesamt "), std::string::npos);
        ASSERT_EQ(gebaute[s].size(), static_cast<std::size_t>(mal));
        for (int n = 0; n < mal; ++n) {
            EXPECT_EQ(gebaute[s][static_cast<std::size_t>(n)].mitschrift, programm.ausgabe) << "Bau " << n;
            EXPECT_EQ(gebaute[s][static_cast<std::size_t>(n)].graphendatei, datei) << "Bau " << n;
        }
    }
    EXPECT_NE(gebaute[0][0].graphendatei, gebaute[1][0].graphendatei);
}

} // namespace
