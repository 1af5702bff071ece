// The MusicXML file read by a real notation program: xmllint finds it well-formed, MuseScore 3
// opens it headless without a word of complaint and renders MIDI, PDF and its own score from it,
// and the MIDI MuseScore renders holds, voice for voice and note for note, the music of the MIDI
// that the real lilypond renders from the LilyPond score of the same run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "midi_leser.h"
#include "werkstatt.h"

namespace {

struct musicxml_fall {
    const char* name;
    const char* graph; // a graph file saved by kanongraph
    std::vector<std::string> optionen;
    std::size_t stimmen;
    std::size_t noten;              // notes of the melody
    std::string titel;              // the title as the score shows it
    std::vector<std::string> teile; // part names from the top: the voices in the graph file's order
};

const std::string strasse = GRAPH_STRASSE;
const std::string fuenfstimmig = std::string(DATEN) + "/graph_fuenfstimmig.txt";
const std::string zweistimmig = std::string(DATEN) + "/graph_zweistimmig.txt";

const musicxml_fall faelle[] = {
    {"Strasse", strasse.c_str(), {"--startwert", "1"}, 3, 16, "Kanon", {"Stimme 2", "Stimme 1", "Stimme 3"}},
    {"FuenfStimmen",
     fuenfstimmig.c_str(),
     {"--startwert", "2"},
     5,
     16,
     "Kanon",
     {"Stimme 2", "Stimme 1", "Stimme 4", "Stimme 3", "Stimme 5"}},
    {"Lang",
     strasse.c_str(),
     {"--startwert", "3", "--laenge", "64"},
     3,
     64,
     "Kanon",
     {"Stimme 2", "Stimme 1", "Stimme 3"}},
    {"TitelTempoInstrumenteSchluessel",
     strasse.c_str(),
     {"--startwert", "3", "--titel", "Tom & Jerry <Kanon> \"zu dritt\" it's", "--tempo", "100", "--instrumente",
      "flute,acoustic grand,cello", "--schluessel-nach-lage"},
     3,
     16,
     "Tom & Jerry <Kanon> \"zu dritt\" it's",
     {"Stimme 2", "Stimme 1", "Stimme 3"}},
    {"VorgabenEinInstrument",
     zweistimmig.c_str(),
     {"--startwert", "5", "--umfang", "9", "--wiederholungen", "2", "--schluss-auf-anfang", "--schluessel-nach-lage",
      "--instrumente", "oboe", "--tempo", "40", "--titel", "Kanon f\xc3\xbcr zwei \xe2\x80\x93 & Schluss\n"},
     2,
     16,
     "Kanon f\xc3\xbcr zwei \xe2\x80\x93 & Schluss ",
     {"Stimme 2", "Stimme 1"}},
};

void PrintTo(const musicxml_fall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// MuseScore 3 headless, exporting `ausgabe` from the MusicXML file; its home and runtime folder
// lie in the workshop, so that no user's settings take part and Qt has nothing to remark.
// Returns what it printed; a successful conversion prints exactly three lines.
std::string musescore(const werkstatt& ort, const std::string& ausgabe, int& status)
{
    const std::string heim = ort.pfad() + "/heim";
    const std::string laufzeit = ort.pfad() + "/laufzeit";
    mkdir(heim.c_str(), 0700);
    mkdir(laufzeit.c_str(), 0700);
    const ergebnis lauf =
        ort.fuehre_aus({"mscore3", "-o", ausgabe, "kanon.musicxml"}, "",
                       {{"HOME", heim}, {"XDG_RUNTIME_DIR", laufzeit}, {"QT_QPA_PLATFORM", "offscreen"}});
    status = lauf.status;
    return lauf.ausgabe;
}

std::string musescore_erfolg(const std::string& ausgabe)
{
    return "convert <kanon.musicxml>...\n\tto <" + ausgabe + ">\n... success!\n";
}

// The notes of a track as (onset in whole notes, MIDI pitch), in the order of their note off;
// an onset that is no whole bar is kept as -1, so that it can match nothing.
std::vector<std::pair<long, int>> noten_in_ganzen(const midi_spur& spur, int teilung)
{
    const long ganze = 4L * teilung;
    std::vector<std::pair<long, int>> noten;
    for (const midi_note& note : spur.noten)
        noten.emplace_back(note.beginn % ganze == 0 ? note.beginn / ganze : -1, note.tonhoehe);
    return noten;
}

std::vector<long> programme(const midi_datei& datei)
{
    std::vector<long> ergebnis;
    for (std::size_t s = 1; s < datei.spuren.size(); ++s)
        ergebnis.push_back(datei.spuren[s].programme.empty() ? -1 : datei.spuren[s].programme.back().wert);
    return ergebnis;
}

std::string xml_zurueck(std::string text)
{
    static const std::pair<const char*, const char*> entitaeten[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entitaet, zeichen] : entitaeten)
        for (std::string::size_type stelle; (stelle = text.find(entitaet)) != std::string::npos;)
            text.replace(stelle, std::string(entitaet).size(), zeichen);
    return text;
}

class MusicXml : public ::testing::TestWithParam<musicxml_fall>
{
};

TEST_P(MusicXml, MusescoreLiestDieselbeMusikWieLilypond)
{
    const musicxml_fall& fall = GetParam();
    werkstatt ort;
    ort.schreibe("graphendatei.txt", datei_lesen(fall.graph));
    std::vector<std::string> befehl{KANONSATZ, "--musicxml", "kanon.musicxml"};
    befehl.insert(befehl.end(), fall.optionen.begin(), fall.optionen.end());
    const ergebnis satz = ort.fuehre_aus(befehl);
    ASSERT_EQ(satz.status, 0) << satz.ausgabe;
    EXPECT_TRUE(lilypond_erfolgreich(satz.ausgabe)) << satz.ausgabe;

    const ergebnis xmllint = ort.fuehre_aus({"xmllint", "--noout", "kanon.musicxml"});
    ASSERT_EQ(xmllint.status, 0) << xmllint.ausgabe;
    EXPECT_EQ(xmllint.ausgabe, "");

    for (const char* ausgabe : {"aus.mid", "aus.pdf", "aus.mscx"}) {
        SCOPED_TRACE(ausgabe);
        int status = -1;
        EXPECT_EQ(musescore(ort, ausgabe, status), musescore_erfolg(ausgabe));
        EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(ort.lies("aus.pdf").substr(0, 5), "%PDF-");

    // What MuseScore made of the score: the title, and parts and clefs in the score's order.
    const std::string mscx = ort.lies("aus.mscx");
    const std::vector<std::string> titel = zwischen(mscx, "<metaTag name=\"workTitle\">", "<");
    ASSERT_EQ(titel.size(), 1u) << mscx.substr(0, 2000);
    EXPECT_EQ(xml_zurueck(titel[0]), fall.titel);
    const std::vector<std::string> teile = zwischen(mscx, "<longName>", "<");
    const std::string partitur = ort.lies("kanon.ly");
    EXPECT_EQ(zwischen(mscx, "<concertClefType>", "<"), [&] {
        std::vector<std::string> schluessel;
        for (const std::string& s : zwischen(partitur, "\\clef ", " "))
            schluessel.push_back(s == "bass" ? "F" : "G");
        return schluessel;
    }());
    EXPECT_EQ(teile, fall.teile);

    midi_datei von_lilypond, von_musescore;
    std::string fehler;
    ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/kanon.midi", von_lilypond, fehler)) << fehler;
    ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/aus.mid", von_musescore, fehler)) << fehler;
    ASSERT_EQ(von_lilypond.spuren.size(), fall.stimmen + 1); // a tempo track, then one per staff
    ASSERT_EQ(von_musescore.spuren.size(), fall.stimmen + 1);
    for (std::size_t s = 1; s <= fall.stimmen; ++s) {
        SCOPED_TRACE(s);
        const auto noten = noten_in_ganzen(von_lilypond.spuren[s], von_lilypond.teilung);
        EXPECT_EQ(noten.size(), fall.noten);
        EXPECT_EQ(noten_in_ganzen(von_musescore.spuren[s], von_musescore.teilung), noten);
    }
    EXPECT_EQ(programme(von_musescore), programme(von_lilypond));
    ASSERT_EQ(von_lilypond.spuren[0].tempi.size(), 1u);
    ASSERT_EQ(von_musescore.spuren[0].tempi.size(), 1u);
    EXPECT_EQ(von_musescore.spuren[0].tempi[0].wert, von_lilypond.spuren[0].tempi[0].wert);
}

INSTANTIATE_TEST_SUITE_P(Kanons, MusicXml, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<musicxml_fall>& fall) {
                             return std::string(fall.param.name);
                         });

} // namespace
