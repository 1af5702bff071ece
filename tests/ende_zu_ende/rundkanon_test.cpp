// Rounds, common endings and cadences end to end: kanonsatz writes the score on many seeds and
// the properties are read back from the LilyPond text (the melody sung again from the top is a
// walk of the graph, every pass written out between double bars, the entries numbered, the
// final chord's slot, fermatas and final bar line, the cadence's step and root position); the
// real lilypond engraves such rounds without a warning and the checker judges every slot of its
// MIDI; the real MuseScore 3 plays the MusicXML of the same round note for note alike.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphenweg.h"
#include "kanon_pruefer.h"
#include "midi_leser.h"
#include "werkstatt.h"

namespace {

// One staff as the score writes it: rests, notes (c' is 0), the entry's number above the first
// note, whether the last note has a fermata, the bars (from 0) followed by a double bar, and the
// closing bar line.
struct gelesenes_system {
    int pausen_vorher = 0;
    std::vector<int> toene;
    int pausen_nachher = 0;
    int einsatzzeichen = 0;
    bool fermate_am_ende = false;
    int fermaten = 0;
    std::vector<int> doppelstriche;
    std::string schlussstrich;
};

std::optional<int> ton_des_wortes(const std::string& wort)
{
    const std::size_t buchstabe = std::string("cdefgab").find(wort[0]);
    const std::size_t eins = wort.find('1');
    if (buchstabe == std::string::npos || eins == std::string::npos)
        return std::nullopt;
    const std::string marken = wort.substr(1, eins - 1);
    if (marken.find_first_not_of("',") != std::string::npos)
        return std::nullopt;
    return static_cast<int>(buchstabe) + 7 * (static_cast<int>(std::count(marken.begin(), marken.end(), '\'')) -
                                              static_cast<int>(std::count(marken.begin(), marken.end(), ',')) - 1);
}

std::vector<gelesenes_system> lies_partitur(const std::string& partitur)
{
    std::vector<gelesenes_system> systeme;
    std::size_t anfang = partitur.find("\\new Staff");
    while (anfang != std::string::npos) {
        const std::size_t naechster = partitur.find("\\new Staff", anfang + 1);
        std::istringstream woerter(partitur.substr(anfang, naechster - anfang));
        gelesenes_system s;
        int takt = 0;
        bool zeichen_folgt = false;
        for (std::string wort, vorher; woerter >> wort; vorher = wort) {
            if (wort == "R1") {
                ++(s.toene.empty() ? s.pausen_vorher : s.pausen_nachher);
                ++takt;
            } else if (const std::optional<int> ton = ton_des_wortes(wort)) {
                s.toene.push_back(*ton);
                s.fermate_am_ende = wort.find("\\fermata") != std::string::npos;
                s.fermaten += s.fermate_am_ende ? 1 : 0;
                zeichen_folgt = wort.find("^\\markup") != std::string::npos;
                ++takt;
            } else if (zeichen_folgt && std::all_of(wort.begin(), wort.end(), ::isdigit)) {
                s.einsatzzeichen = std::atoi(wort.c_str());
                zeichen_folgt = false;
            } else if (vorher == "\\bar") {
                if (wort == "\"||\"")
                    s.doppelstriche.push_back(takt - 1);
                s.schlussstrich = wort;
            }
        }
        // The bar line that closes the staff is no double bar within it.
        if (!s.doppelstriche.empty() && s.doppelstriche.back() == takt - 1)
            s.doppelstriche.pop_back();
        systeme.push_back(s);
        anfang = naechster;
    }
    return systeme;
}

int klasse(int ton)
{
    return ((ton % 7) + 7) % 7;
}

struct rundfall {
    const char* name;
    std::string graph; // the graph file's path
    std::vector<einsatz> schema;
    std::vector<std::string> optionen;
    int laenge;
    int durchlaeufe; // passes of the leader as the score must show them
    bool rund;
    bool gemeinsam;
    bool kadenz;
    std::optional<int> grundton; // pitch class of the leader's first note, when it is fixed
};

const std::string strasse = GRAPH_STRASSE;
const std::string zweistimmig = std::string(DATEN) + "/graph_zweistimmig.txt";
const std::vector<einsatz> strassenschema = {{0, 0}, {2, 4}, {4, -7}};
const std::vector<einsatz> quintschema = {{0, 0}, {3, 4}};

// The road of one canon (three voices), a canon at the fifth three notes later (two voices).
std::vector<rundfall> faelle()
{
    return {
        {"Rund", strasse, strassenschema, {"--rund", "--laenge", "8"}, 8, 2, true, false, false, {}},
        {"RundDreimalKadenz",
         strasse,
         strassenschema,
         {"--rund", "--durchlaeufe", "3", "--kadenz", "--laenge", "16"},
         16,
         3,
         true,
         false,
         true,
         {}},
        {"RundGemeinsamEinmal",
         strasse,
         strassenschema,
         {"--rund", "--durchlaeufe", "1", "--schluss-gemeinsam", "--laenge", "12", "--wiederholungen", "2"},
         12,
         1,
         true,
         true,
         false,
         {}},
        {"KadenzGemeinsamGleichverteilt",
         zweistimmig,
         quintschema,
         {"--kadenz", "--schluss-gemeinsam", "--gleichverteilt", "--laenge", "10", "--umfang", "6"},
         10,
         1,
         false,
         true,
         true,
         {}},
        {"KadenzAufD",
         zweistimmig,
         quintschema,
         {"--kadenz", "--grundton", "d", "--laenge", "9"},
         9,
         1,
         false,
         false,
         true,
         1},
        {"RundKadenzGemeinsamGleichverteilt",
         zweistimmig,
         quintschema,
         {"--rund", "--durchlaeufe", "4", "--kadenz", "--schluss-gemeinsam", "--gleichverteilt", "--laenge", "7",
          "--schluss-auf-anfang"},
         7,
         4,
         true,
         true,
         true,
         {}},
    };
}

void PrintTo(const rundfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Rundpartitur : public ::testing::TestWithParam<rundfall>
{
};

// The entry's number: 1 for the first, each distinct rhythmic distance counted once.
int einsatznummer(const std::vector<einsatz>& schema, int r)
{
    std::set<int> frueher;
    for (const einsatz& e : schema)
        if (e.rhythmisch < r)
            frueher.insert(e.rhythmisch);
    return static_cast<int>(frueher.size()) + 1;
}

void pruefe_partitur(const rundfall& fall, const std::string& partitur, const std::string& musicxml,
                     const gespeicherter_graph& graph)
{
    const std::vector<gelesenes_system> systeme = lies_partitur(partitur);
    ASSERT_EQ(systeme.size(), fall.schema.size());
    const auto fuehrung =
        std::find_if(systeme.begin(), systeme.end(), [](const gelesenes_system& s) { return s.pausen_vorher == 0; });
    ASSERT_NE(fuehrung, systeme.end());
    const int l = fall.laenge;
    const int ende = fall.durchlaeufe * l - 1; // the slot of the leader's last note
    ASSERT_EQ(static_cast<int>(fuehrung->toene.size()), ende + 1);
    std::vector<int> melodie;
    for (int j = 0; j < l; ++j)
        melodie.push_back(fuehrung->toene[static_cast<std::size_t>(j)] - fuehrung->toene[0]);
    for (int j = 0; j <= ende; ++j) {
        ASSERT_EQ(fuehrung->toene[static_cast<std::size_t>(j)], fuehrung->toene[static_cast<std::size_t>(j % l)])
            << "every pass sings the melody";
    }
    std::vector<int> zweimal = melodie;
    zweimal.insert(zweimal.end(), melodie.begin(), melodie.end());
    EXPECT_TRUE(ist_weg_im_graphen(fall.rund ? zweimal : melodie, graph)) << testing::PrintToString(melodie);
    if (fall.grundton) {
        EXPECT_EQ(klasse(fuehrung->toene[0]), *fall.grundton);
    }

    int groesster = 0;
    for (const einsatz& e : fall.schema)
        groesster = std::max(groesster, e.rhythmisch);
    std::vector<int> doppelstriche;
    for (int p = 1; p < fall.durchlaeufe; ++p)
        doppelstriche.push_back(p * l - 1);
    std::vector<int> schlussakkord;
    for (const gelesenes_system& s : systeme) {
        const int r = s.pausen_vorher;
        const int intervall = s.toene.at(0) - fuehrung->toene[0];
        EXPECT_TRUE(std::any_of(fall.schema.begin(), fall.schema.end(),
                                [&](const einsatz& e) { return e.rhythmisch == r && e.intervallisch == intervall; }));
        const int noten = fall.gemeinsam ? ende + 1 - r : ende + 1;
        ASSERT_EQ(static_cast<int>(s.toene.size()), noten) << "staff entering after " << r;
        for (int j = 0; j < noten; ++j)
            EXPECT_EQ(s.toene[static_cast<std::size_t>(j)], fuehrung->toene[static_cast<std::size_t>(j)] + intervall);
        EXPECT_EQ(s.pausen_nachher, fall.gemeinsam ? 0 : groesster - r);
        EXPECT_EQ(s.einsatzzeichen, fall.rund ? einsatznummer(fall.schema, r) : 0);
        EXPECT_EQ(s.fermaten, fall.gemeinsam ? 1 : 0);
        EXPECT_EQ(s.fermate_am_ende, fall.gemeinsam);
        EXPECT_EQ(s.schlussstrich, fall.gemeinsam ? "\"|.\"" : "\"||\"");
        EXPECT_EQ(s.doppelstriche, doppelstriche);
        schlussakkord.push_back(s.toene[static_cast<std::size_t>(ende - r)]); // every voice sounds at the end
    }
    if (fall.kadenz) {
        const int erster = fuehrung->toene[0];
        const int letzter = fuehrung->toene[static_cast<std::size_t>(ende)];
        EXPECT_EQ(klasse(letzter), klasse(erster));
        EXPECT_EQ(std::abs(letzter - fuehrung->toene[static_cast<std::size_t>(ende - 1)]), 1);
        for (int ton : schlussakkord) {
            EXPECT_TRUE(klasse(ton - erster) % 2 == 0 && klasse(ton - erster) != 6)
                << testing::PrintToString(schlussakkord);
        }
        EXPECT_EQ(klasse(*std::min_element(schlussakkord.begin(), schlussakkord.end())), klasse(erster))
            << testing::PrintToString(schlussakkord);
    }
    // The MusicXML file marks the same: a fermata per staff, a double bar per staff and pass,
    // an entry's number per staff.
    const auto wie_oft = [&musicxml](const std::string& was) {
        return static_cast<int>(zwischen(musicxml, was, ">").size());
    };
    const int systemzahl = static_cast<int>(systeme.size());
    EXPECT_EQ(wie_oft("<fermata"), fall.gemeinsam ? systemzahl : 0);
    EXPECT_EQ(wie_oft("<bar-style>light-light"), systemzahl * (fall.durchlaeufe - 1));
    EXPECT_EQ(wie_oft("<words enclosure=\"circle\""), fall.rund ? systemzahl : 0);
    EXPECT_EQ(wie_oft("<measure "), systemzahl * (ende + 1 + (fall.gemeinsam ? 0 : groesster)));
}

TEST_P(Rundpartitur, JederStartwertZeigtDieEigenschaften)
{
    const rundfall& fall = GetParam();
    werkstatt ort;
    const std::string graphendatei = datei_lesen(fall.graph);
    ort.schreibe("graphendatei.txt", graphendatei);
    const gespeicherter_graph graph = lies_graphendatei(graphendatei);
    std::set<std::vector<int>> melodien;
    for (int startwert = 1; startwert <= 12; ++startwert) {
        SCOPED_TRACE("Startwert " + std::to_string(startwert));
        std::vector<std::string> befehl{KANONSATZ,        "--ohne-lilypond", "--musicxml",
                                        "kanon.musicxml", "--startwert",     std::to_string(startwert)};
        befehl.insert(befehl.end(), fall.optionen.begin(), fall.optionen.end());
        const ergebnis lauf = ort.fuehre_aus(befehl);
        ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
        const std::string partitur = ort.lies("kanon.ly");
        pruefe_partitur(fall, partitur, ort.lies("kanon.musicxml"), graph);
        melodien.insert(lies_partitur(partitur)[0].toene);
    }
    EXPECT_GT(melodien.size(), 1u) << "the seeds draw different canons";
}

INSTANTIATE_TEST_SUITE_P(Kanons, Rundpartitur, ::testing::ValuesIn(faelle()),
                         [](const ::testing::TestParamInfo<rundfall>& fall) { return std::string(fall.param.name); });

} // namespace

namespace {

// A round engraved by the real lilypond and played by the real MuseScore 3: the graph built by
// kanongraph with `bau`, the composer's options, and what the checker is to expect.
struct klangfall {
    const char* name;
    std::vector<std::string> bau; // kanongraph's options after the schema's
    std::vector<std::string> optionen;
    int laenge;
    int durchlaeufe;
    bool gemeinsam;
    bool tonal;
    std::optional<int> grundton;
};

const klangfall klangfaelle[] = {
    {"DreimalGemeinsamKadenz",
     {},
     {"--rund", "--durchlaeufe", "3", "--schluss-gemeinsam", "--kadenz", "--laenge", "8", "--startwert", "5"},
     8,
     3,
     true,
     false,
     {}},
    {"TonalAufDDreimalGemeinsamKadenz",
     {"--tonal"},
     {"--rund", "--durchlaeufe", "3", "--schluss-gemeinsam", "--kadenz", "--grundton", "d", "--laenge", "16",
      "--startwert", "6"},
     16,
     3,
     true,
     true,
     1},
    {"SchlusstakteGeprueftKadenz",
     {"--schluss-pruefen"},
     {"--rund", "--kadenz", "--laenge", "16", "--startwert", "7"},
     16,
     2,
     false,
     false,
     {}},
};

void PrintTo(const klangfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Rundklang : public ::testing::TestWithParam<klangfall>
{
};

// MuseScore 3 headless exporting `ausgabe` from kanon.musicxml, its home and runtime folder in
// the workshop; returns what it printed.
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

// The notes of a track as (onset in whole notes, MIDI pitch), sorted; an onset off the bar is -1.
std::vector<std::pair<long, int>> noten_in_ganzen(const midi_spur& spur, int teilung)
{
    const long ganze = 4L * teilung;
    std::vector<std::pair<long, int>> noten;
    for (const midi_note& note : spur.noten)
        noten.emplace_back(note.beginn % ganze == 0 ? note.beginn / ganze : -1, note.tonhoehe);
    std::sort(noten.begin(), noten.end());
    return noten;
}

TEST_P(Rundklang, LilypondSetztMusescoreSpieltGleich)
{
    const klangfall& fall = GetParam();
    werkstatt ort;
    std::vector<std::string> bau = {KANONGRAPH, "--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3", "--ohne-liste"};
    bau.insert(bau.end(), fall.bau.begin(), fall.bau.end());
    const ergebnis gebaut = ort.fuehre_aus(bau);
    ASSERT_EQ(gebaut.status, 0) << gebaut.ausgabe;
    std::vector<std::string> befehl{KANONSATZ, "--musicxml", "kanon.musicxml"};
    befehl.insert(befehl.end(), fall.optionen.begin(), fall.optionen.end());
    const ergebnis satz = ort.fuehre_aus(befehl);
    ASSERT_EQ(satz.status, 0) << satz.ausgabe;
    EXPECT_TRUE(lilypond_erfolgreich(satz.ausgabe)) << satz.ausgabe;

    midi_datei von_lilypond;
    std::string fehler;
    ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/kanon.midi", von_lilypond, fehler)) << fehler;
    kanon_vorgabe vorgabe{strassenschema, false, 3, fall.durchlaeufe * fall.laenge};
    vorgabe.tonal = fall.tonal;
    vorgabe.schluss_pruefen = fall.tonal || !fall.bau.empty();
    vorgabe.grundton = fall.grundton;
    vorgabe.schluss_gemeinsam = fall.gemeinsam;
    const pruef_bericht bericht = pruefe_kanon(von_lilypond, vorgabe);
    EXPECT_TRUE(bericht.verstoesse.empty()) << testing::PrintToString(bericht.verstoesse);
    ASSERT_EQ(static_cast<int>(bericht.melodie.size()), fall.durchlaeufe * fall.laenge);
    EXPECT_EQ(bericht.schlusszeitpunkte, fall.gemeinsam ? 0 : 2) << "closing bars only without a common ending";

    // The last slot in which all voices sound is the leader's last note: the final chord.
    const long ende = fall.durchlaeufe * fall.laenge - 1;
    // It is the triad on the leader's first note in root position, the leader reaching it by a step.
    std::vector<int> akkord;
    std::optional<int> erster;
    for (std::size_t s = 1; s < von_lilypond.spuren.size(); ++s)
        for (const auto& [beginn, ton] : noten_in_ganzen(von_lilypond.spuren[s], von_lilypond.teilung)) {
            if (beginn == ende)
                akkord.push_back(diatonisch(ton).value_or(0));
            if (beginn == 0)
                erster = diatonisch(ton);
        }
    ASSERT_EQ(akkord.size(), strassenschema.size());
    ASSERT_TRUE(erster.has_value());
    const std::vector<int>& m = bericht.melodie;
    EXPECT_EQ(tonklasse(m.back()), 0);
    EXPECT_EQ(std::abs(m.back() - m[m.size() - 2]), 1);
    for (int ton : akkord) {
        const int ueber = tonklasse(ton - *erster);
        EXPECT_TRUE(ueber == 0 || ueber == 2 || ueber == 4) << testing::PrintToString(akkord);
    }
    EXPECT_EQ(tonklasse(*std::min_element(akkord.begin(), akkord.end()) - *erster), 0)
        << testing::PrintToString(akkord);

    int status = -1;
    EXPECT_EQ(musescore(ort, "aus.mid", status), "convert <kanon.musicxml>...\n\tto <aus.mid>\n... success!\n");
    EXPECT_EQ(status, 0);
    midi_datei von_musescore;
    ASSERT_TRUE(lies_midi_datei(ort.pfad() + "/aus.mid", von_musescore, fehler)) << fehler;
    ASSERT_EQ(von_musescore.spuren.size(), von_lilypond.spuren.size());
    for (std::size_t s = 1; s < von_lilypond.spuren.size(); ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(noten_in_ganzen(von_musescore.spuren[s], von_musescore.teilung),
                  noten_in_ganzen(von_lilypond.spuren[s], von_lilypond.teilung));
    }
}

INSTANTIATE_TEST_SUITE_P(Kanons, Rundklang, ::testing::ValuesIn(klangfaelle),
                         [](const ::testing::TestParamInfo<klangfall>& fall) { return std::string(fall.param.name); });

} // namespace
