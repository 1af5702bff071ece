// Tests des Treibers: das Programm kanonsatz laeuft als Kindprozess in einem frischen Ordner.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "testhilfe.h"

namespace {

// Starts the built program as a child process and judges it from outside, by its exit status, both
// output streams and the files it leaves. A test puts its input into the working folder and, where
// needed, a fake lilypond on the search path; both must be in place before ausfuehren runs the
// program and returns a lauf to compare. GoogleTest builds a new fixture object for each test, but
// several runs inside one test share its folders.
const std::string drei_meldungen =
    "Zufaellige Folge wird konstruiert\n"
    "Notensatzdatei \"kanon.ly\" wird erstellt\n"
    "Konvertierung durch Lilypond\n";
const std::string alte_partitur = "alte Partitur\n";

struct lauf
{
    int status;
    std::string ausgabe;
    std::string fehler;
};

// Arbeitsordner mit Graphendatei und einem Suchpfad, der nur enthaelt, was der Test hineinlegt.
class Treiber : public testing::Test
{
protected:
    // Members are initialised in declaration order, so m_ordner must stay declared before the two
    // paths built from it.
    Treiber() : m_arbeit(m_ordner.datei("arbeit")), m_suchpfad(m_ordner.datei("bin"))
    {
        std::filesystem::create_directory(m_arbeit);
        std::filesystem::create_directory(m_suchpfad);
    }

    std::string im_arbeitsordner(const std::string& name) const { return m_arbeit + "/" + name; }
    // Only the fake lilypond writes this file, so its absence after a run shows that lilypond was
    // not started, provided the fake had been installed.
    std::string gesehen_von_lilypond() const { return m_ordner.datei("lilypond_sah.ly"); }

    // Ein lilypond auf dem Suchpfad, das Argumente und die Partitur festhaelt und dann schluss ausfuehrt.
    void lilypond_vortaeuschen(const std::string& schluss)
    {
        const std::string skript = m_suchpfad + "/lilypond";
        // The script inherits the reduced search path, so head is named by its full path, while
        // echo is built into the shell. Both records are made before schluss runs, so they exist
        // even if schluss kills a process; as the last command, schluss sets the script's exit
        // status.
        datei_schreiben(skript, "#!/bin/sh\n/usr/bin/head -c 1048576 kanon.ly > " + gesehen_von_lilypond() + "\necho \"$@\" > " +
                                    m_ordner.datei("lilypond_argumente.txt") + "\n" + schluss + "\n");
        std::filesystem::permissions(skript, std::filesystem::perms::owner_all);
    }

    lauf ausfuehren() const
    {
        // PATH is replaced for this one command, not extended, so a lilypond installed elsewhere
        // on the machine is not found through it. KANONSATZ_PROGRAMM must be a string literal,
        // because it is joined with the literals around it. The redirections empty both files on a
        // new run, so several runs in one test do not mix their output.
        const std::string befehl = "cd '" + m_arbeit + "' && PATH='" + m_suchpfad + "' '" KANONSATZ_PROGRAMM "' > '" +
                                   m_ordner.datei("ausgabe.txt") + "' 2> '" + m_ordner.datei("fehler.txt") + "'";
        const int status = std::system(befehl.c_str());
        // std::system returns an encoded wait status, and WEXITSTATUS is valid only after
        // WIFEXITED. Exit codes run from 0 to 255, so -1 stays distinct.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, datei_lesen(m_ordner.datei("ausgabe.txt")),
                datei_lesen(m_ordner.datei("fehler.txt"))};
    }

    temp_ordner m_ordner;
    std::string m_arbeit;
    std::string m_suchpfad;
};

// Datensaetze ausser der Reihe, Kommentare ueberall, CR LF und Text hinter dem letzten Datensatz:
// jeder Startknoten ergibt die Tonleiter 0 bis 15.
TEST_F(Treiber, UngeordneteDatensaetzeOhneLilypond)
{
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);
    const lauf ergebnis = ausfuehren();
    EXPECT_EQ(ergebnis.status, 0);
    EXPECT_EQ(ergebnis.ausgabe, drei_meldungen);
    // The search is for the lower-case name, which the program's own last line, with "Lilypond",
    // does not contain; a message ahead of that line must name the missing command.
    EXPECT_NE(ergebnis.fehler.find("lilypond"), std::string::npos) << ergebnis.fehler;
    // 127 is the status a POSIX shell gives for a command it cannot find, here because the search
    // path folder is empty.
    const std::string letzte = "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 127.\n";
    // Stops the test if stderr is shorter than the expected line: the unsigned subtraction below
    // would wrap round and substr would throw.
    ASSERT_GE(ergebnis.fehler.size(), letzte.size());
    EXPECT_EQ(ergebnis.fehler.substr(ergebnis.fehler.size() - letzte.size()), letzte);
    EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
    EXPECT_FALSE(existiert(im_arbeitsordner("kanon.ly.neu")));
}

TEST_F(Treiber, LilypondLaeuftAufDerFertigenDatei)
{
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    lilypond_vortaeuschen("exit 0");
    const lauf ergebnis = ausfuehren();
    EXPECT_EQ(ergebnis.status, 0);
    EXPECT_EQ(ergebnis.ausgabe, drei_meldungen);
    EXPECT_EQ(ergebnis.fehler, "");
    EXPECT_EQ(datei_lesen(m_ordner.datei("lilypond_argumente.txt")), "kanon.ly\n");
    // The fake copied the score while it ran, so equality shows that kanon.ly was already complete
    // when lilypond started.
    EXPECT_EQ(datei_lesen(gesehen_von_lilypond()), vorlage("einstimmig_tonleiter.ly"));
}

TEST_F(Treiber, MisslungenerNotensatzBehaeltStatusNull)
{
    // In the second case the script kills its parent. The program must still end with status 0, so
    // that parent has to be a process between it and the script, whose death by signal 9 is what
    // it reports.
    const struct {
        const char* schluss;
        const char* meldung;
    } faelle[] = {
        {"exit 3", "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 3.\n"},
        {"kill -9 $PPID", "Notensatz durch Lilypond fehlgeschlagen: beendet durch Signal 9.\n"},
    };
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.schluss);
        lilypond_vortaeuschen(fall.schluss);
        const lauf ergebnis = ausfuehren();
        EXPECT_EQ(ergebnis.status, 0);
        EXPECT_EQ(ergebnis.ausgabe, drei_meldungen);
        EXPECT_EQ(ergebnis.fehler, fall.meldung);
        EXPECT_EQ(datei_lesen(im_arbeitsordner("kanon.ly")), vorlage("einstimmig_tonleiter.ly"));
    }
}

// Der Leser begrenzt jede Zahl auf 32767; so viele Knoten sind zulaessig, einer mehr nicht.
TEST_F(Treiber, GroessteKnotenzahl)
{
    std::string datei = "1\n0 0\n32767\n";
    // Each node has step 1 and one successor. The remainder closes the ring: node 32766 gets
    // (32766 + 1) % 32767 = 0, where a plain k + 1 would name node 32767, outside 0 to 32766.
    for (int k = 0; k < 32767; ++k)
        datei += std::to_string(k) + " 1 1 " + std::to_string((k + 1) % 32767) + "\n";
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), datei);
    lilypond_vortaeuschen("exit 0");
    const lauf ergebnis = ausfuehren();
    EXPECT_EQ(ergebnis.status, 0);
    EXPECT_EQ(ergebnis.fehler, "");
    EXPECT_NE(datei_lesen(im_arbeitsordner("kanon.ly")).find("\\tempo 1 = 69"), std::string::npos);
}

struct ablehnung
{
    const char* name;
    const char* graphendatei;  // nullptr: keine Datei
    const char* meldung;
};

const ablehnung ablehnungen[] = {
    {"fehlende Datei", nullptr, "Die Graphendatei \"graphendatei.txt\" kann nicht geoeffnet werden."},
    {"leere Datei", "", "Fehler in \"graphendatei.txt\", Zeile 1: Die Datei endet vorzeitig; erwartet wurde die Anzahl der Stimmen."},
    {"Ende im Schema", "# nur\n2\n0 0\n3\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde der intervallische Abstand der Stimme 2."},
    {"Ende vor Knotenzahl", "1\n0 0 #\n",
     "Fehler in \"graphendatei.txt\", Zeile 2: Die Datei endet vorzeitig; erwartet wurde die Anzahl der Knoten."},
    {"Ende vor Datensatz", "1\n0 0\n2\n0 1 1 1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde die Knotennummer."},
    {"Ende vor Schritt", "1\n0 0\n2\n0",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde der Schritt des Knotens 0."},
    {"Ende vor Nachfolgerzahl", "1\n0 0\n2\n1 2\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde die Anzahl der Nachfolger des Knotens 1."},
    {"Ende in Nachfolgern", "1\n0 0\n2\n0 1 2 1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde eine Nachfolgernummer des Knotens 0."},
    {"Vorzeichen am Ende", "1\n0 0\n1\n0 1 1 -",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Datei endet vorzeitig; erwartet wurde eine Nachfolgernummer des Knotens 0."},
    {"Buchstabe", "1\n0 x\n",
     "Fehler in \"graphendatei.txt\", Zeile 2: Keine gueltige ganze Zahl von -32768 bis 32767; erwartet wurde der intervallische Abstand der Stimme 1."},
    {"Zahl mit Vorzeichen dahinter", "1-\n",
     "Fehler in \"graphendatei.txt\", Zeile 1: Keine gueltige ganze Zahl von -32768 bis 32767; erwartet wurde die Anzahl der Stimmen."},
    {"zu grosse Zahl", "1\n0 0\n\n32768\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Keine gueltige ganze Zahl von -32768 bis 32767; erwartet wurde die Anzahl der Knoten."},
    {"Stimmenzahl 0", "0\n", "Fehler in \"graphendatei.txt\", Zeile 1: Die Anzahl der Stimmen ist 0; erlaubt sind 1 bis 5."},
    {"Stimmenzahl 6", "6 #\n", "Fehler in \"graphendatei.txt\", Zeile 1: Die Anzahl der Stimmen ist 6; erlaubt sind 1 bis 5."},
    {"rhythmisch 10", "2\n0 0\n10 4\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der rhythmische Abstand der Stimme 2 ist 10; erlaubt sind 0 bis 9."},
    {"rhythmisch -1", "2\n-1 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 2: Der rhythmische Abstand der Stimme 1 ist -1; erlaubt sind 0 bis 9."},
    {"intervallisch 36", "2\n0 0\n1 36\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der intervallische Abstand der Stimme 2 ist 36; erlaubt sind -35 bis 35."},
    {"intervallisch -36", "2\n0 0\n1 -36\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der intervallische Abstand der Stimme 2 ist -36; erlaubt sind -35 bis 35."},
    {"keine Knoten", "2\n0 0\n2 4\n#Insgesamt 0 Knoten\n0 #Anzahl der Knoten\n#Nummer\n",
     "Fehler in \"graphendatei.txt\", Zeile 5: Der Graph hat keine Knoten (Anzahl 0); das Einsatzschema ergibt keinen Kanon."},
    {"negative Knotenzahl", "1\n0 0\n-3\n",
     "Fehler in \"graphendatei.txt\", Zeile 3: Der Graph hat keine Knoten (Anzahl -3); das Einsatzschema ergibt keinen Kanon."},
    {"Knotennummer N", "1\n0 0\n2\n2 1 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Knotennummer ist 2; erlaubt sind 0 bis 1."},
    {"Knotennummer -1", "1\n0 0\n2\n0 1 0\n-1 1 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 5: Die Knotennummer ist -1; erlaubt sind 0 bis 1."},
    {"Schritt 8", "1\n0 0\n1\n0 8 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Der Schritt des Knotens 0 ist 8; erlaubt sind -7 bis 7."},
    {"Schritt -8", "1\n0 0\n1\n0 -8 0\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Der Schritt des Knotens 0 ist -8; erlaubt sind -7 bis 7."},
    {"negative Nachfolgerzahl", "1\n0 0\n1\n0 1 -1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Die Anzahl der Nachfolger des Knotens 0 ist -1; erlaubt sind 0 bis 32767."},
    {"Nachfolger N", "1\n0 0\n1\n0 1 2 0\n1\n",
     "Fehler in \"graphendatei.txt\", Zeile 5: Eine Nachfolgernummer des Knotens 0 ist 1; erlaubt sind 0 bis 0."},
    {"Nachfolger -1", "1\n0 0\n2\n1 1 1 -1\n",
     "Fehler in \"graphendatei.txt\", Zeile 4: Eine Nachfolgernummer des Knotens 1 ist -1; erlaubt sind 0 bis 1."},
};

// Jede Ablehnung: eine Zeile auf stderr, Status 2, nichts auf stdout, "kanon.ly" unberuehrt, kein lilypond.
void ablehnung_pruefen(const lauf& ergebnis, const std::string& meldung, const std::string& partitur,
                       const std::string& gesehen)
{
    // Standard output is left to the callers, because a failed write prints two messages first
    // while a bad graph file prints none.
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.fehler, meldung + "\n");
    EXPECT_EQ(datei_lesen(partitur), alte_partitur);
    EXPECT_FALSE(existiert(gesehen));
}

TEST_F(Treiber, UnbrauchbareGraphendateiWirdAbgelehnt)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);
    for (const ablehnung& fall : ablehnungen) {
        SCOPED_TRACE(fall.name);
        // Clears the file of the previous round, so that a nullptr entry really runs without one;
        // remove does not fail if nothing is there.
        std::filesystem::remove(im_arbeitsordner("graphendatei.txt"));
        if (fall.graphendatei != nullptr)
            datei_schreiben(im_arbeitsordner("graphendatei.txt"), fall.graphendatei);
        const lauf ergebnis = ausfuehren();
        EXPECT_EQ(ergebnis.ausgabe, "");
        ablehnung_pruefen(ergebnis, fall.meldung, im_arbeitsordner("kanon.ly"), gesehen_von_lilypond());
    }
}

TEST_F(Treiber, GraphendateiAlsVerzeichnisWirdAbgelehnt)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);
    // On Linux a directory can be opened for reading but not read, so the program gets past the
    // opening and fails at the first value; hence the message differs from that for a missing
    // file.
    std::filesystem::create_directory(im_arbeitsordner("graphendatei.txt"));
    const lauf ergebnis = ausfuehren();
    EXPECT_EQ(ergebnis.ausgabe, "");
    ablehnung_pruefen(ergebnis,
                      "Fehler in \"graphendatei.txt\", Zeile 1: Die Datei kann nicht gelesen werden; erwartet wurde die Anzahl der Stimmen.",
                      im_arbeitsordner("kanon.ly"), gesehen_von_lilypond());
}

// Eine nicht vollstaendig schreibbare Partitur ist ein Fehler: die alte bleibt, lilypond startet nicht.
TEST_F(Treiber, NichtSchreibbarePartiturWirdGemeldet)
{
    const std::string nicht_geschrieben =
        "Die Notensatzdatei \"kanon.ly\" kann nicht geschrieben werden (Zwischendatei \"kanon.ly.neu\").";
    // Keeps the first two lines by cutting where the third begins: the program announces the score
    // before writing it, but must not reach the conversion.
    const std::string geschriebene_meldungen = drei_meldungen.substr(0, drei_meldungen.rfind("Konvertierung"));
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    datei_schreiben(im_arbeitsordner("kanon.ly"), alte_partitur);

    // /dev/full can be opened but refuses data as a full disk would, so the failure appears only
    // when the score is really written out.
    std::filesystem::create_symlink("/dev/full", im_arbeitsordner("kanon.ly.neu"));
    lauf ergebnis = ausfuehren();
    EXPECT_EQ(ergebnis.ausgabe, geschriebene_meldungen);
    ablehnung_pruefen(ergebnis, nicht_geschrieben, im_arbeitsordner("kanon.ly"), gesehen_von_lilypond());
    EXPECT_FALSE(existiert(im_arbeitsordner("kanon.ly.neu")));

    std::filesystem::create_directory(im_arbeitsordner("kanon.ly.neu"));
    ergebnis = ausfuehren();
    EXPECT_EQ(ergebnis.ausgabe, geschriebene_meldungen);
    ablehnung_pruefen(ergebnis, nicht_geschrieben, im_arbeitsordner("kanon.ly"), gesehen_von_lilypond());
    // The directory is empty, so a plain remove would delete it; the program must leave alone what
    // it did not create.
    EXPECT_TRUE(std::filesystem::is_directory(im_arbeitsordner("kanon.ly.neu")));
}

TEST_F(Treiber, NichtErsetzbarePartiturWirdGemeldet)
{
    lilypond_vortaeuschen("exit 0");
    datei_schreiben(im_arbeitsordner("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
    // A regular file cannot be renamed over a directory, so the new score can be written in full
    // but cannot take its place.
    std::filesystem::create_directory(im_arbeitsordner("kanon.ly"));
    const lauf ergebnis = ausfuehren();
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.fehler, "Die Notensatzdatei \"kanon.ly\" kann nicht ersetzt werden.\n");
    EXPECT_TRUE(std::filesystem::is_directory(im_arbeitsordner("kanon.ly")));
    EXPECT_FALSE(existiert(im_arbeitsordner("kanon.ly.neu")));
    EXPECT_FALSE(existiert(gesehen_von_lilypond()));
}

}  // namespace
