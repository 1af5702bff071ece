// Tests of the option parser in the process: what each command line sets, and that getopt's
// state never leaks from one call into the next.
#include "optionen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace kanonsatz;

namespace {

// Gathers what one parse hands back by three routes, the return value, the settings and the
// message, so that a test can check them together.
struct ergebnis {
    optionen_ergebnis art;
    satz_einstellungen einstellungen;
    std::string meldung;
};

// Runs the parser on the given words as if they followed the program name. The words are taken by
// value because argv needs pointers to writable characters, and these strings own them for the
// length of the call.
ergebnis lesen_aus(std::vector<std::string> woerter)
{
    // The program name has to go in before the pointers are gathered: a later insertion would move
    // the strings and leave the pointers in argv dangling. getopt takes the first word as the
    // program name and begins reading after it.
    woerter.insert(woerter.begin(), "kanonsatz");
    std::vector<char*> argv;
    for (std::string& wort : woerter)
        argv.push_back(&wort[0]);
    // argv ends in a null pointer as main's does; it is not counted, since argc comes from the
    // number of words.
    argv.push_back(nullptr);
    // The error verdict, the message "nicht gesetzt" and the length -1 are marks that no
    // successful case expects. A case without --laenge still expects 16 and an empty message, so
    // the parser has to reset both itself.
    ergebnis e{optionen_ergebnis::fehler, {}, "nicht gesetzt"};
    e.einstellungen.laenge = -1;
    e.art = optionen_lesen(static_cast<int>(woerter.size()), argv.data(), e.einstellungen, e.meldung);
    return e;
}

TEST(Optionen, WerteGelangenInDieEinstellungen)
{
    // Besides the defaults, the rows cover the largest 32-bit seed, a repeated option whose last
    // value counts (007, then 32, gives 32), a value that begins with a hyphen, and shell
    // characters that must arrive unchanged. The last row uses shortened names, which getopt_long
    // accepts while they are unambiguous: --start, --ohne and --aus.
    const struct {
        std::vector<std::string> argumente;
        std::string graphendatei;
        std::string ausgabe;
        int laenge;
        bool startwert_gegeben;
        std::uint32_t startwert;
        bool ohne_lilypond;
    } faelle[] = {
        {{}, "graphendatei.txt", "kanon.ly", 16, false, 0, false},
        {{"--startwert", "0"}, "graphendatei.txt", "kanon.ly", 16, true, 0, false},
        {{"--startwert=4294967295", "--laenge", "1"}, "graphendatei.txt", "kanon.ly", 1, true, 4294967295u, false},
        {{"--laenge", "100000", "--ohne-lilypond"}, "graphendatei.txt", "kanon.ly", 100000, false, 0, true},
        {{"--laenge", "007", "--laenge", "32"}, "graphendatei.txt", "kanon.ly", 32, false, 0, false},
        {{"--graph", "-g.txt", "--ausgabe", "a b\"c;$(touch boese).ly"},
         "-g.txt",
         "a b\"c;$(touch boese).ly",
         16,
         false,
         0,
         false},
        {{"--start", "12", "--ohne", "--aus=x/y.ly"}, "graphendatei.txt", "x/y.ly", 16, true, 12, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const ergebnis e = lesen_aus(fall.argumente);
        // A failed ASSERT leaves the whole test, so later rows do not run; the parser's message is
        // printed to show what it refused.
        ASSERT_EQ(e.art, optionen_ergebnis::ausfuehren) << e.meldung;
        EXPECT_EQ(e.meldung, "");
        EXPECT_EQ(e.einstellungen.graphendatei, fall.graphendatei);
        EXPECT_EQ(e.einstellungen.ausgabe, fall.ausgabe);
        EXPECT_EQ(e.einstellungen.laenge, fall.laenge);
        EXPECT_EQ(e.einstellungen.startwert_gegeben, fall.startwert_gegeben);
        EXPECT_EQ(e.einstellungen.startwert, fall.startwert);
        EXPECT_EQ(e.einstellungen.ohne_lilypond, fall.ohne_lilypond);
        // The expected flag is derived from the row: the empty command line alone expects false.
        EXPECT_EQ(e.einstellungen.mit_optionen, !fall.argumente.empty());
    }
}

// Title, tempo, instruments, clefs and the MusicXML file; the last of a repeated option counts.
TEST(Optionen, PartiturvorgabenGelangenInDieEinstellungen)
{
    // The instrument list is split at commas and blanks around a name are dropped, while blanks
    // within it stay. A second --instrumente replaces the first list instead of adding to it:
    // flute, then oboe,gunshot, leaves two names. The tempo 069 is read as decimal 69, and an
    // empty title stays empty instead of falling back to "Kanon".
    const struct {
        std::vector<std::string> argumente;
        std::string titel;
        int tempo;
        std::vector<std::string> instrumente;
        bool schluessel_nach_lage;
        std::string musicxml;
    } faelle[] = {
        {{}, "Kanon", 69, {}, false, ""},
        {{"--titel", "Ein \"Kanon\"\n{\\} f\xc3\xbcr $(alle)", "--tempo", "10"},
         "Ein \"Kanon\"\n{\\} f\xc3\xbcr $(alle)",
         10,
         {},
         false,
         ""},
        {{"--tempo=300", "--schluessel-nach-lage"}, "Kanon", 300, {}, true, ""},
        {{"--titel="}, "", 69, {}, false, ""},
        {{"--instrumente", "flute"}, "Kanon", 69, {"flute"}, false, ""},
        {{"--instrumente", "string ensemble 1, acoustic guitar (nylon) ,lead 8 (bass+lead)"},
         "Kanon",
         69,
         {"string ensemble 1", "acoustic guitar (nylon)", "lead 8 (bass+lead)"},
         false,
         ""},
        {{"--instrumente", "flute", "--instrumente=oboe,gunshot", "--titel", "a", "--titel", "b"},
         "b",
         69,
         {"oboe", "gunshot"},
         false,
         ""},
        {{"--musicxml", "a b.musicxml", "--tempo", "069"}, "Kanon", 69, {}, false, "a b.musicxml"},
        {{"--ausgabe", "x/kanon.ly", "--musicxml", "kanon.xml"}, "Kanon", 69, {}, false, "kanon.xml"},
        {{"--schluessel", "--musicxml=-k.xml"}, "Kanon", 69, {}, true, "-k.xml"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const ergebnis e = lesen_aus(fall.argumente);
        ASSERT_EQ(e.art, optionen_ergebnis::ausfuehren) << e.meldung;
        EXPECT_EQ(e.einstellungen.partitur.titel, fall.titel);
        EXPECT_EQ(e.einstellungen.partitur.tempo, fall.tempo);
        EXPECT_EQ(e.einstellungen.partitur.instrumente, fall.instrumente);
        EXPECT_EQ(e.einstellungen.partitur.schluessel_nach_lage, fall.schluessel_nach_lage);
        EXPECT_EQ(e.einstellungen.musicxml, fall.musicxml);
    }
}

TEST(Optionen, HilfeVersionUndFehlerEntscheidetDasErste)
{
    // The order of the words decides: -h before a bad length gives help, the bad length before
    // --help gives an error. The same holds for the free word "frei", although GNU getopt by
    // default moves such words behind the options. A lone "--" just ends the options and lets the
    // program run.
    const struct {
        std::vector<std::string> argumente;
        optionen_ergebnis art;
    } faelle[] = {
        {{"--help"}, optionen_ergebnis::hilfe},
        {{"-h", "--laenge", "0"}, optionen_ergebnis::hilfe},
        {{"--version", "--help"}, optionen_ergebnis::version},
        {{"--laenge", "0", "--help"}, optionen_ergebnis::fehler},
        {{"frei", "--help"}, optionen_ergebnis::fehler},
        {{"--"}, optionen_ergebnis::ausfuehren},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        EXPECT_EQ(lesen_aus(fall.argumente).art, fall.art);
    }
}

// A failed parse, one that stopped inside a cluster of short options, or one that stopped at
// --help leaves no trace in the next call: getopt starts afresh each time.
TEST(Optionen, JederAufrufBeginntVonVorn)
{
    // The first entry spells out its type so that the element type of the list can be deduced; the
    // others convert to it.
    for (const std::vector<std::string>& vorher :
         {std::vector<std::string>{"--laenge", "0"}, {"-hh"}, {"--help", "--laenge", "3"}, {"--laenge", "5", "x"}}) {
        SCOPED_TRACE(testing::PrintToString(vorher));
        // The result is dropped on purpose: this call matters for the state it leaves in getopt,
        // such as a position inside "-hh" or unread words after --help.
        lesen_aus(vorher);
        const ergebnis danach = lesen_aus({"--laenge", "7"});
        ASSERT_EQ(danach.art, optionen_ergebnis::ausfuehren) << danach.meldung;
        EXPECT_EQ(danach.einstellungen.laenge, 7);
        // This error is itself a predecessor for the next line, where an empty command line must
        // succeed again.
        EXPECT_EQ(lesen_aus({"-x"}).meldung, "kanonsatz: Unbekannte Option \"-x\".");
        EXPECT_EQ(lesen_aus({}).art, optionen_ergebnis::ausfuehren);
    }
}

} // namespace
