// Tests of the driver: the program kanonsatz runs as a child process in a fresh folder, without
// options and with them.
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "startwertzeile.h"
#include "testhilfe.h"

using namespace kanonsatz;

namespace {

namespace fs = std::filesystem;

// What standard output holds after a run that writes kanon.ly and goes on to lilypond. The tests
// with a failing lilypond expect the same text, so these lines announce the steps and say nothing
// about their success.
const std::string drei_meldungen = "Zufaellige Folge wird konstruiert\n"
                                   "Notensatzdatei \"kanon.ly\" wird erstellt\n"
                                   "Konvertierung durch Lilypond\n";
// Put into kanon.ly before a run, so that afterwards an untouched file can be told from a
// rewritten one.
const std::string alte_partitur = "alte Partitur\n";
// What every failed engraving adds to its message.
const std::string ohne_notensatz = " Es wurden keine PDF- und MIDI-Datei erzeugt.\n";

// A working folder with the graph file, and a search path that holds only what the test puts there.
class Treiber : public testing::Test
{
protected:
    // Working folder and search path lie side by side in one temporary folder. The fake lilypond
    // keeps its records beside them, so these do not appear among the names that
    // namen_im_arbeitsordner lists.
    Treiber() : m_arbeit(m_ordner.datei("arbeit")), m_suchpfad(m_ordner.datei("bin"))
    {
        fs::create_directory(m_arbeit);
        fs::create_directory(m_suchpfad);
    }

    // The test reaches files by this path, while the arguments it hands to the program name them
    // relative to the working folder.
    std::string im_arbeitsordner(const std::string& name) const { return m_arbeit + "/" + name; }
    // The copy of the score that the fake lilypond makes. Where that script is on the search path,
    // the absence of this file shows that lilypond was not started.
    std::string gesehen_von_lilypond() const { return m_ordner.datei("lilypond_sah.ly"); }
    // The script writes its arguments with echo, which puts one space between them and a newline
    // behind them; expected values therefore end in a newline.
    std::string argumente_von_lilypond() const { return datei_lesen(m_ordner.datei("lilypond_argumente.txt")); }
    std::string ordner_von_lilypond() const { return datei_lesen(m_ordner.datei("lilypond_ordner.txt")); }

    std::set<std::string> namen_im_arbeitsordner() const
    {
        // Bare names without the folder, of files and folders alike, and nothing from inside
        // subfolders. The set sorts them, so the order in which the directory is read does not
        // matter, and one comparison finds both a lost file and a temporary file left behind.
        std::set<std::string> namen;
        for (const auto& eintrag : fs::directory_iterator(m_arbeit))
            namen.insert(eintrag.path().filename().string());
        return namen;
    }

    // A lilypond on the search path that keeps its arguments, its working folder and the score
    // it was given, then runs schluss.
    void lilypond_vortaeuschen(const std::string& schluss)
    {
        const std::string skript = m_suchpfad + "/lilypond";
        // The program sees only m_suchpfad, so the script names /bin/sh and head by their full
        // paths and otherwise uses echo and pwd, which the shell has built in. The copy stops at
        // 1048576 bytes, so a longer score would arrive cut off. The commands of schluss come
        // last: the three records are already written when it exits or kills a process. Each >
        // empties its file first, so the records are those of the latest start.
        datei_schreiben(skript, "#!/bin/sh\n/usr/bin/head -c 1048576 \"$1\" > '" + gesehen_von_lilypond() +
                                    "'\necho \"$@\" > '" + m_ordner.datei("lilypond_argumente.txt") + "'\npwd > '" +
                                    m_ordner.datei("lilypond_ordner.txt") + "'\n" + schluss + "\n");
        // Without the execute bit the script would not be started as a command from the search
        // path.
        fs::permissions(skript, fs::perms::owner_all);
    }

    // Runs the program once and hands back its exit status, standard output (ausgabe) and standard
    // error (meldungen). Files stay in the fixture's folder, so several calls in one test see what
    // the earlier ones left.
    ergebnis ausfuehren(const std::vector<std::string>& argumente = {}) const
    {
        return starten(satzaufruf(m_arbeit, argumente, m_suchpfad));
    }

    // Must stay declared before the two paths: members are initialised in the order of their
    // declaration, and both paths are made by calling datei on this one.
    temp_ordner m_ordner;
    std::string m_arbeit;
    std::string m_suchpfad;
};

// Records out of order, comments everywhere, CR LF and text behind the last record: every start
// node gives the scale 0 to 15.
TEST_F(Treiber, UngeordneteDatensaetzeOhneLilypond)
{
    // Only the graph and an old score are laid out; the search path stays empty, so the start of
    // lilypond has to fail.
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);
    const ergebnis lauf = ausfuehren();
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(lauf.ausgabe, drei_meldungen);
    // Without --startwert the run names its seed on standard error, and that number changes from
    // run to run; the line is taken out before anything is compared.
    const std::string fehler = ohne_startwertzeile(lauf.meldungen);
    EXPECT_NE(fehler.find("lilypond"), std::string::npos) << fehler;
    // 127 is the status with which a shell reports a command it cannot find. The shell may print a
    // complaint of its own first, in its own wording, so the test asks only that lilypond is
    // mentioned and that the text ends with the program's message.
    const std::string letzte = "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 127." + ohne_notensatz;
    // ASSERT and not EXPECT: with a shorter text the subtraction in the next line would wrap
    // around and substr would throw.
    ASSERT_GE(fehler.size(), letzte.size());
    EXPECT_EQ(fehler.substr(fehler.size() - letzte.size()), letzte);
    // The seed is not fixed here, yet the score can be compared with a fixture, because this graph
    // gives the same melody from every start node.
    EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
    EXPECT_FALSE(existiert(im_arbeitsordner("kanon.ly.neu")));
}

TEST_F(Treiber, LilypondLaeuftAufDerFertigenDatei)
{
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    lilypond_vortaeuschen("exit 0");
    const ergebnis lauf = ausfuehren();
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(lauf.ausgabe, drei_meldungen);
    EXPECT_EQ(ohne_startwertzeile(lauf.meldungen), "");
    // Without options lilypond gets the bare name. Once an option is given it gets "./kanon.ly",
    // which LilypondDirektImOrdnerDerPartitur checks.
    EXPECT_EQ(argumente_von_lilypond(), "kanon.ly\n");
    // canonical resolves symbolic links on the way to the temporary folder; the newline is the one
    // pwd adds.
    EXPECT_EQ(ordner_von_lilypond(), fs::canonical(m_arbeit).string() + "\n");
    EXPECT_EQ(datei_lesen(gesehen_von_lilypond()), vorlage("einstimmig_tonleiter.ly"));
}

TEST_F(Treiber, MisslungenerNotensatzBehaeltStatusNull)
{
    // Each schluss makes the script end in a different way, and meldung is the program's line
    // about it. $PPID is the parent of the script, here the shell between the program and
    // lilypond: that shell is the child the program waits for, so it must be the one that dies for
    // a signal to be reported. The direct start has no such shell and its test uses $$ instead.
    const struct {
        const char* schluss;
        const char* meldung;
    } faelle[] = {
        {"exit 3", "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 3."},
        {"kill -9 $PPID", "Notensatz durch Lilypond fehlgeschlagen: beendet durch Signal 9."},
    };
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.schluss);
        lilypond_vortaeuschen(fall.schluss);
        const ergebnis lauf = ausfuehren();
        // The score is complete at this point, so a failed engraving is reported but does not
        // change the exit status.
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.ausgabe, drei_meldungen);
        EXPECT_EQ(ohne_startwertzeile(lauf.meldungen), fall.meldung + ohne_notensatz);
        EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
    }
}

// Node numbers beyond what a 16-bit number holds, as large pools of the builder write them.
TEST_F(Treiber, GrosseKnotennummern)
{
    // One voice with the distances 0 0, then the number of nodes. 70000 lies above 65535, the
    // largest number that 16 bits hold.
    std::string datei = "1\n0 0\n70000\n";
    // Each record holds node number, step, number of successors and the successor. The nodes form
    // a ring in which every step is 1: node 0 leads to 1, and the last record is "69999 1 1 0". No
    // node is without a successor, so no walk can get stuck.
    for (int k = 0; k < 70000; ++k)
        datei += std::to_string(k) + " 1 1 " + std::to_string((k + 1) % 70000) + "\n";
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), datei);
    lilypond_vortaeuschen("exit 0");
    const ergebnis lauf = ausfuehren();
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(ohne_startwertzeile(lauf.meldungen), "");
    // Looks only for the tempo mark, as a sign that a score was written; the melody itself is not
    // compared.
    EXPECT_NE(datei_lesen(im_arbeitsordner("kanon.ly")).find("\\tempo 1 = 69"), std::string::npos);
}

// One graph file that must be refused. A null graphendatei and an empty string are different
// cases: the first leaves no file to open, the second gives a file that ends at once. meldung has
// no newline, since ablehnung_pruefen adds it.
struct ablehnung {
    const char* name;
    const char* graphendatei; // nullptr: no file
    const char* meldung;
};

const ablehnung ablehnungen[] = {
    {"fehlende Datei", nullptr, "Die Graphendatei \"graphendatei.txt\" kann nicht geoeffnet werden."},
    {"leere Datei", "",
     "Fehler in \"graphendatei.txt\", Zeile 1: Die Datei endet vorzeitig; erwartet wurde die Anzahl der Stimmen."},
    {"Ende im Schema", "# nur\n2\n0 0\n3\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde der intervallische Abstand "
     "der Stimme 2."},
    {"Ende vor Knotenzahl", "1\n0 0 #\n",
     "Fehler in \"graphendatei.txt\", Zeile 2: Die Datei endet vorzeitig; erwartet wurde die Anzahl der Knoten."},
    {"Ende vor Datensatz", "1\n0 0\n2\n0 1 1 1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde die Knotennummer."},
    {"Ende vor Schritt", "1\n0 0\n2\n0",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde der Schritt des Knotens 0."},
    {"Ende vor Nachfolgerzahl", "1\n0 0\n2\n1 2\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde die Anzahl der Nachfolger des "
     "Knotens 1."},
    {"Ende in Nachfolgern", "1\n0 0\n2\n0 1 2 1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde eine Nachfolgernummer des "
     "Knotens 0."},
    {"Vorzeichen am Ende", "1\n0 0\n1\n0 1 1 -",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde eine Nachfolgernummer des "
     "Knotens 0."},
    {"Buchstabe", "1\n0 x\n",
     "Fehler in \"graphendatei.txt\", Zeile 2: Keine gueltige ganze Zahl von -2147483648 bis 2147483647; erwartet "
     "wurde der intervallische Abstand der Stimme 1."},
    {"Zahl mit Vorzeichen dahinter", "1-\n",
     "Fehler in \"graphendatei.txt\", Zeile 1: Keine gueltige ganze Zahl von -2147483648 bis 2147483647; erwartet "
     "wurde die Anzahl der Stimmen."},
    {"zu grosse Zahl", "1\n0 0\n\n2147483648\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Keine gueltige ganze Zahl von -2147483648 bis 2147483647; erwartet "
     "wurde die Anzahl der Knoten."},
    {"zu kleine Zahl", "1\n0 -2147483649\n",
     "Fehler in \"graphendatei.txt\", Zeile 2: Keine gueltige ganze Zahl von -2147483648 bis 2147483647; erwartet "
     "wurde der intervallische Abstand der Stimme 1."},
    {"mehr Knoten angekuendigt als da", "1\n0 0\n2147483647\n0 0 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde die Knotennummer."},
    {"groesste Knotennummer", "1\n0 0\n2147483647\n2147483646 0 1 2147483647\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Eine Nachfolgernummer des Knotens 2147483646 ist 2147483647; erlaubt "
     "sind 0 bis 2147483646."},
    {"Stimmenzahl 0", "0\n",
     "Fehler in \"graphendatei.txt\", Zeile 1: Die Anzahl der Stimmen ist 0; erlaubt sind 1 bis 5."},
    {"Stimmenzahl 6", "6 #\n",
     "Fehler in \"graphendatei.txt\", Zeile 1: Die Anzahl der Stimmen ist 6; erlaubt sind 1 bis 5."},
    {"rhythmisch 10", "2\n0 0\n10 4\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der rhythmische Abstand der Stimme 2 ist 10; erlaubt sind 0 bis 9."},
    {"rhythmisch -1", "2\n-1 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 2: Der rhythmische Abstand der Stimme 1 ist -1; erlaubt sind 0 bis 9."},
    {"intervallisch 36", "2\n0 0\n1 36\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der intervallische Abstand der Stimme 2 ist 36; erlaubt sind -35 bis "
     "35."},
    {"intervallisch -36", "2\n0 0\n1 -36\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der intervallische Abstand der Stimme 2 ist -36; erlaubt sind -35 bis "
     "35."},
    {"keine Knoten", "2\n0 0\n2 4\n#Insgesamt 0 Knoten\n0 #Anzahl der Knoten\n#Nummer\n",
     "Fehler in \"graphendatei.txt\", Zeile 5: Der Graph hat keine Knoten (Anzahl 0); das Einsatzschema ergibt keinen "
     "Kanon."},
    {"negative Knotenzahl", "1\n0 0\n-3\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der Graph hat keine Knoten (Anzahl -3); das Einsatzschema ergibt keinen "
     "Kanon."},
    {"Knotennummer N", "1\n0 0\n2\n2 1 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Knotennummer ist 2; erlaubt sind 0 bis 1."},
    {"Knotennummer -1", "1\n0 0\n2\n0 1 0\n-1 1 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 5: Die Knotennummer ist -1; erlaubt sind 0 bis 1."},
    {"Schritt 8", "1\n0 0\n1\n0 8 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Der Schritt des Knotens 0 ist 8; erlaubt sind -7 bis 7."},
    {"Schritt -8", "1\n0 0\n1\n0 -8 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Der Schritt des Knotens 0 ist -8; erlaubt sind -7 bis 7."},
    {"negative Nachfolgerzahl", "1\n0 0\n1\n0 1 -1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Anzahl der Nachfolger des Knotens 0 ist -1; erlaubt sind 0 bis "
     "2147483647."},
    {"Nachfolger N", "1\n0 0\n1\n0 1 2 0\n1\n",
     "Fehler in \"graphendatei.txt\", Zeile 5: Eine Nachfolgernummer des Knotens 0 ist 1; erlaubt sind 0 bis 0."},
    {"Nachfolger -1", "1\n0 0\n2\n1 1 1 -1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Eine Nachfolgernummer des Knotens 1 ist -1; erlaubt sind 0 bis 1."},
};

// Every rejection: one line on stderr, status 2, nothing on stdout, "kanon.ly" untouched, no lilypond.
void ablehnung_pruefen(const ergebnis& lauf, const std::string& meldung, const std::string& partitur,
                       const std::string& gesehen)
{
    // REQUIRES: partitur held alte_partitur before the run, and a fake lilypond that writes
    // gesehen was on the search path; otherwise the last two checks say nothing. Standard output
    // is left to the callers, which compare it themselves.
    EXPECT_EQ(lauf.status, 2);
    // The whole of standard error is compared, so a rejected run must not print its seed line
    // either.
    EXPECT_EQ(lauf.meldungen, meldung + "\n");
    EXPECT_EQ(datei_lesen(partitur), alte_partitur);
    EXPECT_FALSE(existiert(gesehen));
}

TEST_F(Treiber, UnbrauchbareGraphendateiWirdAbgelehnt)
{
    // Set up once for all cases: no case may rewrite the score or start lilypond, so a trace left
    // by one would make the following ones fail as well.
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);
    for (const ablehnung& fall : ablehnungen) {
        SCOPED_TRACE(fall.name);
        // Removing a file that is not there is no error for fs::remove, so the first round needs
        // no special treatment. The case without a file depends on this line, not on its place in
        // the table.
        fs::remove(im_arbeitsordner("graphendatei.txt"));
        if (fall.graphendatei != nullptr)
            datei_schreiben(im_arbeitsordner("graphendatei.txt"), fall.graphendatei);
        const ergebnis lauf = ausfuehren();
        EXPECT_EQ(lauf.ausgabe, "");
        ablehnung_pruefen(lauf, fall.meldung, im_arbeitsordner("kanon.ly"), gesehen_von_lilypond());
    }
}

TEST_F(Treiber, GraphendateiAlsVerzeichnisWirdAbgelehnt)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);
    fs::create_directory(im_arbeitsordner("graphendatei.txt"));
    const ergebnis lauf = ausfuehren();
    EXPECT_EQ(lauf.ausgabe, "");
    ablehnung_pruefen(lauf,
                      "Fehler in \"graphendatei.txt\", Zeile 1: Die Datei kann nicht gelesen werden; erwartet wurde "
                      "die Anzahl der Stimmen.",
                      im_arbeitsordner("kanon.ly"), gesehen_von_lilypond());
}

// The temporary file has a name of its own: whatever the user keeps under the name
// "kanon.ly.neu" (a file, a link to a full device, a folder) stays as it is, and the score is
// written. A failing write is covered by the fault tests.
TEST_F(Treiber, FremdeDateiKanonLyNeuBleibtUnberuehrt)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    // Each anlegen puts something different under the name kanon.ly.neu. Writing to /dev/full
    // always fails for lack of space, so a run that wrote through that link could not end with 0.
    // The lambdas capture nothing, which is why they convert to plain function pointers. The
    // folder must stay the last case, because the check after the loop looks for it.
    const struct {
        const char* name;
        void (*anlegen)(const std::string& pfad);
    } faelle[] = {
        {"Datei", [](const std::string& pfad) { datei_schreiben(pfad, alte_partitur); }},
        {"Verweis auf /dev/full", [](const std::string& pfad) { fs::create_symlink("/dev/full", pfad); }},
        {"Ordner", [](const std::string& pfad) { fs::create_directory(pfad); }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // remove_all also clears a folder, and it removes a symbolic link itself without following
        // it, so /dev/full is not touched.
        fs::remove_all(im_arbeitsordner("kanon.ly.neu"));
        // With the score of the previous round gone, the comparison below can only succeed on one
        // that this run wrote.
        fs::remove(im_arbeitsordner("kanon.ly"));
        fall.anlegen(im_arbeitsordner("kanon.ly.neu"));
        const ergebnis lauf = ausfuehren();
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.ausgabe, drei_meldungen);
        EXPECT_EQ(ohne_startwertzeile(lauf.meldungen), "");
        EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
        // The exact set of names shows two things: the foreign entry is still there, and the
        // program's own temporary file is gone.
        EXPECT_EQ(namen_im_arbeitsordner(), (std::set<std::string>{"graphendatei.txt", "kanon.ly", "kanon.ly.neu"}));
    }
    // Sees what the last case left behind: a folder that the run neither replaced nor removed.
    EXPECT_TRUE(fs::is_directory(im_arbeitsordner("kanon.ly.neu")));
}

TEST_F(Treiber, NichtErsetzbarePartiturWirdGemeldet)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    // A folder under the score's name cannot be replaced by a file.
    fs::create_directory(im_arbeitsordner("kanon.ly"));
    const ergebnis lauf = ausfuehren();
    EXPECT_EQ(lauf.status, 2);
    // Empty output means that the obstacle was noticed before the first progress line, and so
    // before any step was announced.
    EXPECT_EQ(lauf.ausgabe, "");
    EXPECT_EQ(lauf.meldungen, "Die Notensatzdatei \"kanon.ly\" kann nicht geschrieben werden (ist ein Ordner).\n");
    EXPECT_TRUE(fs::is_directory(im_arbeitsordner("kanon.ly")));
    // No temporary file may be left in a run that fails either.
    EXPECT_EQ(namen_im_arbeitsordner(), (std::set<std::string>{"graphendatei.txt", "kanon.ly"}));
    EXPECT_FALSE(existiert(gesehen_von_lilypond()));
}

// ---- Options ----

const std::string zwei_meldungen = "Zufaellige Folge wird konstruiert\nNotensatzdatei \"kanon.ly\" wird erstellt\n";

// Same graph and seed: the same score byte for byte, and no seed line; different seeds on a
// graph with choices give different scores.
TEST_F(Treiber, StartwertBestimmtDiePartitur)
{
    // A lilypond is on the search path although each run asks for --ohne-lilypond; only so does
    // the last check show that the option kept it from starting.
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_strasse.txt"));
    std::set<std::string> partituren;
    // 4294967295 is the largest seed the option accepts, the highest value of 32 bits.
    for (const char* startwert : {"1", "2", "3", "4294967295"}) {
        SCOPED_TRACE(startwert);
        std::string erste;
        // The first run only supplies the score, the second has to repeat it. Both write kanon.ly,
        // so the text is kept in erste before it is overwritten.
        for (int lauf_nummer = 0; lauf_nummer < 2; ++lauf_nummer) {
            const ergebnis lauf = ausfuehren({"--startwert", startwert, "--ohne-lilypond"});
            EXPECT_EQ(lauf.status, 0);
            EXPECT_EQ(lauf.ausgabe, zwei_meldungen);
            EXPECT_EQ(lauf.meldungen, "");
            const std::string partitur = datei_lesen(im_arbeitsordner("kanon.ly"));
            if (lauf_nummer == 0)
                erste = partitur;
            else
                EXPECT_EQ(partitur, erste);
        }
        partituren.insert(erste);
    }
    // The set drops equal scores, so a size of 4 means that no two of the seeds gave the same one.
    // A change to how the draws are used may make two seeds meet on the same melody and fail here
    // without any error in the program.
    EXPECT_EQ(partituren.size(), 4u);
    EXPECT_FALSE(existiert(gesehen_von_lilypond()));
}

// A run without options names the calendar second it was seeded with; --startwert with that
// number repeats its score byte for byte. A run with other options but no seed names its seed
// too, in a command that repeats it.
TEST_F(Treiber, StartwertWiederholtEinenLaufOhneOptionen)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_strasse.txt"));
    const ergebnis ohne = ausfuehren();
    EXPECT_EQ(ohne.status, 0);
    std::uint32_t startwert = 0;
    // Besides removing the seed line, the call reads the seed from it, which the next run needs.
    EXPECT_EQ(ohne_startwertzeile(ohne.meldungen, &startwert), "");
    const std::string partitur = datei_lesen(im_arbeitsordner("kanon.ly"));

    // The repeated score goes to another file and the first one was read beforehand, so no run is
    // compared with its own output. This run does start lilypond, hence the fake one; otherwise a
    // message about the failed engraving would stand in meldungen.
    const ergebnis wieder = ausfuehren({"--startwert", std::to_string(startwert), "--ausgabe", "wieder.ly"});
    EXPECT_EQ(wieder.status, 0);
    EXPECT_EQ(wieder.meldungen, "");
    EXPECT_EQ(datei_lesen(im_arbeitsordner("wieder.ly")), partitur);

    const ergebnis mit_laenge = ausfuehren({"--laenge", "16", "--ohne-lilypond"});
    std::vector<std::string> wiederholung;
    // The third argument receives the options of the command that the seed line offers, ready to
    // be passed to ausfuehren. They must carry the length of 16 as well as the seed, or the
    // repeated score would differ.
    EXPECT_EQ(ohne_startwertzeile(mit_laenge.meldungen, nullptr, &wiederholung), "");
    const std::string mit_laenge_partitur = datei_lesen(im_arbeitsordner("kanon.ly"));
    // Without this the last comparison would also succeed if the repeated run wrote nothing.
    fs::remove(im_arbeitsordner("kanon.ly"));
    EXPECT_EQ(ausfuehren(wiederholung).status, 0);
    EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), mit_laenge_partitur);
}

// Length and file names: the melody has as many notes as asked, the messages name the files,
// and the score goes into the folder it names.
TEST_F(Treiber, LaengeGraphUndAusgabe)
{
    fs::create_directory(im_arbeitsordner("unter"));
    datei_schreiben(im_arbeitsordner("unter/prim.txt"), vorlage("graph_prim.txt"));
    // 1 and 100000 are the bounds that --laenge accepts. There is no graphendatei.txt in the
    // working folder, so each run also shows that --graph replaces the usual name.
    for (int laenge : {1, 2, 200, 100000}) {
        SCOPED_TRACE(laenge);
        const ergebnis lauf = ausfuehren({"--laenge", std::to_string(laenge), "--graph", "unter/prim.txt", "--ausgabe",
                                          "unter/lang.ly", "--ohne-lilypond", "--startwert", "5"});
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.ausgabe, "Zufaellige Folge wird konstruiert\nNotensatzdatei \"unter/lang.ly\" wird erstellt\n");
        EXPECT_EQ(lauf.meldungen, "");
        // Every note of this graph's melody is the same c', so the expected text is that token
        // repeated laenge times.
        std::string noten;
        for (int i = 0; i < laenge; ++i)
            noten += "c'1 ";
        // The text searched for is anchored at both ends, by the tempo mark before the first note
        // and by the closing bar line after the last. One note more or fewer would break the
        // match, so this fixes the exact length.
        EXPECT_NE(datei_lesen(im_arbeitsordner("unter/lang.ly"))
                      .find("\\time 2/2     \\set Score.tempoHideNote = ##t\n    \\tempo 1 = 69\n" + noten +
                            "\\bar \"||\" }\n    >>\n"),
                  std::string::npos);
    }
    // Score and graph both lie in the subfolder: nothing, not even a temporary file, may appear
    // beside it.
    EXPECT_EQ(namen_im_arbeitsordner(), std::set<std::string>{"unter"});

    // The second case offers the score of the loop above as a graph: that file exists and can be
    // read, but does not begin with a number. Both messages name the path as it was given on the
    // command line.
    const struct {
        const char* graph;
        const char* meldung;
    } faelle[] = {
        {"fehlt.txt", "Die Graphendatei \"fehlt.txt\" kann nicht geoeffnet werden.\n"},
        {"unter/lang.ly", "Fehler in \"unter/lang.ly\", Zeile 1: Keine gueltige ganze Zahl von -2147483648 bis "
                          "2147483647; erwartet wurde die Anzahl der Stimmen.\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.graph);
        const ergebnis lauf = ausfuehren({"--graph", fall.graph, "--ausgabe", "x.ly"});
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, "");
        EXPECT_EQ(lauf.meldungen, fall.meldung);
        // The graph is read before the output is touched, so a bad one leaves no file under the
        // name asked for.
        EXPECT_FALSE(existiert(im_arbeitsordner("x.ly")));
    }
}

// With options lilypond is started directly, in the score's folder, on "./" and the score's
// name, so that a name beginning with "-" is no option; it sees the complete score.
TEST_F(Treiber, LilypondDirektImOrdnerDerPartitur)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    fs::create_directory(im_arbeitsordner("unter"));
    // The last two names begin with "-". They show that --ausgabe takes the following argument as
    // its value even if it looks like an option, and that the "./" in front keeps lilypond from
    // reading it as one. The middle name has a space too, which would split it in two if a shell
    // were to read it unquoted.
    const struct {
        std::vector<std::string> argumente;
        const char* partitur; // in the working folder
        const char* ordner;   // lilypond's working folder below it
        const char* argument; // what lilypond gets
    } faelle[] = {
        {{"--startwert", "3"}, "kanon.ly", "", "./kanon.ly"},
        {{"--ausgabe", "unter/-x y.ly"}, "unter/-x y.ly", "/unter", "./-x y.ly"},
        {{"--ausgabe", "--help"}, "--help", "", "./--help"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.partitur);
        // Standard error is not compared in this loop: the last two cases give no seed, so a seed
        // line would stand there.
        const ergebnis lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.ausgabe, "Zufaellige Folge wird konstruiert\nNotensatzdatei \"" + std::string(fall.partitur) +
                                    "\" wird erstellt\nKonvertierung durch Lilypond\n");
        EXPECT_EQ(argumente_von_lilypond(), std::string(fall.argument) + "\n");
        // ordner is empty or begins with a slash, so it can be appended directly to the resolved
        // path.
        EXPECT_EQ(ordner_von_lilypond(), fs::canonical(m_arbeit).string() + fall.ordner + "\n");
        // The script copies the file through the relative name it was given. The copy therefore
        // exists only if both the working folder and the argument are right, and it is complete
        // only if the score was finished before the start.
        EXPECT_EQ(datei_lesen(gesehen_von_lilypond()), vorlage("einstimmig_tonleiter.ly"));
        EXPECT_EQ(datei_lesen(im_arbeitsordner(fall.partitur)), vorlage("einstimmig_tonleiter.ly"));
    }
}

// The direct start reports what the shell's start reported, and the run still ends with 0.
TEST_F(Treiber, DirekterStartMeldetMisslungenenNotensatz)
{
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    // No shell stands between the program and lilypond here. A lilypond that cannot be found is
    // thus reported as a command that cannot be started, not as status 127, and the script's own
    // $$ is the process the program waits for.
    const struct {
        const char* schluss; // nullptr: no lilypond on the search path
        const char* meldung;
    } faelle[] = {
        {nullptr, "Notensatz durch Lilypond fehlgeschlagen: Befehl \"lilypond\" kann nicht gestartet werden."},
        {"exit 3", "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 3."},
        {"kill -9 $$", "Notensatz durch Lilypond fehlgeschlagen: beendet durch Signal 9."},
    };
    for (const auto& fall : faelle) {
        // The trace shows meldung because schluss is null in one case.
        SCOPED_TRACE(fall.meldung);
        // Takes away the script of the previous round, so that the null case would find no
        // lilypond wherever it stood in the table.
        fs::remove(m_suchpfad + "/lilypond");
        if (fall.schluss != nullptr)
            lilypond_vortaeuschen(fall.schluss);
        const ergebnis lauf = ausfuehren({"--startwert", "9"});
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.ausgabe, drei_meldungen);
        // Standard error can be compared as a whole: --startwert suppresses the seed line, and no
        // shell adds words of its own.
        EXPECT_EQ(lauf.meldungen, fall.meldung + ohne_notensatz);
        EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
    }
}

// The usage line, which follows every message about a bad command line and also opens the help.
// Both are compared with this text to the byte, so an option added to the program's usage line
// must be added here too. Each piece but the last ends in a space, because neighbouring literals
// are joined without one.
const std::string aufruf_zeile =
    "Aufruf: kanonsatz [--startwert N] [--laenge N] [--graph DATEI] [--ausgabe DATEI] [--ohne-lilypond] "
    "[--gleichverteilt] [--umfang N] [--wiederholungen N] [--schluss-auf-anfang] [--grundton X] "
    "[--schluessel-nach-lage] [--titel TEXT] [--tempo N] [--instrumente A,B,...] [--musicxml DATEI] "
    "[--audio DATEI] [--rund] [--durchlaeufe N] [--schluss-gemeinsam] [--kadenz] [--nur-zaehlen] [--help] "
    "[--version]\n";

// --musicxml writes the MusicXML file beside the score, both of the same canon, and lilypond
// still engraves the score.
TEST_F(Treiber, MusicxmlNebenDerPartitur)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    const ergebnis lauf = ausfuehren({"--musicxml", "kanon.musicxml"});
    EXPECT_EQ(lauf.status, 0);
    // Both files are announced before the conversion, in this order: first the score, then the
    // MusicXML file, then lilypond.
    EXPECT_EQ(lauf.ausgabe, "Zufaellige Folge wird konstruiert\nNotensatzdatei \"kanon.ly\" wird erstellt\n"
                            "MusicXML-Datei \"kanon.musicxml\" wird erstellt\nKonvertierung durch Lilypond\n");
    EXPECT_EQ(ohne_startwertzeile(lauf.meldungen), "");
    EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
    EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.musicxml")), vorlage("einstimmig_tonleiter.musicxml"));
    EXPECT_EQ(datei_lesen(gesehen_von_lilypond()), vorlage("einstimmig_tonleiter.ly"));
    // --musicxml counts as an option, so lilypond is started directly and gets the name with "./"
    // in front; the MusicXML file is not passed to it.
    EXPECT_EQ(argumente_von_lilypond(), "./kanon.ly\n");
    EXPECT_EQ(namen_im_arbeitsordner(), (std::set<std::string>{"graphendatei.txt", "kanon.ly", "kanon.musicxml"}));
}

// A MusicXML file that cannot be written ends the run with 2 before anything is written.
TEST_F(Treiber, NichtErsetzbareMusicxmlDateiWirdGemeldet)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    // Only the second output is blocked. kanon.ly itself could be written, and its absence at the
    // end shows that both targets are checked before either is created.
    fs::create_directory(im_arbeitsordner("kanon.musicxml"));
    const ergebnis lauf = ausfuehren({"--musicxml", "kanon.musicxml", "--startwert", "1"});
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.ausgabe, "");
    EXPECT_EQ(lauf.meldungen,
              "Die MusicXML-Datei \"kanon.musicxml\" kann nicht geschrieben werden (ist ein Ordner).\n");
    EXPECT_TRUE(fs::is_directory(im_arbeitsordner("kanon.musicxml")));
    EXPECT_EQ(namen_im_arbeitsordner(), (std::set<std::string>{"graphendatei.txt", "kanon.musicxml"}));
    EXPECT_FALSE(existiert(gesehen_von_lilypond()));
}

// The number of instruments is checked against the graph's voices once the graph is read:
// neither one nor one per staff ends with 2 before anything is drawn or written.
TEST_F(Treiber, InstrumentenzahlPasstNichtZumGraphen)
{
    lilypond_vortaeuschen("exit 0");
    // The first graph has three staves, the second one. For three staves, two and four instruments
    // fail while one and three pass; for a single staff one passes and two fail, with the singular
    // "Notensystem" in the message.
    const struct {
        const char* graph;
        const char* instrumente;
        const char* meldung; // nullptr: accepted
    } faelle[] = {
        {"graph_strasse.txt", "flute,oboe", "--instrumente nennt 2 Instrumente fuer 3 Notensysteme"},
        {"graph_strasse.txt", "flute,oboe,cello,viola", "--instrumente nennt 4 Instrumente fuer 3 Notensysteme"},
        {"graph_ungeordnet.txt", "flute,oboe", "--instrumente nennt 2 Instrumente fuer 1 Notensystem"},
        {"graph_strasse.txt", "flute,oboe,cello", nullptr},
        {"graph_strasse.txt", "flute", nullptr},
        {"graph_ungeordnet.txt", "flute", nullptr},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(std::string(fall.graph) + " " + fall.instrumente);
        // The accepted cases leave a score and lilypond's copy. Both are cleared, so that each
        // round checks only what its own run did.
        fs::remove(im_arbeitsordner("kanon.ly"));
        fs::remove(gesehen_von_lilypond());
        datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage(fall.graph));
        // The MusicXML file is asked for as well, so the set of names below shows for a refused
        // run that neither output was written.
        const ergebnis lauf = ausfuehren({"--instrumente", fall.instrumente, "--musicxml", "k.musicxml"});
        if (fall.meldung == nullptr) {
            EXPECT_EQ(lauf.status, 0);
            EXPECT_EQ(ohne_startwertzeile(lauf.meldungen), "");
            EXPECT_TRUE(existiert(gesehen_von_lilypond()));
            // The next case may be a refused one, which expects nothing but the graph file in the
            // folder. The score is cleared at the start of each round, but this file only here.
            fs::remove(im_arbeitsordner("k.musicxml"));
            continue;
        }
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, "");
        // Although this fault appears only when the graph has been read, it is reported like a bad
        // command line, with the program's name in front and the usage line behind.
        EXPECT_EQ(lauf.meldungen, "kanonsatz: " + std::string(fall.meldung) +
                                      " (erlaubt: eines fuer alle oder eines je Notensystem).\n" + aufruf_zeile);
        EXPECT_EQ(namen_im_arbeitsordner(), std::set<std::string>{"graphendatei.txt"});
        EXPECT_FALSE(existiert(gesehen_von_lilypond()));
    }
}

// The MIDI note of a note token of the score ("c''1"), worked out from its letter and marks.
long midi_des_tokens(const std::string& token)
{
    // The place of a letter in this string is its index in halbtoene, the semitones above c: e is
    // at 2 and gives 4, f is at 3 and gives 5.
    static const std::string buchstaben = "cdefgab";
    static const int halbtoene[] = {0, 2, 4, 5, 7, 9, 11};
    // The -1 is there because c' with its one mark is MIDI 60, the base below. For "c,,,,1" this
    // gives 0 - 4 - 1 = -5 and so 60 - 60 + 0 = 0; for "g''''''1" it gives 6 - 0 - 1 = 5 and so 60
    // + 60 + 7 = 127.
    const long oktave = static_cast<long>(std::count(token.begin(), token.end(), '\'')) -
                        static_cast<long>(std::count(token.begin(), token.end(), ',')) - 1;
    // REQUIRES: the token begins with one of the seven letters, since find would otherwise return
    // npos as an index. The loop in erwartete_warnungen lets no other words through.
    return 60 + 12 * oktave + halbtoene[buchstaben.find(token[0])];
}

// The warnings a score calls for: for each staff (its voice number in stimmen) whose notes
// leave MIDI's 0 to 127, its lowest or highest note or both, read from the score's text.
std::string erwartete_warnungen(const std::string& partitur, const std::vector<int>& stimmen)
{
    // REQUIRES: stimmen lists the voice numbers in the order of the staves from top to bottom,
    // with a staff containing at least one note for each entry. With more entries than staves,
    // anfang would become npos and substr would throw.
    std::string warnungen;
    std::string::size_type anfang = partitur.find("\\new Staff");
    for (int stimme : stimmen) {
        // The notes of a staff end at its bar line, so the words between the two positions belong
        // to this staff alone.
        const std::string::size_type ende = partitur.find("\\bar", anfang);
        std::istringstream woerter(partitur.substr(anfang, ende - anfang));
        std::string tiefster, hoechster;
        for (std::string wort; woerter >> wort;) {
            // A note is a word of at least two characters that begins with a note letter and ends
            // in the duration 1, such as "c''1". Commands begin with a backslash, and numbers such
            // as the 1 and the 69 of the tempo mark do not begin with a letter, so both are passed
            // over.
            if (wort.size() < 2 || wort.back() != '1' || std::string("cdefgab").find(wort[0]) == std::string::npos)
                continue;
            // The test for empty comes first, because midi_des_tokens must not see an empty token.
            // Comparing MIDI numbers and not the texts is necessary, as letters and marks do not
            // sort by pitch.
            if (tiefster.empty() || midi_des_tokens(wort) < midi_des_tokens(tiefster))
                tiefster = wort;
            if (hoechster.empty() || midi_des_tokens(wort) > midi_des_tokens(hoechster))
                hoechster = wort;
        }
        // Drops the duration from the token: "a''''''1" becomes "a'''''' (MIDI 129)".
        const auto benennen = [](const std::string& token) {
            return token.substr(0, token.size() - 1) + " (MIDI " + std::to_string(midi_des_tokens(token)) + ")";
        };
        // 0 and 127 themselves are still inside: "c,,,,1" is MIDI 0 and calls for no warning,
        // "b,,,,,1" is -1 and does.
        const bool zu_tief = midi_des_tokens(tiefster) < 0;
        const bool zu_hoch = midi_des_tokens(hoechster) > 127;
        const std::string kopf = "Warnung: Stimme " + std::to_string(stimme);
        const std::string schluss = ", ausserhalb des MIDI-Bereichs 0 bis 127.\n";
        // A staff that leaves the range at both ends gets one line with both notes, not two lines;
        // a staff inside the range adds nothing.
        if (zu_tief && zu_hoch)
            warnungen +=
                kopf + " reicht bis zu den Toenen " + benennen(tiefster) + " und " + benennen(hoechster) + schluss;
        else if (zu_tief || zu_hoch)
            warnungen += kopf + " reicht bis zum Ton " + benennen(zu_tief ? tiefster : hoechster) + schluss;
        anfang = partitur.find("\\new Staff", ende);
    }
    return warnungen;
}

// Voices at +35 and -35 steps reach beyond MIDI's range: one warning per such voice, naming it
// and its note; the score is still written and the run ends with 0. A constant melody sounds
// c,,,, and c (MIDI 0 and 120), inside MIDI, but the lower is below MusicXML's octave 0.
TEST_F(Treiber, TonumfangAusserhalbDesMidiBereichs)
{
    // The staves are sorted by interval and not by voice number: voice 2 lies 35 steps above the
    // leader, voice 3 lies 35 below.
    const std::vector<int> stimmen_35 = {2, 1, 3}; // staves of 0 0, 1 35, 3 -35 from the top
    const struct {
        const char* graph;
        std::vector<std::string> argumente;
        std::vector<int> stimmen;
        const char* genau; // the warnings as they must read, or nullptr: as the score calls for
    } faelle[] = {
        {"graph_plusminus35.txt", {"--umfang", "0"}, stimmen_35, ""},
        {"graph_plusminus35.txt",
         {"--umfang", "0", "--musicxml", "k.musicxml"},
         stimmen_35,
         "Warnung: Stimme 3 reicht bis zum Ton c,,,, (MIDI 0), unter den Oktaven 0 bis 9 von MusicXML (ab C0, MIDI "
         "12).\n"},
        {"graph_plusminus35.txt", {"--startwert", "1"}, stimmen_35, nullptr},
        {"graph_plusminus35.txt", {"--startwert", "2", "--umfang", "4"}, stimmen_35, nullptr},
        {"graph_plusminus35.txt", {"--startwert", "3", "--laenge", "64"}, stimmen_35, nullptr},
        {"graph_plusminus35.txt", {"--startwert", "4", "--laenge", "500"}, stimmen_35, nullptr},
        {"graph_strasse.txt", {"--startwert", "4", "--laenge", "1000"}, {2, 1, 3}, nullptr},
        {"graph_strasse.txt", {"--startwert", "5"}, {2, 1, 3}, ""},
    };
    std::set<std::string> formen;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage(fall.graph));
        std::vector<std::string> argumente = fall.argumente;
        // Appended here for every case, which is why standard output ends its common part with the
        // score and never mentions the conversion.
        argumente.push_back("--ohne-lilypond");
        const ergebnis lauf = ausfuehren(argumente);
        EXPECT_EQ(lauf.status, 0);
        // Compares the beginning only, because the case with --musicxml announces one more file
        // behind it.
        EXPECT_EQ(lauf.ausgabe.compare(0, zwei_meldungen.size(), zwei_meldungen), 0) << lauf.ausgabe;
        const std::string partitur = datei_lesen(im_arbeitsordner("kanon.ly"));
        // Shows that the score runs to its closing brace before its text is taken as the measure
        // for the warnings.
        ASSERT_EQ(partitur.substr(partitur.size() - 2), "}\n");
        // The cases without --startwert print a seed line and the others do not, so it is taken
        // out only where standard error begins with it.
        const std::string meldungen =
            lauf.meldungen.find("Startwert ") == 0 ? ohne_startwertzeile(lauf.meldungen) : lauf.meldungen;
        // Where genau is null, the expected text is worked out from the notes in the score, so the
        // program's warnings are held against what it actually wrote.
        EXPECT_EQ(meldungen, fall.genau != nullptr ? fall.genau : erwartete_warnungen(partitur, fall.stimmen));
        // Without this, a seed whose melody stays inside the range would pass by comparing two
        // empty texts, and the case would no longer test a warning.
        if (fall.genau == nullptr) {
            EXPECT_NE(meldungen, "");
        }
        for (const char* form : {"zum Ton", "zu den Toenen", "MusicXML"}) {
            if (meldungen.find(form) != std::string::npos)
                formen.insert(form);
        }
    }
    // Guards the choice of seeds: a change to the way melodies are drawn could leave one kind of
    // warning without a case, and then other seeds must be found. The MusicXML warning also
    // contains "zum Ton", so that form alone can be met by it.
    EXPECT_EQ(formen.size(), 3u) << "every form of the warning was seen";
}

// Every bad command line: one line naming option and value, the usage line, status 2, nothing
// on standard output, no file written, lilypond not started.
TEST_F(Treiber, SchlechteBefehlszeileWirdAbgelehnt)
{
    // Numbers are tried just outside both bounds, and with a sign, a leading blank, a base prefix
    // or letters behind them; texts are tried empty and as broken UTF-8. An option that needs a
    // value takes the next argument whatever it looks like, so "--laenge --ohne-lilypond"
    // complains about the value and not about an absent one. After "--" even "--help" is an
    // ordinary argument. An unknown option with "=" is quoted whole, while a known one is split
    // into name and value.
    const struct {
        std::vector<std::string> argumente;
        const char* meldung;
    } faelle[] = {
        {{"--laenge", "0"}, "Ungueltiger Wert \"0\" fuer --laenge (erlaubt: 1 bis 100000)."},
        {{"--laenge", "100001"}, "Ungueltiger Wert \"100001\" fuer --laenge (erlaubt: 1 bis 100000)."},
        {{"--laenge=12abc"}, "Ungueltiger Wert \"12abc\" fuer --laenge (erlaubt: 1 bis 100000)."},
        {{"--laenge", "-5"}, "Ungueltiger Wert \"-5\" fuer --laenge (erlaubt: 1 bis 100000)."},
        {{"--laenge", " 5"}, "Ungueltiger Wert \" 5\" fuer --laenge (erlaubt: 1 bis 100000)."},
        {{"--startwert", "-1"}, "Ungueltiger Wert \"-1\" fuer --startwert (erlaubt: 0 bis 4294967295)."},
        {{"--startwert", "4294967296"},
         "Ungueltiger Wert \"4294967296\" fuer --startwert (erlaubt: 0 bis 4294967295)."},
        {{"--startwert", "99999999999999999999999"},
         "Ungueltiger Wert \"99999999999999999999999\" fuer --startwert (erlaubt: 0 bis 4294967295)."},
        {{"--startwert", ""}, "Ungueltiger Wert \"\" fuer --startwert (erlaubt: 0 bis 4294967295)."},
        {{"--startwert", "+7"}, "Ungueltiger Wert \"+7\" fuer --startwert (erlaubt: 0 bis 4294967295)."},
        {{"--startwert", "0x10"}, "Ungueltiger Wert \"0x10\" fuer --startwert (erlaubt: 0 bis 4294967295)."},
        {{"--graph", ""}, "Ungueltiger Wert \"\" fuer --graph (erwartet: ein Dateiname)."},
        {{"--umfang", "71"}, "Ungueltiger Wert \"71\" fuer --umfang (erlaubt: 0 bis 70)."},
        {{"--umfang", "-1"}, "Ungueltiger Wert \"-1\" fuer --umfang (erlaubt: 0 bis 70)."},
        {{"--wiederholungen", "0"}, "Ungueltiger Wert \"0\" fuer --wiederholungen (erlaubt: 1 bis 100)."},
        {{"--wiederholungen", "101"}, "Ungueltiger Wert \"101\" fuer --wiederholungen (erlaubt: 1 bis 100)."},
        {{"--gleichverteilt=ja"}, "Die Option --gleichverteilt nimmt keinen Wert (\"ja\")."},
        {{"--durchlaeufe", "3"}, "--durchlaeufe gilt nur mit --rund."},
        {{"--durchlaeufe", "2", "--kadenz", "--schluss-gemeinsam"}, "--durchlaeufe gilt nur mit --rund."},
        {{"--rund", "--durchlaeufe", "0"}, "Ungueltiger Wert \"0\" fuer --durchlaeufe (erlaubt: 1 bis 20)."},
        {{"--rund", "--durchlaeufe", "21"}, "Ungueltiger Wert \"21\" fuer --durchlaeufe (erlaubt: 1 bis 20)."},
        {{"--rund", "--durchlaeufe"}, "Fehlender Wert fuer --durchlaeufe."},
        {{"--rund=ja"}, "Die Option --rund nimmt keinen Wert (\"ja\")."},
        {{"--nur-zaehlen=1"}, "Die Option --nur-zaehlen nimmt keinen Wert (\"1\")."},
        {{"--tempo", "9"}, "Ungueltiger Wert \"9\" fuer --tempo (erlaubt: 10 bis 300)."},
        {{"--tempo", "301"}, "Ungueltiger Wert \"301\" fuer --tempo (erlaubt: 10 bis 300)."},
        {{"--tempo=6x"}, "Ungueltiger Wert \"6x\" fuer --tempo (erlaubt: 10 bis 300)."},
        {{"--tempo"}, "Fehlender Wert fuer --tempo."},
        {{"--titel", "K\xc3"}, "Ungueltiger Wert \"K\xc3\" fuer --titel (erwartet: ein Text in UTF-8)."},
        {{"--titel", "\xc0\xaf"}, "Ungueltiger Wert \"\xc0\xaf\" fuer --titel (erwartet: ein Text in UTF-8)."},
        {{"--titel", "\xed\xa0\x80"}, "Ungueltiger Wert \"\xed\xa0\x80\" fuer --titel (erwartet: ein Text in UTF-8)."},
        {{"--instrumente", "trompete"},
         "Unbekanntes Instrument \"trompete\" fuer --instrumente (erlaubt: die MIDI-Instrumente von LilyPond, etwa "
         "\"acoustic grand\", \"flute\", \"string ensemble 1\")."},
        {{"--instrumente", "flute,,oboe"},
         "Unbekanntes Instrument \"\" fuer --instrumente (erlaubt: die MIDI-Instrumente von LilyPond, etwa "
         "\"acoustic grand\", \"flute\", \"string ensemble 1\")."},
        {{"--instrumente", "flute, Oboe"},
         "Unbekanntes Instrument \"Oboe\" fuer --instrumente (erlaubt: die MIDI-Instrumente von LilyPond, etwa "
         "\"acoustic grand\", \"flute\", \"string ensemble 1\")."},
        {{"--instrumente", "drums"},
         "Unbekanntes Instrument \"drums\" fuer --instrumente (erlaubt: die MIDI-Instrumente von LilyPond, etwa "
         "\"acoustic grand\", \"flute\", \"string ensemble 1\")."},
        {{"--musicxml", ""}, "Ungueltiger Wert \"\" fuer --musicxml (erwartet: ein Dateiname)."},
        {{"--musicxml", "unter/."}, "Ungueltiger Wert \"unter/.\" fuer --musicxml (erwartet: ein Dateiname)."},
        {{"--musicxml", "kanon.ly"},
         "Ungueltiger Wert \"kanon.ly\" fuer --musicxml (erwartet: ein Dateiname, der nicht auf .ly, .pdf, .midi "
         "oder .mid endet; so heissen die Partitur und die PDF- und MIDI-Datei von lilypond)."},
        {{"--ausgabe", "a/k.ly", "--musicxml", "a//./k.ly"},
         "Ungueltiger Wert \"a//./k.ly\" fuer --musicxml (erwartet: ein Dateiname, der nicht auf .ly, .pdf, .midi "
         "oder .mid endet; so heissen die Partitur und die PDF- und MIDI-Datei von lilypond)."},
        {{"--schluessel-nach-lage=ja"}, "Die Option --schluessel-nach-lage nimmt keinen Wert (\"ja\")."},
        {{"--ausgabe", ""}, "Ungueltiger Wert \"\" fuer --ausgabe (erwartet: ein Dateiname)."},
        {{"--ausgabe", "unter/"}, "Ungueltiger Wert \"unter/\" fuer --ausgabe (erwartet: ein Dateiname)."},
        {{"--ausgabe", ".."}, "Ungueltiger Wert \"..\" fuer --ausgabe (erwartet: ein Dateiname)."},
        {{"--startwert"}, "Fehlender Wert fuer --startwert."},
        {{"--ohne-lilypond", "--laenge"}, "Fehlender Wert fuer --laenge."},
        {{"--laenge", "--ohne-lilypond"},
         "Ungueltiger Wert \"--ohne-lilypond\" fuer --laenge (erlaubt: 1 bis 100000)."},
        {{"--ohne-lilypond=ja"}, "Die Option --ohne-lilypond nimmt keinen Wert (\"ja\")."},
        {{"--version=1"}, "Die Option --version nimmt keinen Wert (\"1\")."},
        {{"--help=1"}, "Die Option --help nimmt keinen Wert (\"1\")."},
        {{"--farbe", "rot"}, "Unbekannte Option \"--farbe\"."},
        {{"--farbe=rot"}, "Unbekannte Option \"--farbe=rot\"."},
        {{"-x"}, "Unbekannte Option \"-x\"."},
        {{"graphendatei.txt"}, "Unerwartetes Argument \"graphendatei.txt\"."},
        {{"--laenge", "5", "sieben"}, "Unerwartetes Argument \"sieben\"."},
        {{"--", "--help"}, "Unerwartetes Argument \"--help\"."},
        {{"-"}, "Unerwartetes Argument \"-\"."},
    };
    // With a usable graph and a working lilypond in place, a run would succeed but for its
    // arguments, so each refusal is due to the command line alone.
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const ergebnis lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, "");
        // The program's name in front and the usage line behind distinguish these messages from
        // those about files, which have neither.
        EXPECT_EQ(lauf.meldungen, "kanonsatz: " + std::string(fall.meldung) + "\n" + aufruf_zeile);
        EXPECT_EQ(namen_im_arbeitsordner(), std::set<std::string>{"graphendatei.txt"});
        EXPECT_FALSE(existiert(gesehen_von_lilypond()));
    }
}

// The help names every option, the version the program; both end with 0 and do nothing else.
TEST_F(Treiber, HilfeUndVersion)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    std::string hilfe;
    // All three spellings must print the same help; the last is an abbreviation of the first.
    for (const char* wie : {"--help", "-h", "--hel"}) {
        SCOPED_TRACE(wie);
        // The unknown option comes after the request for help and must not be complained about:
        // the help is printed and the run ends with 0.
        const ergebnis lauf = ausfuehren({wie, "--unbekannt"});
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.meldungen, "");
        EXPECT_EQ(lauf.ausgabe.compare(0, aufruf_zeile.size(), aufruf_zeile), 0) << lauf.ausgabe;
        // The newline and two blanks before a name, and the blank behind it, tie it to the
        // beginning of its own line in the help. An option mentioned only within the usage line or
        // in another option's description would not be found.
        for (const char* option : {"--startwert N",
                                   "--laenge N",
                                   "--graph DATEI",
                                   "--ausgabe DATEI",
                                   "--ohne-lilypond",
                                   "--gleichverteilt",
                                   "--umfang N",
                                   "--wiederholungen N",
                                   "--schluss-auf-anfang",
                                   "--grundton X",
                                   "--schluessel-nach-lage",
                                   "--titel TEXT",
                                   "--tempo N",
                                   "--instrumente A,B,...",
                                   "--musicxml DATEI",
                                   "--rund",
                                   "--durchlaeufe N",
                                   "--schluss-gemeinsam",
                                   "--kadenz",
                                   "--nur-zaehlen",
                                   "-h, --help",
                                   "--version"})
            EXPECT_NE(lauf.ausgabe.find("\n  " + std::string(option) + " "), std::string::npos) << option;
        // hilfe is empty in the first round, which has nothing to compare with; each later round
        // is held against the one before it.
        if (!hilfe.empty()) {
            EXPECT_EQ(lauf.ausgabe, hilfe);
        }
        hilfe = lauf.ausgabe;
    }
    const ergebnis version = ausfuehren({"--version"});
    EXPECT_EQ(version.status, 0);
    // Has to be changed together with the program's version number.
    EXPECT_EQ(version.ausgabe, "kanonsatz 1.1\n");
    EXPECT_EQ(version.meldungen, "");
    EXPECT_EQ(namen_im_arbeitsordner(), std::set<std::string>{"graphendatei.txt"});
    EXPECT_FALSE(existiert(gesehen_von_lilypond()));
}

// A replaced score keeps its permission bits, with options and without.
TEST_F(Treiber, ErsetztePartiturBehaeltIhreRechte)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    // The cases cover a run without options, one without lilypond and one with a seed. The last
    // takes away even the owner's right to write, and the score must be replaced all the same and
    // come out without that right. It has to stay last: the next round would begin by writing the
    // old text into a file that is read-only.
    const struct {
        fs::perms rechte;
        std::vector<std::string> argumente;
    } faelle[] = {
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, {}},
        {fs::perms::owner_read | fs::perms::owner_write, {"--ohne-lilypond"}},
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, {"--startwert", "1"}},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(static_cast<int>(fall.rechte));
        datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);
        // Set after the file is written, since the creation of a file gives it rights of its own;
        // the comparison at the end needs exactly these.
        fs::permissions(im_arbeitsordner("kanon.ly"), fall.rechte);
        const ergebnis lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
        EXPECT_EQ(fs::status(im_arbeitsordner("kanon.ly")).permissions(), fall.rechte);
    }
}

// Twenty runs with different seeds into one folder at once, with long melodies: the final
// score is complete and one of the twenty single runs' scores; no temporary file is left.
// Melodies of 1000 notes often wander further than the two octaves beyond MIDI's range that the
// composer allows: the runs are those of the first twenty seeds whose single run is accepted.
TEST_F(Treiber, ZwanzigParalleleLaeufeInEinenOrdner)
{
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_strasse.txt"));
    const int anzahl = 20;
    // Describes a run without starting it. The single runs hand the result to starten, the
    // parallel ones to kindprozess, so both differ only in the output name and in where their
    // messages go.
    auto lang = [&](int startwert, const std::string& ausgabe) {
        return satzaufruf(
            m_arbeit,
            {"--startwert", std::to_string(startwert), "--laenge", "1000", "--ohne-lilypond", "--ausgabe", ausgabe},
            m_suchpfad);
    };
    std::set<std::string> einzeln;
    // Melodies of 1000 notes wander beyond MIDI's range: the single runs say nothing but the
    // range warnings, and each parallel run says exactly what its single run said.
    std::vector<std::string> warnungen;
    std::vector<int> startwerte;
    const std::string anfang = "Warnung: Stimme ";
    const std::string schluss = ", ausserhalb des MIDI-Bereichs 0 bis 127.";
    // Tries at most 200 seeds, so the loop ends even if the composer refuses nearly all of them.
    for (int startwert = 1; static_cast<int>(startwerte.size()) < anzahl && startwert <= 10 * anzahl; ++startwert) {
        const ergebnis lauf = starten(lang(startwert, "einzeln.ly"));
        // Both the status and the wording are checked, so that only a refusal for the range is
        // passed over; any other failure stops the test at the ASSERT below.
        if (lauf.status == 2 && lauf.meldungen.find("mehr als zwei Oktaven") != std::string::npos)
            continue;
        ASSERT_EQ(lauf.status, 0) << lauf.meldungen;
        startwerte.push_back(startwert);
        einzeln.insert(datei_lesen(im_arbeitsordner("einzeln.ly")));
        std::istringstream zeilen(lauf.meldungen);
        for (std::string zeile; std::getline(zeilen, zeile);)
            EXPECT_TRUE(zeile.size() > anfang.size() + schluss.size() && zeile.compare(0, anfang.size(), anfang) == 0 &&
                        zeile.compare(zeile.size() - schluss.size(), schluss.size(), schluss) == 0)
                << zeile;
        warnungen.push_back(lauf.meldungen);
    }
    // Fails if too few seeds were accepted, and also if two of them gave the same score, since the
    // set keeps equal texts once.
    ASSERT_EQ(einzeln.size(), static_cast<std::size_t>(anzahl));
    // The file served the single runs only and would otherwise turn up in the list of names at the
    // end.
    fs::remove(im_arbeitsordner("einzeln.ly"));

    // The parallel runs write into files, so that none waits for the test to read its messages.
    const temp_ordner protokolle;
    // A deque does not move its elements when it grows at the end, so a child's object stays where
    // it was created. It is declared after protokolle and therefore destroyed before the folder
    // that holds the children's output.
    std::deque<kindprozess> kinder;
    // All children are started before the first one is waited for; waiting inside this loop would
    // run them one after another and nothing would compete for kanon.ly.
    for (int startwert : startwerte) {
        aufruf wie = lang(startwert, "kanon.ly");
        // The seed makes the names distinct, so that no two children write into the same file.
        wie.ausgabedatei = protokolle.datei("aus" + std::to_string(startwert));
        wie.fehlerdatei = protokolle.datei("err" + std::to_string(startwert));
        kinder.emplace_back(wie);
    }
    for (int i = 0; i < anzahl; ++i) {
        const std::string nummer = std::to_string(i + 1);
        // kinder and warnungen were both filled in the order of startwerte, so the index i means
        // the same seed in each. nummer is that place counted from 1, not the seed.
        const ergebnis lauf = kinder[static_cast<std::size_t>(i)].abwarten();
        EXPECT_EQ(lauf.status, 0) << nummer;
        EXPECT_EQ(lauf.meldungen, warnungen[static_cast<std::size_t>(i)]) << nummer;
    }
    // Which run finishes last is open, so any of the twenty texts will do. A file mixed from two
    // runs, or cut off, would equal none of them and give 0.
    EXPECT_EQ(einzeln.count(datei_lesen(im_arbeitsordner("kanon.ly"))), 1u);
    EXPECT_EQ(namen_im_arbeitsordner(), (std::set<std::string>{"graphendatei.txt", "kanon.ly"}));
}

} // namespace
