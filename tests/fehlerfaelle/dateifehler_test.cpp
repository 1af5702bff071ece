// File faults of both programs: each case checks the message, the exit status and that no file
// of the user is lost or cut short. File permissions do not bind root, so as root the programs
// run as the user nobody for these cases.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prozess.h"
#include "startwertzeile.h"

namespace {

namespace fs = std::filesystem;

const std::string alter_graph = "# alter Graph, der bleiben muss\n1\n0 0\n1\n0 1 1 0\n";
const std::string alte_partitur = "alte Partitur, die bleiben muss\n";
const std::string speichernder_dialog = "1 2 n j 2 n j n\n"; // one canon, saved, no second one
// The message of a failed save, with its reason.
std::string speichern_misslungen(const std::string& grund)
{
    return "Fehler: Graphendatei \"graphendatei.txt\" konnte nicht geschrieben werden (" + grund + ")\n";
}
// The message of a score that failed for `grund`: the temporary file's name ends in six
// characters of mkstemp's choosing (its pattern when none could be created).
bool partitur_misslungen(const std::string& meldung, const std::string& grund)
{
    const std::string vorn =
        "Die Notensatzdatei \"kanon.ly\" kann nicht geschrieben werden (" + grund + ", Zwischendatei \"kanon.ly.";
    const std::string hinten = "\").\n";
    if (meldung.size() != vorn.size() + 6 + hinten.size() || meldung.compare(0, vorn.size(), vorn) != 0 ||
        meldung.compare(vorn.size() + 6, hinten.size(), hinten) != 0)
        return false;
    const std::string zeichen = meldung.substr(vorn.size(), 6);
    return std::all_of(zeichen.begin(), zeichen.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}
const std::string zwei_meldungen = "Zufaellige Folge wird konstruiert\nNotensatzdatei \"kanon.ly\" wird erstellt\n";
const std::string drei_meldungen = zwei_meldungen + "Konvertierung durch Lilypond\n";

std::string vorlage(const std::string& name)
{
    return datei_lesen(std::string(FEHLERFAELLE_DATEN) + "/" + name);
}

// The composer's score of tonleiter.txt, kept once with the composer's fixtures.
std::string tonleiter_partitur()
{
    return datei_lesen(std::string(KANONSATZ_DATEN) + "/einstimmig_tonleiter.ly");
}

bool endet_mit(const std::string& text, const std::string& ende)
{
    return text.size() >= ende.size() && text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

// A working folder for an old graph file and an old score, and a search path with a lilypond
// that only says that it was started.
class Dateifehler : public testing::Test
{
protected:
    Dateifehler() : m_arbeit(m_ordner.datei("arbeit")), m_suchpfad(m_ordner.datei("bin"))
    {
        fs::create_directory(m_arbeit);
        fs::create_directory(m_suchpfad);
        lilypond_vortaeuschen("echo lilypond gestartet >&2");
    }

    std::string datei(const std::string& name) const { return m_arbeit + "/" + name; }

    void lilypond_vortaeuschen(const std::string& rumpf)
    {
        datei_schreiben(m_suchpfad + "/lilypond", "#!/bin/sh\n" + rumpf + "\n");
        fs::permissions(m_suchpfad + "/lilypond",
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }

    void alte_dateien_anlegen()
    {
        datei_schreiben(datei("graphendatei.txt"), alter_graph);
        datei_schreiben(datei("kanon.ly"), alte_partitur);
    }

    void schreibschutz()
    {
        fs::permissions(m_arbeit, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    }

    ergebnis baumeister(aufruf wie) const
    {
        wie.programm = KANONGRAPH;
        wie.arbeitsordner = m_arbeit;
        wie.eingabe = speichernder_dialog;
        wie.suchpfad = "/usr/bin:/bin";
        return starten(wie);
    }

    ergebnis komponist(aufruf wie) const
    {
        wie.programm = KANONSATZ;
        wie.arbeitsordner = m_arbeit;
        wie.suchpfad = m_suchpfad;
        return starten(wie);
    }

    // Saving fails: one line with its reason, the dialogue goes on and ends with status 1, the
    // old file stays whole.
    void speichern_scheitert(const ergebnis& e, const std::string& grund) const
    {
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.meldungen, speichern_misslungen(grund));
        EXPECT_TRUE(endet_mit(e.ausgabe, "Graph abspeichern? (j/n)\nNeuer Kanon? (j/n)\n")) << e.ausgabe;
        EXPECT_TRUE(ohne_zwischendatei("graphendatei.txt."));
    }

    // No temporary file (the target's name, a dot and six characters) is left in the working folder.
    bool ohne_zwischendatei(const std::string& anfang = "kanon.ly.") const
    {
        for (const auto& eintrag : fs::directory_iterator(m_arbeit)) {
            const std::string name = eintrag.path().filename().string();
            if (name.rfind(anfang, 0) == 0 && name.size() == anfang.size() + 6)
                return false;
        }
        return true;
    }

    // The score fails while it is written, for `grund`: status 2, lilypond does not start, the
    // old score stays whole.
    void partitur_scheitert(const ergebnis& e, const std::string& grund) const
    {
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.ausgabe, zwei_meldungen);
        EXPECT_TRUE(partitur_misslungen(ohne_startwertzeile(e.meldungen), grund)) << e.meldungen;
        EXPECT_EQ(datei_lesen(datei("kanon.ly")), alte_partitur);
        EXPECT_TRUE(ohne_zwischendatei());
    }

    temp_ordner m_ordner;
    std::string m_arbeit;
    std::string m_suchpfad;
};

TEST_F(Dateifehler, SchreibgeschuetzterOrdner)
{
    alte_dateien_anlegen();
    datei_schreiben(datei("graphendatei.txt"), vorlage("tonleiter.txt"));
    schreibschutz();
    aufruf ohne_rechte;
    ohne_rechte.ohne_rechte = true;
    speichern_scheitert(baumeister(ohne_rechte), "keine Schreibberechtigung");
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), vorlage("tonleiter.txt"));
    // The composer finds out before it walks the graph.
    const ergebnis e = komponist(ohne_rechte);
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.ausgabe, "");
    EXPECT_EQ(e.meldungen,
              "Die Notensatzdatei \"kanon.ly\" kann nicht geschrieben werden (keine Schreibberechtigung).\n");
    EXPECT_EQ(datei_lesen(datei("kanon.ly")), alte_partitur);
    EXPECT_TRUE(ohne_zwischendatei());
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), vorlage("tonleiter.txt"));
}

// Two ways to a full disk that work everywhere: the temporary file leads to /dev/full, or every
// file may hold at most 100 bytes (write then ends with EFBIG). Both programs' temporary files
// have names of their own, so a user's "graphendatei.txt.neu" or "kanon.ly.neu" leading to
// /dev/full stays untouched and the file is written.
TEST_F(Dateifehler, VollePlatte)
{
    const struct {
        const char* name;
        bool nach_dev_full;
        long groesste_datei;
    } wege[] = {{"/dev/full", true, -1}, {"Dateigroesse 100 Bytes", false, 100}};
    for (const auto& weg : wege) {
        SCOPED_TRACE(weg.name);
        aufruf wie;
        wie.groesste_datei = weg.groesste_datei;
        alte_dateien_anlegen();
        if (weg.nach_dev_full) {
            fs::create_symlink("/dev/full", datei("graphendatei.txt.neu"));
            const ergebnis gespeichert = baumeister(wie);
            EXPECT_EQ(gespeichert.status, 0);
            EXPECT_EQ(gespeichert.meldungen, "");
            EXPECT_NE(datei_lesen(datei("graphendatei.txt")), alter_graph);
            EXPECT_EQ(fs::read_symlink(datei("graphendatei.txt.neu")), "/dev/full");
            fs::remove(datei("graphendatei.txt.neu"));
        } else {
            speichern_scheitert(baumeister(wie), "Dateigroessengrenze erreicht");
            EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), alter_graph);
        }

        datei_schreiben(datei("graphendatei.txt"), vorlage("tonleiter.txt"));
        if (!weg.nach_dev_full) {
            partitur_scheitert(komponist(wie), "Dateigroessengrenze erreicht");
            continue;
        }
        fs::create_symlink("/dev/full", datei("kanon.ly.neu"));
        const ergebnis e = komponist(wie);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.ausgabe, drei_meldungen);
        EXPECT_EQ(datei_lesen(datei("kanon.ly")), tonleiter_partitur());
        EXPECT_EQ(fs::read_symlink(datei("kanon.ly.neu")), "/dev/full");
    }
}

// Writes in blocks, then byte by byte, until the disk takes nothing more.
void platte_fuellen(const std::string& pfad)
{
    const int fd = open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << pfad;
    const std::string block(4096, 'x');
    for (std::size_t laenge : {block.size(), std::size_t{1}}) {
        while (write(fd, block.data(), laenge) == static_cast<ssize_t>(laenge)) {
        }
    }
    close(fd);
}

// A really full small disk (tmpfs); only where this test may mount a file system.
TEST_F(Dateifehler, VolleKleinePlatte)
{
    if (mount("tmpfs", m_arbeit.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "kein tmpfs einhaengbar: " << std::strerror(errno);
    struct aushaengen {
        std::string ort;
        ~aushaengen() { umount(ort.c_str()); }
    } danach{m_arbeit};
    alte_dateien_anlegen();
    datei_schreiben(datei("tonleiter.txt"), vorlage("tonleiter.txt"));
    platte_fuellen(datei("fueller"));
    speichern_scheitert(baumeister({}), "Datentraeger voll");
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), alter_graph);
    fs::rename(datei("tonleiter.txt"), datei("graphendatei.txt"));
    platte_fuellen(datei("fueller2"));
    partitur_scheitert(komponist({}), "Datentraeger voll");
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), vorlage("tonleiter.txt"));
}

// The composer finds something it cannot read where the graph file should be.
TEST_F(Dateifehler, GraphendateiNichtLesbar)
{
    const std::string nicht_geoeffnet = "Die Graphendatei \"graphendatei.txt\" kann nicht geoeffnet werden.\n";
    const std::string ordner = "Fehler in \"graphendatei.txt\", Zeile 1: Die Datei kann nicht gelesen werden; erwartet "
                               "wurde die Anzahl der Stimmen.\n";
    const struct {
        const char* name;
        const char* ziel; // where graphendatei.txt points; nullptr: the file itself
        bool ordner;
        const char* meldung;
    } faelle[] = {
        {"Ordner", nullptr, true, ordner.c_str()},
        {"Verweis auf einen Ordner", "anderswo", true, ordner.c_str()},
        {"Datei ohne Leserecht", nullptr, false, nicht_geoeffnet.c_str()},
        {"Verweis auf eine Datei ohne Leserecht", "anderswo", false, nicht_geoeffnet.c_str()},
        {"Verweis ins Leere", "fehlt", false, nicht_geoeffnet.c_str()},
    };
    aufruf ohne_rechte;
    ohne_rechte.ohne_rechte = true;
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        fs::remove_all(datei("graphendatei.txt"));
        fs::remove_all(datei("anderswo"));
        datei_schreiben(datei("kanon.ly"), alte_partitur);
        const std::string ort = datei(fall.ziel != nullptr ? fall.ziel : "graphendatei.txt");
        if (fall.ziel != nullptr)
            fs::create_symlink(ort, datei("graphendatei.txt"));
        if (fall.ordner) {
            fs::create_directory(ort);
            datei_schreiben(ort + "/darin.txt", alter_graph);
        } else if (std::string(fall.ziel != nullptr ? fall.ziel : "") != "fehlt") {
            datei_schreiben(ort, alter_graph);
            fs::permissions(ort, fs::perms::none);
        }
        const ergebnis e = komponist(ohne_rechte);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.ausgabe, "");
        EXPECT_EQ(e.meldungen, fall.meldung);
        EXPECT_EQ(datei_lesen(datei("kanon.ly")), alte_partitur);
        EXPECT_FALSE(existiert(datei("kanon.ly.neu")));
        if (fall.ordner) {
            EXPECT_EQ(datei_lesen(ort + "/darin.txt"), alter_graph);
        } else if (existiert(ort)) {
            EXPECT_EQ(datei_lesen(ort), alter_graph);
        }
    }
}

// The builder saves where "graphendatei.txt" is a folder or a link.
TEST_F(Dateifehler, GraphendateiAlsOrdnerOderVerweisBeimSpeichern)
{
    fs::create_directory(datei("graphendatei.txt"));
    datei_schreiben(datei("graphendatei.txt/darin.txt"), alter_graph);
    speichern_scheitert(baumeister({}), "ist ein Ordner");
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt/darin.txt")), alter_graph);

    fs::remove_all(datei("graphendatei.txt"));
    datei_schreiben(datei("anderswo.txt"), alter_graph);
    fs::create_symlink(datei("anderswo.txt"), datei("graphendatei.txt"));
    const ergebnis e = baumeister({});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.meldungen, "");
    EXPECT_EQ(datei_lesen(datei("anderswo.txt")), alter_graph);
    EXPECT_TRUE(endet_mit(e.ausgabe, "\nGraph abspeichern? (j/n)\nNeuer Kanon? (j/n)\n"));
    const std::string gespeichert = datei_lesen(datei("graphendatei.txt"));
    EXPECT_NE(e.ausgabe.find(gespeichert), std::string::npos) << gespeichert;
}

// lilypond is missing, fails or is killed: status 0, one line about it, the score is whole and
// the graph file untouched.
TEST_F(Dateifehler, LilypondFehltScheitertOderWirdBeendet)
{
    const struct {
        const char* name;
        const char* rumpf; // nullptr: no lilypond on the search path
        const char* meldung;
        const char* oder; // the shell reports a signal of its child as 128 + signal
    } faelle[] = {
        {"fehlt", nullptr, "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 127.", nullptr},
        {"scheitert", "/usr/bin/head -c 100 kanon.ly > /dev/null; exit 4",
         "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 4.", nullptr},
        {"beendet", "kill -KILL $$", "Notensatz durch Lilypond fehlgeschlagen: beendet durch Signal 9.",
         "Notensatz durch Lilypond fehlgeschlagen: Exit-Status 137."},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        datei_schreiben(datei("graphendatei.txt"), vorlage("tonleiter.txt"));
        datei_schreiben(datei("kanon.ly"), alte_partitur);
        if (fall.rumpf == nullptr)
            fs::remove(m_suchpfad + "/lilypond");
        else
            lilypond_vortaeuschen(fall.rumpf);
        const ergebnis e = komponist({});
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.ausgabe, drei_meldungen);
        const std::string ohne_notensatz = " Es wurden keine PDF- und MIDI-Datei erzeugt.\n";
        EXPECT_TRUE(endet_mit(e.meldungen, fall.meldung + ohne_notensatz) ||
                    (fall.oder != nullptr && endet_mit(e.meldungen, fall.oder + ohne_notensatz)))
            << e.meldungen;
        EXPECT_EQ(datei_lesen(datei("kanon.ly")), tonleiter_partitur());
        EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), vorlage("tonleiter.txt"));
    }
}

// A reader of standard output that goes away (as "| head -1" does after its line, or before the
// first) is no failure: the score is complete, lilypond runs and the status is that of the work.
TEST_F(Dateifehler, GeschlosseneStandardausgabe)
{
    for (const long zeilen : {1L, 0L}) {
        for (const bool mit_optionen : {true, false}) {
            SCOPED_TRACE(std::to_string(zeilen) + (mit_optionen ? " Zeilen, mit Optionen" : " Zeilen, ohne Optionen"));
            alte_dateien_anlegen();
            // With options a long melody on middle c, so that the run writes long after the reader left.
            datei_schreiben(datei("graphendatei.txt"),
                            mit_optionen ? "1\n0 0\n1\n0 0 1 0\n" : vorlage("tonleiter.txt"));
            aufruf wie;
            wie.ausgabe_zeilen = zeilen;
            if (mit_optionen)
                wie.argumente = {"--startwert", "3", "--laenge", "100000", "--ausgabe", "lang.ly"};
            const ergebnis e = komponist(wie);
            EXPECT_EQ(e.status, 0);
            EXPECT_EQ(e.ausgabe, zeilen == 0 ? "" : "Zufaellige Folge wird konstruiert\n");
            const std::string partitur = datei_lesen(datei(mit_optionen ? "lang.ly" : "kanon.ly"));
            if (mit_optionen) {
                EXPECT_EQ(e.meldungen, "Hinweis: Der Notensatz von 100000 Noten durch Lilypond dauert lange; mit "
                                       "--ohne-lilypond entfaellt er, mit --musicxml laesst sich der Kanon in einem "
                                       "Notenprogramm oeffnen.\nlilypond gestartet\n");
                EXPECT_TRUE(endet_mit(partitur, " c'1 \\bar \"||\" }\n    >>\n  }\n  \\layout { }\n  \\midi { }\n"
                                                "  \\header { }\n}\n"));
                EXPECT_GT(partitur.size(), 400000u);
            } else {
                EXPECT_EQ(ohne_startwertzeile(e.meldungen), "lilypond gestartet\n");
                EXPECT_EQ(partitur, tonleiter_partitur());
            }
        }
    }
}

// A standard output that cannot be written for another reason: a message, status 1, and the
// work is still done.
TEST_F(Dateifehler, VolleStandardausgabe)
{
    alte_dateien_anlegen();
    datei_schreiben(datei("graphendatei.txt"), vorlage("tonleiter.txt"));
    aufruf wie;
    wie.ausgabedatei = "/dev/full";
    wie.argumente = {"--startwert", "3"};
    const ergebnis e = komponist(wie);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(
        e.meldungen,
        "lilypond gestartet\nkanonsatz: Die Standardausgabe kann nicht geschrieben werden (Datentraeger voll).\n");
    EXPECT_EQ(datei_lesen(datei("kanon.ly")), tonleiter_partitur());

    wie.argumente = {"--help"};
    const ergebnis hilfe = komponist(wie);
    EXPECT_EQ(hilfe.status, 1);
    EXPECT_EQ(hilfe.meldungen, "kanonsatz: Die Standardausgabe kann nicht geschrieben werden (Datentraeger voll).\n");
}

// lilypond starts with the default actions of SIGPIPE and SIGXFSZ, which the composer itself
// ignores: neither is in the set of ignored signals of the lilypond process, with options or
// without (through the command interpreter).
TEST_F(Dateifehler, LilypondOhneIgnorierteSignale)
{
    lilypond_vortaeuschen(
        "while read -r zeile; do case $zeile in SigIgn*) echo \"$zeile\";; esac; done < /proc/$$/status > '" +
        m_ordner.datei("signale") + "'");
    datei_schreiben(datei("graphendatei.txt"), vorlage("tonleiter.txt"));
    for (const bool mit_optionen : {true, false}) {
        SCOPED_TRACE(mit_optionen);
        fs::remove(m_ordner.datei("signale"));
        aufruf wie;
        if (mit_optionen)
            wie.argumente = {"--startwert", "3"};
        ASSERT_EQ(komponist(wie).status, 0);
        const std::string zeile = datei_lesen(m_ordner.datei("signale"));
        ASSERT_EQ(zeile.compare(0, 7, "SigIgn:"), 0) << zeile;
        const unsigned long long ignoriert = std::stoull(zeile.substr(7), nullptr, 16);
        EXPECT_EQ(ignoriert & (1ULL << (SIGPIPE - 1)), 0u) << zeile;
        EXPECT_EQ(ignoriert & (1ULL << (SIGXFSZ - 1)), 0u) << zeile;
    }
}

// The fair walk of a long melody on a graph of two nodes that follow each other needs far more
// memory than the limit allows: a German message and status 1, never an abort, whether new or
// GMP runs out first. The limit cannot bind a build with AddressSanitizer, which reserves more.
TEST_F(Dateifehler, ArbeitsspeicherReichtNicht)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer braucht mehr Adressraum als die Grenze erlaubt";
#endif
    datei_schreiben(datei("graphendatei.txt"), "1\n0 0\n2\n0 1 2 0 1\n1 -1 2 0 1\n");
    for (const long mib : {48L, 96L, 192L}) {
        SCOPED_TRACE(mib);
        aufruf wie;
        wie.groesster_speicher = mib << 20;
        wie.argumente = {"--gleichverteilt", "--laenge", "100000", "--startwert", "1"};
        const ergebnis e = komponist(wie);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.ausgabe, "Zufaellige Folge wird konstruiert\n");
        EXPECT_EQ(e.meldungen, "kanonsatz: Arbeitsspeicher reicht nicht.\n");
        EXPECT_FALSE(existiert(datei("kanon.ly")));
    }
}

// When lilypond is missing or fails, the PDF and MIDI files of the score's name that are older
// than the new score are removed, so that no engraving of an earlier score passes for this one;
// what lilypond made of the new score, other names, and links stay.
TEST_F(Dateifehler, AlterNotensatzWirdEntfernt)
{
    const auto alt = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char* name;
        const char* rumpf; // nullptr: no lilypond on the search path
        std::vector<std::string> argumente;
        const char* partitur;
        bool macht_midi; // lilypond writes a new MIDI file before it fails
    } faelle[] = {
        {"fehlt, ohne Optionen", nullptr, {}, "kanon", false},
        {"fehlt, mit Optionen", nullptr, {"--startwert", "1", "--ausgabe", "k.ly"}, "k", false},
        {"scheitert nach der MIDI-Datei", "echo neu > k.midi; exit 1", {"--ausgabe", "k.ly"}, "k", true},
        {"scheitert, Partitur ohne .ly", "exit 1", {"--ausgabe", "k.txt"}, "k", false},
        {"gelingt", "exit 0", {"--ausgabe", "k.ly"}, "k", false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        fs::remove_all(m_arbeit);
        fs::create_directory(m_arbeit);
        datei_schreiben(datei("graphendatei.txt"), vorlage("tonleiter.txt"));
        if (fall.rumpf == nullptr)
            fs::remove(m_suchpfad + "/lilypond");
        else
            lilypond_vortaeuschen(fall.rumpf);
        const std::string stamm = fall.partitur;
        for (const std::string& name : {stamm + ".pdf", stamm + ".midi", stamm + ".mid", std::string("anders.pdf")}) {
            datei_schreiben(datei(name), "alt\n");
            fs::last_write_time(datei(name), alt);
        }
        fs::create_symlink("anders.pdf", datei(stamm == "k" ? "kanon.pdf" : "k.pdf"));
        aufruf wie;
        wie.argumente = fall.argumente;
        const ergebnis e = komponist(wie);
        EXPECT_EQ(e.status, 0);
        const bool gescheitert = std::string(fall.name) != "gelingt";
        EXPECT_EQ(endet_mit(e.meldungen, " Es wurden keine PDF- und MIDI-Datei erzeugt.\n"), gescheitert)
            << e.meldungen;
        EXPECT_EQ(datei_lesen(datei(stamm + ".pdf")), gescheitert ? "<fehlt>" : "alt\n");
        EXPECT_EQ(datei_lesen(datei(stamm + ".midi")), !gescheitert ? "alt\n" : fall.macht_midi ? "neu\n" : "<fehlt>");
        EXPECT_EQ(datei_lesen(datei(stamm + ".mid")), gescheitert ? "<fehlt>" : "alt\n");
        EXPECT_EQ(datei_lesen(datei("anders.pdf")), "alt\n");
        EXPECT_TRUE(fs::is_symlink(datei(stamm == "k" ? "kanon.pdf" : "k.pdf")));
    }
}

} // namespace
