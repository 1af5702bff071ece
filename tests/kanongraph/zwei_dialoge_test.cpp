// Two whole dialogues at the same time in two threads, each on string streams of its own: every
// transcript, message and graph file must be that of the dialogue alone, byte for byte, so that
// the console and the builder's state belong to one run and are shared with no other.
#include "optionen.h"
#include "programm.h"

#include "ordner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace kanongraph;

namespace {

// One scripted dialogue and what it must leave.
struct dialogskript {
    std::string name;      // the fixtures daten/<name>.ein, .aus and .graph
    std::string meldungen; // the messages beside the transcript
};

// What one run of a dialogue left.
struct dialoglauf {
    int status;
    std::string ausgabe;
    std::string meldungen;
    std::string graphendatei;
};

// Runs the dialogue of `skript` `mal` times in a row, saving into `datei`.
std::vector<dialoglauf> dialoge_fuehren(const dialogskript& skript, const std::string& datei, int mal)
{
    const std::string eingabe = datei_lesen(KANONGRAPH_DATEN "/" + skript.name + ".ein");
    optionen opt;
    opt.datei = datei;
    std::vector<dialoglauf> laeufe;
    for (int n = 0; n < mal; ++n) {
        std::istringstream ein(eingabe);
        std::ostringstream aus;
        std::ostringstream fehler;
        const int status = kanongraph_ausfuehren(opt, ein, aus, fehler);
        laeufe.push_back({status, aus.str(), fehler.str(), datei_lesen(datei)});
    }
    return laeufe;
}

TEST(ZweiDialoge, GleichzeitigInZweiThreadsWieJederAllein)
{
    const dialogskript skripte[2] = {
        {"strasse", "Hinweis: mit \"kanongraph --knoten 100000\" steht mehr Speicher zur Verfuegung.\n"},
        {"kleiner_kanon", "Eingabe ist keine Zahl\n"},
    };
    const temp_ordner ordner("zwei_dialoge");
    const int mal = 50;
    std::vector<dialoglauf> laeufe[2];
    {
        std::thread a([&] { laeufe[0] = dialoge_fuehren(skripte[0], ordner.datei("a.txt"), mal); });
        std::thread b([&] { laeufe[1] = dialoge_fuehren(skripte[1], ordner.datei("b.txt"), mal); });
        a.join();
        b.join();
    }
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(skripte[s].name);
        const std::string ausgabe = datei_lesen(KANONGRAPH_DATEN "/" + skripte[s].name + ".aus");
        const std::string graphendatei = datei_lesen(KANONGRAPH_DATEN "/" + skripte[s].name + ".graph");
        ASSERT_EQ(laeufe[s].size(), static_cast<std::size_t>(mal));
        for (const dialoglauf& l : laeufe[s]) {
            EXPECT_EQ(l.status, 0);
            EXPECT_EQ(l.ausgabe, ausgabe);
            EXPECT_EQ(l.meldungen, skripte[s].meldungen);
            EXPECT_EQ(l.graphendatei, graphendatei);
        }
    }
}

} // namespace
