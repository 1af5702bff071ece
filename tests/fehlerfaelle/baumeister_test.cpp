// The builder as a program in ordinary and hostile use: yes/no words, a reader of standard
// output that goes away or a full standard output, devices, FIFOs and folders at its targets,
// one file under two names, --nicht-speichern, the saved graph named, the file-size and memory
// limits, the progress line on a terminal, and a system that refuses every thread.
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prozess.h"

namespace {

namespace fs = std::filesystem;

const std::string kopf = "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\n";
const std::string dritte = "Eingabe 3. Stimme? (j/n)\n";
const std::string quarten = "Sollen Quarten zum Bass dissonant sein? (j/n)\n";
const std::string stufen =
    "Untersuchung der Moeglichkeiten\nSackgassen werden entfernt\nInzidenzlisten erstellen\nUmnummerieren\n";
const std::string alter_graph = "# alter Graph, der bleiben muss\n1\n0 0\n1\n0 1 1 0\n";
const std::string volle_ausgabe =
    "kanongraph: Die Standardausgabe kann nicht geschrieben werden (Datentraeger voll).\n";
// The road of one canon: a second voice two notes later a fifth higher, a third four notes
// later an octave lower, fourths consonant, leaps up to a fourth, dead ends removed.
const std::vector<std::string> strasse = {"--stimme", "2:4", "--stimme", "4:-7"};
// 495,071 tree nodes folded into 48,353 graph nodes: a listing far beyond a pipe's buffer.
const std::vector<std::string> gross = {"--stimme", "6:11", "--knoten", "495071", "--ohne-liste"};

std::string strassengraph()
{
    return datei_lesen(std::string(KANONGRAPH_DATEN) + "/strasse.graph");
}

std::vector<std::string> und(std::vector<std::string> argumente, const std::vector<std::string>& weitere)
{
    argumente.insert(argumente.end(), weitere.begin(), weitere.end());
    return argumente;
}

class Baumeister : public testing::Test
{
protected:
    Baumeister() : m_arbeit(m_ordner.datei("arbeit")) { fs::create_directory(m_arbeit); }

    std::string datei(const std::string& name) const { return m_arbeit + "/" + name; }

    aufruf wie(const std::vector<std::string>& argumente, const std::string& eingabe = "") const
    {
        aufruf a;
        a.programm = KANONGRAPH;
        a.argumente = argumente;
        a.arbeitsordner = m_arbeit;
        a.eingabe = eingabe;
        return a;
    }

    ergebnis bauen(const std::vector<std::string>& argumente, const std::string& eingabe = "") const
    {
        return starten(wie(argumente, eingabe));
    }

    // The names in the working folder, sorted.
    std::vector<std::string> inhalt() const
    {
        std::vector<std::string> namen;
        for (const auto& eintrag : fs::directory_iterator(m_arbeit))
            namen.push_back(eintrag.path().filename().string());
        std::sort(namen.begin(), namen.end());
        return namen;
    }

    temp_ordner m_ordner;
    std::string m_arbeit;
};

using namen = std::vector<std::string>;

// Every yes and no word, and words that are neither, at the question for a third voice: yes
// asks for its distances, no goes on to the fourths, anything else asks again (the next "n"
// then answers it).
TEST_F(Baumeister, JaNeinWoerterAlsGanzeWoerter)
{
    const std::string ja = kopf + dritte + "Rhythmischer Einsatzabstand\n";
    const std::string nein = kopf + dritte + quarten + "Groesster Sprung?\n";
    const std::string nochmal = kopf + dritte + dritte + quarten;
    const struct {
        const char* wort;
        const std::string& ausgabe;
    } faelle[] = {
        {"j", ja},         {"J", ja},         {"ja", ja},         {"Ja", ja},      {"JA", ja},
        {"n", nein},       {"N", nein},       {"nein", nein},     {"Nein", nein},  {"NEIN", nein},
        {"jA", nochmal},   {"nEIN", nochmal}, {"jaja", nochmal},  {"nj", nochmal}, {"y", nochmal},
        {"jein", nochmal}, {"ja.", nochmal},  {"neinn", nochmal}, {"0", nochmal},  {"\xC3\xA4", nochmal},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.wort);
        const ergebnis e = bauen({}, std::string("1 2 ") + fall.wort + " n");
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.ausgabe, fall.ausgabe);
        const bool zahl_erwartet = &fall.ausgabe == &ja;
        EXPECT_EQ(e.meldungen,
                  std::string(zahl_erwartet ? "Eingabe ist keine Zahl\n" : "") + "Eingabe vorzeitig beendet\n");
    }
}

// A whole dialogue answered in words of every case, with unknown words between them: the
// transcript of the road of one canon, each unknown word asking its question once more.
TEST_F(Baumeister, DialogInWortenGanzesProtokoll)
{
    const ergebnis e = bauen({}, "2 4 JA 4 -7 Nein jo nEIN nein 3 egal Ja\nja! Ja\nNEIN\n");
    const std::string graph = strassengraph();
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.meldungen, "");
    EXPECT_EQ(e.ausgabe, kopf + dritte + "Rhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\n" +
                             "Eingabe 4. Stimme? (j/n)\n" + quarten + quarten + quarten + "Groesster Sprung?\n" +
                             "Sollen Sackgassen entfernt werden? (j/n)\nSollen Sackgassen entfernt werden? (j/n)\n" +
                             stufen + graph +
                             "Graph abspeichern? (j/n)\nGraph abspeichern? (j/n)\nNeuer Kanon? (j/n)\n");
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), graph);
}

// The reader of standard output goes away after 100 bytes, as `| head` does: the graph file is
// still written completely, and the exit status is that of the work.
TEST_F(Baumeister, LeserDerAusgabeGehtFrueh)
{
    const ergebnis ganz = bauen(und(gross, {"--datei", "ganz.txt"}));
    ASSERT_EQ(ganz.status, 0) << ganz.meldungen;
    const std::string vollstaendig = datei_lesen(datei("ganz.txt"));
    ASSERT_NE(vollstaendig.find("\n48352 "), std::string::npos);
    const struct {
        const char* name;
        std::vector<std::string> argumente;
        std::string eingabe;
        std::string meldungen;
    } faelle[] = {
        {"Kommandozeile",
         {"--stimme", "6:11", "--knoten", "495071"},
         "",
         "Graph gespeichert in graphendatei.txt (48353 Knoten)\n"},
        {"Dialog", {"--knoten", "495071"}, "6 11 n n 3 j j n", ""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        aufruf a = wie(fall.argumente, fall.eingabe);
        a.ausgabe_zeilen = 5;
        const ergebnis e = starten(a);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.meldungen, fall.meldungen);
        EXPECT_EQ(std::count(e.ausgabe.begin(), e.ausgabe.end(), '\n'), 5);
        EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), vollstaendig);
        fs::remove(datei("graphendatei.txt"));
    }
}

// Standard output on a full device: whatever was built is saved, then one German line and
// status 1, with the dialogue and the help text too.
TEST_F(Baumeister, VolleStandardausgabe)
{
    const struct {
        const char* name;
        std::vector<std::string> argumente;
        std::string eingabe;
        std::string meldungen;
        bool gespeichert;
    } faelle[] = {
        {"Auflistung", strasse, "", "Graph gespeichert in graphendatei.txt (107 Knoten)\n" + volle_ausgabe, true},
        {"Zaehltabelle",
         {"--stimme", "3:4", "--ohne-liste", "--zaehlen", "16", "--nicht-speichern"},
         "",
         volle_ausgabe,
         false},
        {"Dialog", {}, "2 4 j 4 -7 n n 3 j j n", volle_ausgabe, true},
        {"Hilfe", {"--help"}, "", volle_ausgabe, false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        aufruf a = wie(fall.argumente, fall.eingabe);
        a.ausgabedatei = "/dev/full";
        const ergebnis e = starten(a);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.meldungen, fall.meldungen);
        EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), fall.gespeichert ? strassengraph() : "<fehlt>");
        fs::remove(datei("graphendatei.txt"));
    }
}

// FIFOs at both targets are written into and stay FIFOs; nothing is made beside them.
TEST_F(Baumeister, FifoAlsZielBleibtFifo)
{
    for (const char* name : {"graph.fifo", "bild.fifo"})
        ASSERT_EQ(mkfifo(datei(name).c_str(), 0644), 0);
    // Readers are there before the builder starts, so that its opens do not wait; both texts
    // fit into a FIFO's buffer.
    const int graph = open(datei("graph.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int bild = open(datei("bild.fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(graph, 0);
    ASSERT_GE(bild, 0);
    const ergebnis e = bauen(und(strasse, {"--ohne-liste", "--datei", "graph.fifo", "--bild", "bild.fifo"}));
    auto lesen = [](int fd) {
        std::string text;
        char puffer[4096];
        for (ssize_t n; (n = read(fd, puffer, sizeof puffer)) > 0;)
            text.append(puffer, static_cast<std::size_t>(n));
        close(fd);
        return text;
    };
    const std::string graphtext = lesen(graph);
    const std::string bildtext = lesen(bild);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.ausgabe, stufen);
    EXPECT_EQ(e.meldungen, "Graph gespeichert in graph.fifo (107 Knoten)\n");
    EXPECT_EQ(graphtext, strassengraph());
    EXPECT_EQ(bildtext.rfind("digraph kanongraph {\n", 0), 0u) << bildtext;
    EXPECT_EQ(bildtext.substr(bildtext.size() - 2), "}\n");
    for (const char* name : {"graph.fifo", "bild.fifo"}) {
        struct stat angaben;
        ASSERT_EQ(stat(datei(name).c_str(), &angaben), 0);
        EXPECT_TRUE(S_ISFIFO(angaben.st_mode)) << name;
    }
    EXPECT_EQ(inhalt(), (namen{"bild.fifo", "graph.fifo"}));
}

// On the command line every target is checked before anything is built: a folder or a missing
// folder at it ends the run with its reason and status 1, with nothing built or written.
TEST_F(Baumeister, ZieleWerdenVorDemBauenGeprueft)
{
    fs::create_directory(datei("ordner"));
    datei_schreiben(datei("ordner/darin.txt"), alter_graph);
    const struct {
        std::vector<std::string> argumente;
        const char* meldung;
    } faelle[] = {
        {{"--datei", "ordner"}, "Fehler: Graphendatei \"ordner\" kann nicht geschrieben werden (ist ein Ordner)\n"},
        {{"--bild", "ordner"}, "Fehler: Bilddatei \"ordner\" kann nicht geschrieben werden (ist ein Ordner)\n"},
        {{"--datei", "fehlt/g.txt"},
         "Fehler: Graphendatei \"fehlt/g.txt\" kann nicht geschrieben werden (Ordner fehlt)\n"},
        {{"--bild", "fehlt/b.dot"}, "Fehler: Bilddatei \"fehlt/b.dot\" kann nicht geschrieben werden (Ordner fehlt)\n"},
        {{"--nicht-speichern", "--bild", "ordner/"},
         "Fehler: Bilddatei \"ordner/\" kann nicht geschrieben werden (ist ein Ordner)\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        const ergebnis e = bauen(und(strasse, fall.argumente));
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.ausgabe, "");
        EXPECT_EQ(e.meldungen, fall.meldung);
        EXPECT_EQ(inhalt(), namen{"ordner"});
        EXPECT_EQ(datei_lesen(datei("ordner/darin.txt")), alter_graph);
    }
}

// --bild and --datei naming one file, by its name, another spelling or a link: refused before
// anything is built, status 2, the file as it was.
TEST_F(Baumeister, BildUndGraphDieselbeDatei)
{
    const struct {
        const char* bild;
        bool da; // g.txt exists before the run
    } faelle[] = {{"./g.txt", false}, {"./g.txt", true}, {"../arbeit/g.txt", true}, {"verweis.txt", true}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.bild);
        fs::remove(datei("g.txt"));
        fs::remove(datei("verweis.txt"));
        if (fall.da)
            datei_schreiben(datei("g.txt"), alter_graph);
        fs::create_symlink("g.txt", datei("verweis.txt"));
        const ergebnis e = bauen(und(strasse, {"--datei", "g.txt", "--bild", fall.bild}));
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.ausgabe, "");
        EXPECT_EQ(e.meldungen.substr(0, e.meldungen.find('\n') + 1),
                  std::string("kanongraph: --bild \"") + fall.bild +
                      "\" und --datei \"g.txt\" nennen dieselbe Datei.\n");
        EXPECT_EQ(datei_lesen(datei("g.txt")), fall.da ? alter_graph : "<fehlt>");
        EXPECT_EQ(inhalt().size(), fall.da ? 2u : 1u);
    }
}

// A save that fails in the dialogue names its reason; the dialogue goes on and ends with
// status 1. The same for the picture, while the graph file is saved.
TEST_F(Baumeister, MisslungenesSpeichernImDialogMitGrundUndStatus)
{
    const struct {
        std::vector<std::string> argumente;
        const char* meldung;
        bool graph_da;
    } faelle[] = {
        {{"--datei", "kanons/strasse.txt"},
         "Fehler: Graphendatei \"kanons/strasse.txt\" konnte nicht geschrieben werden (Ordner fehlt)\n",
         false},
        {{"--bild", "bilder/strasse.dot"},
         "Fehler: Bilddatei \"bilder/strasse.dot\" konnte nicht geschrieben werden (Ordner fehlt)\n",
         true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        const ergebnis e = bauen(fall.argumente, "2 4 j 4 -7 n n 3 j j n");
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.meldungen, fall.meldung);
        const std::string schluss = strassengraph() + "Graph abspeichern? (j/n)\nNeuer Kanon? (j/n)\n";
        ASSERT_GE(e.ausgabe.size(), schluss.size());
        EXPECT_EQ(e.ausgabe.substr(e.ausgabe.size() - schluss.size()), schluss);
        EXPECT_EQ(inhalt(), fall.graph_da ? namen{"graphendatei.txt"} : namen{});
        fs::remove(datei("graphendatei.txt"));
    }
}

// --nicht-speichern builds, lists, counts and draws without touching the graph file.
TEST_F(Baumeister, NichtSpeichernLaesstDieGraphendateiStehen)
{
    datei_schreiben(datei("graphendatei.txt"), alter_graph);
    const ergebnis gezaehlt = bauen({"--stimme", "3:4", "--ohne-liste", "--zaehlen", "16", "--nicht-speichern"});
    EXPECT_EQ(gezaehlt.status, 0);
    EXPECT_EQ(gezaehlt.meldungen, "");
    EXPECT_EQ(gezaehlt.ausgabe.substr(0, stufen.size()), stufen);
    EXPECT_NE(gezaehlt.ausgabe.find("\n16\t28632933777\n#Wachstumsrate 4.705511\n"), std::string::npos)
        << gezaehlt.ausgabe;

    const ergebnis gezeichnet = bauen(und(strasse, {"--nicht-speichern", "--bild", "graphendatei.txt"}));
    EXPECT_EQ(gezeichnet.status, 0) << gezeichnet.meldungen;
    EXPECT_EQ(gezeichnet.meldungen, "");
    EXPECT_EQ(gezeichnet.ausgabe, stufen + strassengraph()) << "the listing stays";
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")).rfind("digraph kanongraph {\n", 0), 0u)
        << "the picture may take the graph file's name, since that is not written";

    datei_schreiben(datei("graphendatei.txt"), alter_graph);
    const ergebnis gelistet = bauen(und(strasse, {"--nicht-speichern", "--datei", "ordner/fehlt.txt"}));
    EXPECT_EQ(gelistet.status, 0) << "the graph file's target is not even checked";
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), alter_graph);
    EXPECT_EQ(inhalt(), namen{"graphendatei.txt"});
}

// The file the command line saved is named on standard error with the number of its nodes,
// an empty graph as what it means.
TEST_F(Baumeister, GespeicherterGraphWirdGenannt)
{
    const struct {
        std::vector<std::string> argumente;
        const char* meldung;
    } faelle[] = {
        {und(strasse, {"--ohne-liste"}), "Graph gespeichert in graphendatei.txt (107 Knoten)\n"},
        {{"--stimme", "2:4", "--stimme", "3:5", "--sprung", "2", "--datei", "weg da.txt"},
         "Graph gespeichert in weg da.txt (0 Knoten: das Einsatzschema ergibt keinen Kanon)\n"},
        {{"--stimme", "0:3", "--stimme", "1:-7", "--quarte-dissonant", "--datei", "./leer.txt"},
         "Graph gespeichert in ./leer.txt (0 Knoten: das Einsatzschema ergibt keinen Kanon)\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.meldung);
        const ergebnis e = bauen(fall.argumente);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.meldungen, fall.meldung);
    }
}

// The list pool runs out while the predecessor lists are built (a one-note window with every
// step and 240 edges, in a pool of 30 list elements): said on standard error with the hint.
TEST_F(Baumeister, ListenpoolErschoepft)
{
    const ergebnis e = bauen({"--stimme", "0:2", "--sprung", "7", "--mit-sackgassen", "--knoten", "15"});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.ausgabe, "Untersuchung der Moeglichkeiten\nInzidenzlisten erstellen\nArbeitsspeicher reicht nicht!\n");
    EXPECT_EQ(e.meldungen, "Zu wenig Speicherplatz fuer neues Listenelement\n"
                           "Hinweis: mit \"kanongraph --knoten 150\" steht mehr Speicher zur Verfuegung.\n");
    EXPECT_EQ(inhalt(), namen{});
}

// Under a file-size limit with SIGXFSZ at its default action, the builder itself turns the
// limit into a message: status 1, the old file whole, no temporary file left.
TEST_F(Baumeister, DateigroessengrenzeMitSignal)
{
    const std::string grenze = "Fehler: Graphendatei \"graphendatei.txt\" konnte nicht geschrieben werden "
                               "(Dateigroessengrenze erreicht)\n";
    const struct {
        const char* name;
        std::vector<std::string> argumente;
        std::string eingabe;
    } faelle[] = {
        {"Kommandozeile", und(strasse, {"--ohne-liste"}), ""},
        {"Dialog", {"--ohne-liste"}, "2 4 j 4 -7 n n 3 j j n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        datei_schreiben(datei("graphendatei.txt"), alter_graph);
        aufruf a = wie(fall.argumente, fall.eingabe);
        a.groesste_datei = 1000;
        a.dateigrenze_als_signal = true;
        const ergebnis e = starten(a);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.meldungen, grenze);
        EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), alter_graph);
        EXPECT_EQ(inhalt(), namen{"graphendatei.txt"});
    }
}

// Under a limit on its address space the builder ends in words at every limit: too little for
// the pools before anything starts, too little for folding after the search, or for counting
// (std::bad_alloc) after the search or, as it counts beside the later stages, after those, or
// enough. The limit is halved between these until a run fails after the search, so that the
// test holds on any build's size of program and libraries.
TEST_F(Baumeister, SpeichergrenzeBeimFaltenUndZaehlen)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#else
    const std::vector<std::string> argumente = und(gross, {"--zaehlen", "300", "--nicht-speichern"});
    const std::string nach_der_suche = "Untersuchung der Moeglichkeiten\n";
    const std::string nach_den_stufen =
        nach_der_suche + "Sackgassen werden entfernt\nInzidenzlisten erstellen\nUmnummerieren\n";
    long wenig = 8L << 20;
    long genug = 2L << 30;
    bool nach_der_suche_gescheitert = false;
    while (!nach_der_suche_gescheitert && genug - wenig > (1L << 20)) {
        const long mitte = wenig + (genug - wenig) / 2;
        SCOPED_TRACE("Grenze " + std::to_string(mitte >> 20) + " MiB");
        aufruf a = wie(argumente);
        a.groesster_speicher = mitte;
        const ergebnis e = starten(a);
        if (e.status == 0) {
            EXPECT_NE(e.ausgabe.find("#Wachstumsrate 4.694665\n"), std::string::npos);
            genug = mitte;
            continue;
        }
        ASSERT_EQ(e.status, 1) << e.ausgabe << e.meldungen;
        ASSERT_EQ(e.meldungen, "Arbeitsspeicher reicht nicht!\n");
        ASSERT_TRUE(e.ausgabe.empty() || e.ausgabe == nach_der_suche || e.ausgabe == nach_den_stufen) << e.ausgabe;
        nach_der_suche_gescheitert = !e.ausgabe.empty();
        wenig = mitte;
    }
    EXPECT_TRUE(nach_der_suche_gescheitert)
        << "no limit between " << (wenig >> 20) << " and " << (genug >> 20) << " MiB failed after the search";
#endif
}

// Counting 1000 lengths of 48,353 nodes takes some seconds: on a terminal standard error shows
// one line rewritten in place, and erases it, both when the counting runs at once (one thread)
// and when the stages after it wait for it (two); into a file nothing but what a run always says.
TEST_F(Baumeister, FortschrittNurAufDemTerminal)
{
    const std::vector<std::string> argumente = und(gross, {"--zaehlen", "1000", "--nicht-speichern"});
    aufruf in_datei = wie(und(argumente, {"--threads", "1"}));
    in_datei.fehlerdatei = m_ordner.datei("meldungen.txt");
    std::vector<std::unique_ptr<kindprozess>> am_terminal;
    for (const char* faeden : {"1", "2"}) {
        aufruf a = wie(und(argumente, {"--threads", faeden}));
        a.fehler_am_terminal = true;
        am_terminal.push_back(std::make_unique<kindprozess>(a));
    }
    kindprozess datei(in_datei);
    const ergebnis ohne = datei.abwarten();
    EXPECT_EQ(ohne.status, 0);
    EXPECT_EQ(ohne.meldungen, "");
    for (std::size_t i = 0; i < am_terminal.size(); ++i) {
        SCOPED_TRACE(std::to_string(i + 1) + " Threads");
        const ergebnis mit = am_terminal[i]->abwarten();
        EXPECT_EQ(mit.status, 0);
        EXPECT_EQ(mit.ausgabe, ohne.ausgabe) << "standard output never holds the progress line";
        const std::string zeile = "\r\033[KZaehlen: ";
        const std::size_t erste = mit.meldungen.find(zeile);
        ASSERT_NE(erste, std::string::npos) << mit.meldungen;
        const std::size_t ende = mit.meldungen.find(" von 1000 Noten", erste);
        ASSERT_NE(ende, std::string::npos) << mit.meldungen;
        const std::string erledigt = mit.meldungen.substr(erste + zeile.size(), ende - erste - zeile.size());
        EXPECT_FALSE(erledigt.empty());
        EXPECT_EQ(erledigt.find_first_not_of("0123456789"), std::string::npos) << erledigt;
        EXPECT_EQ(mit.meldungen.substr(mit.meldungen.size() - 4), "\r\033[K") << "the line is erased at the end";
    }
}

// When the system refuses every thread, every stage and the counting beside them run on the
// calling thread: the same listing, counts and graph file as with one thread.
TEST_F(Baumeister, OhneThreadsWieMitEinem)
{
    const std::vector<std::string> argumente = {"--stimme", "6:11", "--knoten", "495071", "--zaehlen", "300"};
    const ergebnis einer = bauen(und(argumente, {"--threads", "1"}));
    ASSERT_EQ(einer.status, 0) << einer.meldungen;
    const std::string graph = datei_lesen(datei("graphendatei.txt"));
    fs::remove(datei("graphendatei.txt"));
    aufruf verweigert = wie(und(argumente, {"--threads", "8"}));
    verweigert.umgebung.push_back({"LD_PRELOAD", OHNE_FAEDEN});
#if defined(__SANITIZE_ADDRESS__)
    // The library comes before the sanitizer's runtime, which is then told not to mind.
    const char* vorher = std::getenv("ASAN_OPTIONS");
    verweigert.umgebung.push_back({"ASAN_OPTIONS", std::string(vorher ? vorher : "") + ":verify_asan_link_order=0"});
#endif
    const ergebnis ohne = starten(verweigert);
    EXPECT_EQ(ohne.status, 0) << ohne.meldungen;
    EXPECT_EQ(ohne.meldungen, einer.meldungen);
    EXPECT_EQ(ohne.ausgabe, einer.ausgabe);
    EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), graph);
}

} // namespace
