// Parameters of a request into the programs' argument lists: the option catalogue read from the
// help texts, and every kind of fault with the parameter it names and the programs' own message.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "anfrage.h"
#include "getopt_sperre.h"
#include "verzeichnis.h"

#include "../../kanongraph/optionen.h"
#include "../../kanonsatz/optionen.h"

using namespace kanonweb;

namespace {

// The sample packs the layouts of a help text into one string: values after a single space, a
// description wrapped onto a second line, a short form beside the long one, and an option with no
// short form. The --tonal in the wrapped line and the --stimme in the example at the end are
// mentions, not entries, so six options must come out.
TEST(Verzeichnis, HilfetextWirdGelesen)
{
    const std::string hilfe = "Aufruf: x\n"
                              "\n"
                              "  --stimme R:I        naechste Stimme,\n"
                              "                      bis zu viermal --tonal\n"
                              "  --tonal             nur mit --stimme\n"
                              "  --instrumente A,B,...  Instrumente\n"
                              "  --gleichverteilt jede Melodie gleich\n"
                              "  -h, --help          diese Hilfe\n"
                              "      --version       Name und Version\n"
                              "\n"
                              "Beispiel: x --stimme 2:4\n";
    const std::vector<optionsangabe> liste = optionen_aus_hilfe(hilfe);
    // An assertion that stops the test, because the loop below indexes the six expected pairs by
    // the length of this list and a longer one would read past their end.
    ASSERT_EQ(liste.size(), 6u);
    const std::vector<std::pair<std::string, bool>> erwartet = {{"stimme", true},      {"tonal", false},
                                                                {"instrumente", true}, {"gleichverteilt", false},
                                                                {"help", false},       {"version", false}};
    for (std::size_t i = 0; i < liste.size(); ++i) {
        EXPECT_EQ(liste[i].name, erwartet[i].first);
        EXPECT_EQ(liste[i].mit_wert, erwartet[i].second) << liste[i].name;
    }
    // The padding of the wrapped line shrinks to one space when it is joined on.
    EXPECT_EQ(liste[0].beschreibung, "naechste Stimme, bis zu viermal --tonal");
    EXPECT_EQ(liste[3].beschreibung, "jede Melodie gleich");
    EXPECT_EQ(liste[5].beschreibung, "Name und Version");
}

// Every option the catalogue names is one the program's parser knows, with a value exactly when
// the catalogue says so: given without one it is refused as needing one.
TEST(Verzeichnis, JedeOptionKenntIhrProgramm)
{
    const verzeichnis& beide = optionsverzeichnis();
    // Lower bounds leave room for new options, and they keep the loops below from passing on an
    // empty catalogue without checking anything.
    EXPECT_GE(beide.graph.size(), 13u);
    EXPECT_GE(beide.kanon.size(), 17u);
    for (const optionsangabe& angabe : beide.graph) {
        // The option under test comes last, so one that needs a value finds no word after it and
        // has to be refused for that.
        std::vector<std::string> woerter = {"kanongraph", "--stimme", "1:0", "--" + angabe.name};
        // getopt takes writable pointers and may reorder them. They point into the strings of
        // woerter, which therefore must not change or go away before the parser returns.
        std::vector<char*> argv;
        for (std::string& wort : woerter)
            argv.push_back(&wort[0]);
        // The closing null is not counted in the 4 passed below; argv ends this way by convention.
        argv.push_back(nullptr);
        std::ostringstream aus;
        std::ostringstream fehler;
        kanongraph::optionen opt;
        // getopt keeps its position in global variables, so two parses in one process must not
        // overlap. The lock is taken anew in each round and held to the end of the round.
        const std::lock_guard<std::mutex> sperre(getopt_sperre());
        kanongraph::optionen_lesen(4, argv.data(), opt, aus, fehler);
        EXPECT_EQ(fehler.str().find("Unbekannte Option"), std::string::npos) << angabe.name;
        // Compared as two truth values, so it fails both when a needed value is not demanded and
        // when a plain switch demands one.
        EXPECT_EQ(fehler.str().find("verlangt einen Wert") != std::string::npos, angabe.mit_wert) << angabe.name;
    }
    for (const optionsangabe& angabe : beide.kanon) {
        std::vector<std::string> woerter = {"kanonsatz", "--" + angabe.name};
        std::vector<char*> argv = {&woerter[0][0], &woerter[1][0], nullptr};
        kanonsatz::satz_einstellungen einstellungen;
        std::string meldung;
        const std::lock_guard<std::mutex> sperre(getopt_sperre());
        kanonsatz::optionen_lesen(2, argv.data(), einstellungen, meldung);
        EXPECT_EQ(meldung.find("Unbekannte Option"), std::string::npos) << angabe.name;
        EXPECT_EQ(meldung.find("Fehlender Wert") != std::string::npos, angabe.mit_wert) << angabe.name;
    }
    for (const char* name : {"datei", "bild", "zaehlen", "knoten", "threads", "help"})
        EXPECT_TRUE(option_finden(beide.graph, name)->vom_server) << name;
    for (const char* name : {"graph", "ausgabe", "musicxml", "ohne-lilypond", "audio", "nur-zaehlen"})
        EXPECT_TRUE(option_finden(beide.kanon, name)->vom_server) << name;
    // The counterpart to the two lists above: a catalogue that marked every option as the server's
    // own would pass those, but not these.
    EXPECT_FALSE(option_finden(beide.graph, "sprung")->vom_server);
    for (const char* name : {"laenge", "rund", "kadenz", "schluss-gemeinsam", "durchlaeufe"})
        EXPECT_FALSE(option_finden(beide.kanon, name)->vom_server) << name;
}

// Puts two voices in front of the given parameters, which meets the demand for at least one voice
// after the first. What a test adds therefore starts at index 2.
parameterliste schema(parameterliste dazu)
{
    parameterliste liste = {{"stimme", "2:4"}, {"stimme", "4:-7"}};
    liste.insert(liste.end(), dazu.begin(), dazu.end());
    return liste;
}

struct fehlerfall {
    parameterliste liste;
    std::string feld;
    std::string fehler;
};

TEST(Anfrage, FehlerNennenIhrFeldMitDerMeldungDerProgramme)
{
    // Some cases depend on what schema() already holds: with its two voices, 1:1 and 1:2 fill the
    // four allowed, and 1:3 is the one named. The case with only a sprung leaves schema() out so
    // that no voice is present. The null character needs the explicit length 2, since a string
    // built from the bare literal would end before it and be the valid value 3.
    const std::vector<fehlerfall> faelle = {
        {schema({{"sprung", "9"}}), "sprung", "Ungueltiger Wert \"9\" fuer --sprung (erlaubt: 1 bis 7)."},
        {schema({{"sprung", ""}}), "sprung", "Ungueltiger Wert \"\" fuer --sprung (erlaubt: 1 bis 7)."},
        {{{"stimme", "10:0"}},
         "stimme",
         "Ungueltiger Wert \"10:0\" fuer --stimme (erlaubt: R:I mit R von 0 bis 9 und I von -35 bis 35)."},
        {schema({{"stimme", "1:1"}, {"stimme", "1:2"}, {"stimme", "1:3"}}), "stimme",
         "Hoechstens vier Stimmen nach der ersten (--stimme \"1:3\")."},
        {{{"sprung", "3"}},
         "stimme",
         "Mindestens eine Stimme nach der ersten fehlt (--stimme R:I, R von 0 bis 9, I von -35 bis 35)."},
        {schema({{"tonal", "2"}}), "tonal", "Ungueltiger Wert \"2\" fuer --tonal (erlaubt: 1 oder 0)."},
        {schema({{"grundton", "b"}, {"tonal", "1"}}), "grundton",
         "Ungueltiger Wert \"b\" fuer --grundton (erlaubt: c, d, e, f, g, a, h; das deutsche h ist das englische b)."},
        {schema({{"foo", "1"}}), "foo", "Unbekannter Parameter \"foo\"."},
        {schema({{"datei", "/etc/passwd"}}), "datei", "Den Parameter \"datei\" setzt der Server selbst."},
        {schema({{"audio", "x.wav"}}), "audio", "Den Parameter \"audio\" setzt der Server selbst."},
        {schema({{"threads", "256"}}), "threads", "Den Parameter \"threads\" setzt der Server selbst."},
        {schema({{"sprung", std::string("3\0", 2)}}), "sprung",
         "Ungueltiger Wert fuer --sprung (er enthaelt ein Nullzeichen)."},
        {schema({{"laenge", "0"}}), "laenge", "Ungueltiger Wert \"0\" fuer --laenge (erlaubt: 1 bis 100000)."},
        {schema({{"startwert", "-1"}}), "startwert",
         "Ungueltiger Wert \"-1\" fuer --startwert (erlaubt: 0 bis 4294967295)."},
        {schema({{"titel", "\xff"}}), "titel", "Ungueltiger Wert \"\xff\" fuer --titel (erwartet: ein Text in UTF-8)."},
        {schema({{"gleichverteilt", "ja"}}), "gleichverteilt",
         "Ungueltiger Wert \"ja\" fuer --gleichverteilt (erlaubt: 1 oder 0)."},
    };
    for (const fehlerfall& fall : faelle) {
        SCOPED_TRACE(fall.fehler);
        graphauftrag graph;
        satzauftrag satz;
        // Fresh for each case, so a message left by the case before cannot satisfy the checks.
        anfragefehler fehler;
        // Either reader may refuse. The second runs only if the first accepted, so the fault
        // reported is the first one met.
        const bool gelesen =
            graphauftrag_lesen(fall.liste, graph, fehler) && satzauftrag_lesen(fall.liste, graph, 5, satz, fehler);
        EXPECT_FALSE(gelesen);
        EXPECT_EQ(fehler.status, 400);
        EXPECT_EQ(fehler.feld, fall.feld);
        EXPECT_EQ(fehler.fehler, fall.fehler);
    }
}

// The graph's key holds only the builder's options: the composer's options and the seed do not
// change it; the Grundton of both programs goes to the builder only where it takes it (--tonal).
TEST(Anfrage, SchluesselUndArgumente)
{
    graphauftrag graph;
    satzauftrag satz;
    anfragefehler fehler;
    // A tonal of 0 counts as not given: no --tonal reaches the builder, and the grundton stays out
    // of its arguments too. The laenge is accepted here but not passed on.
    ASSERT_TRUE(graphauftrag_lesen(schema({{"sprung", "3"}, {"laenge", "8"}, {"grundton", "d"}, {"tonal", "0"}}), graph,
                                   fehler));
    EXPECT_EQ(graph.argumente, (std::vector<std::string>{"--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3"}));
    // The first voice, which no parameter names, plus the two from schema().
    EXPECT_EQ(graph.optionen.schema.anz_stim, 3);
    ASSERT_TRUE(satzauftrag_lesen(schema({{"laenge", "8"}, {"grundton", "d"}, {"gleichverteilt", "1"}}), graph, 77,
                                  satz, fehler));
    EXPECT_EQ(satz.argumente, (std::vector<std::string>{"--laenge", "8", "--grundton", "d", "--gleichverteilt"}));
    // No startwert was sent, so the seed handed in by the caller applies; it does not show up
    // among the arguments.
    EXPECT_EQ(satz.startwert, 77u);
    EXPECT_EQ(satz.einstellungen.laenge, 8);
    EXPECT_TRUE(satz.einstellungen.gleichverteilt);

    graphauftrag tonal;
    ASSERT_TRUE(graphauftrag_lesen(schema({{"tonal", "1"}, {"grundton", "d"}}), tonal, fehler));
    EXPECT_EQ(tonal.argumente,
              (std::vector<std::string>{"--stimme", "2:4", "--stimme", "4:-7", "--tonal", "--grundton", "d"}));
    // The two graphs differ in --sprung as well as in --tonal and --grundton.
    EXPECT_NE(tonal.schluessel, graph.schluessel);

    satzauftrag anderer_startwert;
    ASSERT_TRUE(
        satzauftrag_lesen(schema({{"laenge", "8"}, {"grundton", "d"}, {"gleichverteilt", "1"}, {"startwert", "3"}}),
                          graph, 77, anderer_startwert, fehler));
    // A seed in the request wins over the 77 handed in. Only the full key may then change; the key
    // without the seed still matches the earlier request.
    EXPECT_EQ(anderer_startwert.startwert, 3u);
    EXPECT_EQ(anderer_startwert.schluessel_ohne_startwert, satz.schluessel_ohne_startwert);
    EXPECT_NE(anderer_startwert.schluessel, satz.schluessel);
}

// Requests that ask for different canons have different keys, whatever their values hold: a
// title with line breaks is not taken for the options its lines spell.
TEST(Anfrage, VerschiedeneKanonsVerschiedeneSchluessel)
{
    // Joined by line breaks, the arguments of the first pair would read the same on both sides:
    // --titel, x, --tempo, 100. The second pair does the same with a switch that has no value, and
    // the third differs only by a break at the end, which trimming would lose.
    const std::vector<std::pair<parameterliste, parameterliste>> paare = {
        {schema({{"titel", "x\n--tempo\n100"}}), schema({{"titel", "x"}, {"tempo", "100"}})},
        {schema({{"titel", "x\n--kadenz"}}), schema({{"titel", "x"}, {"kadenz", "1"}})},
        {schema({{"titel", "x\n"}}), schema({{"titel", "x"}})},
    };
    for (const auto& paar : paare) {
        SCOPED_TRACE(paar.first[2].wert);
        graphauftrag graph;
        satzauftrag erster;
        satzauftrag zweiter;
        anfragefehler fehler;
        // One graph and one seed serve both sides, as the pairs differ only in the composer's
        // options. A difference in the keys can then come only from those.
        ASSERT_TRUE(graphauftrag_lesen(paar.first, graph, fehler));
        ASSERT_TRUE(satzauftrag_lesen(paar.first, graph, 5, erster, fehler)) << fehler.fehler;
        ASSERT_TRUE(satzauftrag_lesen(paar.second, graph, 5, zweiter, fehler)) << fehler.fehler;
        EXPECT_NE(erster.argumente, zweiter.argumente);
        EXPECT_NE(erster.schluessel_ohne_startwert, zweiter.schluessel_ohne_startwert);
        EXPECT_NE(erster.schluessel, zweiter.schluessel);
    }
}

} // namespace
