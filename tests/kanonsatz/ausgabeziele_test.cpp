// Tests of the composer's outputs as a subprocess: outputs that would overwrite the graph file or
// one another, names that lilypond would overwrite, targets that cannot be written, devices and
// FIFOs, the seed line that repeats a run, and melodies too far outside MIDI's range.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "startwertzeile.h"
#include "testhilfe.h"

using namespace kanonsatz;

namespace {

namespace fs = std::filesystem;

const std::string alte_partitur = "alte Partitur\n";

// A working folder with the graph of the scale, an old score, and a lilypond that notes that
// it was started.
class Ausgabeziele : public testing::Test
{
protected:
    Ausgabeziele() : m_arbeit(m_ordner.datei("arbeit")), m_suchpfad(m_ordner.datei("bin"))
    {
        fs::create_directory(m_arbeit);
        fs::create_directory(m_suchpfad);
        datei_schreiben(m_suchpfad + "/lilypond", "#!/bin/sh\necho gestartet > '" + gestartet() + "'\n");
        fs::permissions(m_suchpfad + "/lilypond", fs::perms::owner_all);
        datei_schreiben(datei("graphendatei.txt"), vorlage("graph_ungeordnet.txt"));
        datei_schreiben(datei("kanon.ly"), alte_partitur);
    }

    std::string datei(const std::string& name) const { return m_arbeit + "/" + name; }
    std::string gestartet() const { return m_ordner.datei("lilypond_gestartet"); }

    ergebnis ausfuehren(const std::vector<std::string>& argumente) const
    {
        return starten(satzaufruf(m_arbeit, argumente, m_suchpfad));
    }

    std::set<std::string> namen() const
    {
        std::set<std::string> alle;
        for (const auto& eintrag : bestand())
            alle.insert(eintrag.first);
        return alle;
    }

    // Every entry of the working folder with its content (a link: where it leads, a FIFO: "<fifo>").
    std::map<std::string, std::string> bestand() const
    {
        std::map<std::string, std::string> dateien;
        for (const auto& eintrag : fs::directory_iterator(m_arbeit)) {
            const fs::path pfad = eintrag.path();
            const fs::file_status art = fs::symlink_status(pfad);
            dateien[pfad.filename().string()] = fs::is_symlink(art)        ? "-> " + fs::read_symlink(pfad).string()
                                                : fs::is_fifo(art)         ? "<fifo>"
                                                : fs::is_regular_file(art) ? datei_lesen(pfad.string())
                                                                           : "<anderes>";
        }
        return dateien;
    }

    temp_ordner m_ordner;
    std::string m_arbeit;
    std::string m_suchpfad;
};

// Each guard: one German line, status 2, nothing on standard output, every file as it was and
// lilypond not started; the graph is not even walked.
TEST_F(Ausgabeziele, UeberschneidendeAusgabenWerdenAbgelehnt)
{
    fs::create_hard_link(datei("graphendatei.txt"), datei("hart.ly"));
    fs::create_symlink("graphendatei.txt", datei("verweis.xml"));
    datei_schreiben(datei("k.pdf"), vorlage("graph_ungeordnet.txt"));
    datei_schreiben(datei("kanon.pdf"), "alte PDF-Datei\n");
    fs::create_symlink("kanon.pdf", datei("pdf.xml"));
    fs::create_symlink(datei("kanon.ly"), datei("partitur.xml"));
    fs::create_directory(datei("unter"));
    const std::string hier = fs::canonical(m_arbeit).string();
    const std::string partitur_endung = "(erwartet: ein Dateiname, der nicht auf .pdf, .midi oder .mid endet; so "
                                        "heissen die PDF- und MIDI-Datei, die lilypond neben die Partitur schreibt).";
    const std::string musicxml_endung = "(erwartet: ein Dateiname, der nicht auf .ly, .pdf, .midi oder .mid endet; "
                                        "so heissen die Partitur und die PDF- und MIDI-Datei von lilypond).";
    const struct {
        std::vector<std::string> argumente;
        std::string meldung; // without "kanonsatz: "
        bool mit_aufruf;     // followed by the usage line
    } faelle[] = {
        {{"--ausgabe", "hart.ly"},
         "Die Notensatzdatei \"hart.ly\" ist dieselbe Datei wie die Graphendatei \"graphendatei.txt\".",
         false},
        {{"--graph", "hart.ly", "--ausgabe", "graphendatei.txt"},
         "Die Notensatzdatei \"graphendatei.txt\" ist dieselbe Datei wie die Graphendatei \"hart.ly\".",
         false},
        {{"--musicxml", "verweis.xml"},
         "Die MusicXML-Datei \"verweis.xml\" ist dieselbe Datei wie die Graphendatei \"graphendatei.txt\".",
         false},
        {{"--ausgabe", hier + "/k.txt", "--musicxml", "./k.txt"},
         "Die MusicXML-Datei \"./k.txt\" ist dieselbe Datei wie die Notensatzdatei \"" + hier + "/k.txt\".",
         false},
        {{"--ausgabe", "./unter/../k.txt", "--musicxml", "k.txt", "--ohne-lilypond"},
         "Die MusicXML-Datei \"k.txt\" ist dieselbe Datei wie die Notensatzdatei \"./unter/../k.txt\".",
         false},
        {{"--ausgabe", hier + "/kanon.ly", "--musicxml", "partitur.xml"},
         "Die MusicXML-Datei \"partitur.xml\" ist dieselbe Datei wie die Notensatzdatei \"" + hier + "/kanon.ly\".",
         false},
        {{"--graph", "k.pdf", "--ausgabe", "k.ly"},
         "Die PDF-Datei von lilypond \"k.pdf\" ist dieselbe Datei wie die Graphendatei \"k.pdf\".",
         false},
        {{"--graph", "k.pdf", "--ausgabe", "k.txt"},
         "Die PDF-Datei von lilypond \"k.pdf\" ist dieselbe Datei wie die Graphendatei \"k.pdf\".",
         false},
        {{"--musicxml", "pdf.xml"},
         "Die PDF-Datei von lilypond \"kanon.pdf\" ist dieselbe Datei wie die MusicXML-Datei \"pdf.xml\".",
         false},
        {{"--ausgabe", "kanon.pdf"}, "Ungueltiger Wert \"kanon.pdf\" fuer --ausgabe " + partitur_endung, true},
        {{"--ausgabe", "unter/k.midi"}, "Ungueltiger Wert \"unter/k.midi\" fuer --ausgabe " + partitur_endung, true},
        {{"--ausgabe", "k.mid"}, "Ungueltiger Wert \"k.mid\" fuer --ausgabe " + partitur_endung, true},
        {{"--musicxml", "kanon.pdf"}, "Ungueltiger Wert \"kanon.pdf\" fuer --musicxml " + musicxml_endung, true},
        {{"--musicxml", "k.midi"}, "Ungueltiger Wert \"k.midi\" fuer --musicxml " + musicxml_endung, true},
        {{"--musicxml", "k.mid"}, "Ungueltiger Wert \"k.mid\" fuer --musicxml " + musicxml_endung, true},
        {{"--musicxml", "k.ly"}, "Ungueltiger Wert \"k.ly\" fuer --musicxml " + musicxml_endung, true},
    };
    const std::map<std::string, std::string> vorher = bestand();
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const ergebnis lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, "");
        const std::string zeile = "kanonsatz: " + fall.meldung + "\n";
        if (fall.mit_aufruf)
            EXPECT_EQ(lauf.meldungen.compare(0, zeile.size() + 8, zeile + "Aufruf: "), 0) << lauf.meldungen;
        else
            EXPECT_EQ(lauf.meldungen, zeile);
        EXPECT_EQ(bestand(), vorher);
        EXPECT_FALSE(existiert(gestartet()));
    }
}

// A target that cannot be written is found before anything is written: the score stays as it
// was even when only the MusicXML file fails.
TEST_F(Ausgabeziele, NichtSchreibbaresZielLaesstAllesWieEsWar)
{
    fs::create_directory(datei("ordner.ly"));
    fs::create_directory(datei("ordner.xml"));
    // 250 characters the folder takes as a name, but not with the temporary file's 7 more
    const std::string lang = std::string(246, 'x') + ".xml";
    const struct {
        std::vector<std::string> argumente;
        std::string meldung;
    } faelle[] = {
        {{"--musicxml", "fehlt/x.xml"},
         "Die MusicXML-Datei \"fehlt/x.xml\" kann nicht geschrieben werden (Ordner fehlt)."},
        {{"--ausgabe", "fehlt/k.ly", "--ohne-lilypond"},
         "Die Notensatzdatei \"fehlt/k.ly\" kann nicht geschrieben werden (Ordner fehlt)."},
        {{"--ausgabe", "ordner.ly"},
         "Die Notensatzdatei \"ordner.ly\" kann nicht geschrieben werden (ist ein Ordner)."},
        {{"--ausgabe", "kanon.ly/x.ly"},
         "Die Notensatzdatei \"kanon.ly/x.ly\" kann nicht geschrieben werden (Ordner fehlt)."},
        {{"--musicxml", "ordner.xml"},
         "Die MusicXML-Datei \"ordner.xml\" kann nicht geschrieben werden (ist ein Ordner)."},
        {{"--musicxml", lang}, "Die MusicXML-Datei \"" + lang + "\" kann nicht geschrieben werden (Name zu lang)."},
    };
    const std::map<std::string, std::string> vorher = bestand();
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::PrintToString(fall.argumente));
        const ergebnis lauf = ausfuehren(fall.argumente);
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, "");
        EXPECT_EQ(lauf.meldungen, fall.meldung + "\n");
        EXPECT_EQ(bestand(), vorher);
        EXPECT_FALSE(existiert(gestartet()));
    }
}

// Reads a FIFO in a thread of its own until its writer closes it. A FIFO that no writer ever
// opened is opened once for writing, so that the reader does not wait for ever.
class fifo_leser
{
public:
    explicit fifo_leser(const std::string& pfad) : m_pfad(pfad)
    {
        if (mkfifo(pfad.c_str(), 0600) != 0)
            throw std::runtime_error("kein FIFO: " + pfad);
        m_leser = std::thread([this] {
            const int fd = open(m_pfad.c_str(), O_RDONLY);
            m_geoeffnet = true;
            char puffer[4096];
            for (ssize_t n; fd >= 0 && (n = read(fd, puffer, sizeof puffer)) > 0;)
                m_inhalt.append(puffer, static_cast<std::size_t>(n));
            if (fd >= 0)
                close(fd);
        });
    }
    ~fifo_leser()
    {
        if (m_leser.joinable())
            inhalt();
    }
    fifo_leser(const fifo_leser&) = delete;
    fifo_leser& operator=(const fifo_leser&) = delete;

    // What came through the FIFO. REQUIRES: its writer is done.
    const std::string& inhalt()
    {
        if (!m_geoeffnet) {
            const int fd = open(m_pfad.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
        }
        m_leser.join();
        return m_inhalt;
    }

private:
    std::string m_pfad;
    std::string m_inhalt;
    std::atomic<bool> m_geoeffnet{false};
    std::thread m_leser;
};

// A FIFO or device at a target is written into and stays what it is; lilypond does not start
// for a score that is no regular file. The content is that of a regular file of the same seed.
TEST_F(Ausgabeziele, FifoUndGeraetWerdenBeschrieben)
{
    ASSERT_EQ(ausfuehren({"--startwert", "4", "--musicxml", "k.xml"}).status, 0);
    const std::string partitur = datei_lesen(datei("kanon.ly"));
    const std::string musicxml = datei_lesen(datei("k.xml"));
    fs::remove(gestartet());
    fs::remove(datei("k.xml"));
    {
        fifo_leser fifo(datei("fifo.ly"));
        const ergebnis lauf = ausfuehren({"--startwert", "4", "--ausgabe", "fifo.ly"});
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.ausgabe, "Zufaellige Folge wird konstruiert\nNotensatzdatei \"fifo.ly\" wird erstellt\n");
        EXPECT_EQ(lauf.meldungen,
                  "Die Notensatzdatei \"fifo.ly\" ist keine gewoehnliche Datei; lilypond wird nicht gestartet.\n");
        EXPECT_EQ(fifo.inhalt(), partitur);
        EXPECT_TRUE(fs::is_fifo(datei("fifo.ly")));
        EXPECT_FALSE(existiert(gestartet()));
    }
    {
        fifo_leser fifo(datei("fifo.xml"));
        const ergebnis lauf = ausfuehren({"--startwert", "4", "--musicxml", "fifo.xml"});
        EXPECT_EQ(lauf.status, 0);
        EXPECT_EQ(lauf.meldungen, "");
        EXPECT_EQ(fifo.inhalt(), musicxml);
        EXPECT_TRUE(fs::is_fifo(datei("fifo.xml")));
        EXPECT_TRUE(existiert(gestartet()));
    }
    const ergebnis lauf = ausfuehren({"--startwert", "4", "--ausgabe", "/dev/stdout"});
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(lauf.ausgabe,
              "Zufaellige Folge wird konstruiert\nNotensatzdatei \"/dev/stdout\" wird erstellt\n" + partitur);
    EXPECT_EQ(namen(), (std::set<std::string>{"fifo.ly", "fifo.xml", "graphendatei.txt", "kanon.ly"}));
}

// The seed line names a command that repeats the run byte for byte, every word quoted for the
// shell where it must be; runs within one second get different seeds.
TEST_F(Ausgabeziele, StartwertzeileWiederholtDenLauf)
{
    datei_schreiben(datei("graphendatei.txt"), vorlage("graph_strasse.txt"));
    fs::create_directory(datei("mit blank"));
    const std::vector<std::string> argumente = {
        "--laenge=24", "--titel",        "",         "--titel", "Kanon f\xc3\xbcr 'Tom' & \"Jerry\"\n$x",
        "--ausgabe",   "mit blank/k.ly", "--umfang", "9",       "--ohne-lilypond",
        "--musicxml",  "k,1+2:x=y.xml",  "--"};
    const ergebnis lauf = ausfuehren(argumente);
    ASSERT_EQ(lauf.status, 0) << lauf.meldungen;
    std::uint32_t startwert = 0;
    std::vector<std::string> wiederholung;
    const std::string zeile = lauf.meldungen.substr(0, lauf.meldungen.rfind(')') + 1);
    EXPECT_EQ(ohne_startwertzeile(lauf.meldungen, &startwert, &wiederholung), "");
    const std::string t = std::to_string(startwert);
    EXPECT_EQ(
        zeile,
        "Startwert " + t +
            " (wiederholen mit: kanonsatz --laenge=24 --titel '' --titel 'Kanon f\xc3\xbcr '\\''Tom'\\'' & \"Jerry\"\n"
            "$x' --ausgabe 'mit blank/k.ly' --umfang 9 --ohne-lilypond --musicxml k,1+2:x=y.xml "
            "--startwert " +
            t + ")");
    const std::string partitur = datei_lesen(datei("mit blank/k.ly"));
    const std::string musicxml = datei_lesen(datei("k,1+2:x=y.xml"));
    fs::remove(datei("mit blank/k.ly"));
    fs::remove(datei("k,1+2:x=y.xml"));
    const ergebnis wieder = ausfuehren(wiederholung);
    EXPECT_EQ(wieder.status, 0);
    EXPECT_EQ(wieder.meldungen, "");
    EXPECT_EQ(datei_lesen(datei("mit blank/k.ly")), partitur);
    EXPECT_EQ(datei_lesen(datei("k,1+2:x=y.xml")), musicxml);

    std::set<std::uint32_t> startwerte;
    for (int i = 0; i < 5; ++i) {
        const ergebnis kurz = ausfuehren({"--ohne-lilypond", "--ausgabe", "kurz.ly"});
        std::uint32_t wert = 0;
        EXPECT_EQ(ohne_startwertzeile(kurz.meldungen, &wert), "");
        startwerte.insert(wert);
    }
    EXPECT_EQ(startwerte.size(), 5u);
}

// A melody that climbs an octave with every note would write a score quadratic in its length:
// notes more than two octaves outside MIDI's range (below MIDI -24, above 151) are refused
// before anything is written, naming the nearest such note on each side; up to the limits the
// score is written with a warning. The canon is centred, so its notes are all g or all c.
TEST_F(Ausgabeziele, SteigendeMelodieWirdAbgelehnt)
{
    datei_schreiben(datei("graphendatei.txt"), "1\n0 0\n1\n0 7 1 0\n");
    const std::string unten = "kanonsatz: Stimme 1 reicht mit dem Ton g,,,,,,, (MIDI -29) mehr als zwei Oktaven unter "
                              "den MIDI-Bereich 0 bis 127 (erlaubt: MIDI -24 bis 151); mit --umfang bleibt die Melodie "
                              "enger.\n";
    const std::string oben = "kanonsatz: Stimme 1 reicht mit dem Ton g''''''''' (MIDI 163) mehr als zwei Oktaven ueber "
                             "den MIDI-Bereich 0 bis 127 (erlaubt: MIDI -24 bis 151); mit --umfang bleibt die Melodie "
                             "enger.\n";
    const struct {
        const char* laenge;
        std::string meldungen; // a refusal, or the warning of an accepted score
    } faelle[] = {
        {"15", "Warnung: Stimme 1 reicht bis zu den Toenen c,,,,,, (MIDI -24) und c'''''''' (MIDI 144), ausserhalb "
               "des MIDI-Bereichs 0 bis 127.\n"},
        {"16", unten},
        {"200", unten + oben},
        {"100000", unten + oben},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.laenge);
        datei_schreiben(datei("kanon.ly"), alte_partitur);
        const std::map<std::string, std::string> vorher = bestand();
        const ergebnis lauf = ausfuehren({"--laenge", fall.laenge, "--startwert", "1", "--musicxml", "k.xml"});
        EXPECT_EQ(lauf.meldungen, fall.meldungen);
        if (fall.meldungen.compare(0, 8, "Warnung:") == 0) {
            EXPECT_EQ(lauf.status, 0);
            EXPECT_NE(datei_lesen(datei("kanon.ly")), alte_partitur);
            fs::remove(datei("k.xml"));
            fs::remove(gestartet());
            continue;
        }
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.ausgabe, "Zufaellige Folge wird konstruiert\n");
        EXPECT_EQ(bestand(), vorher);
        EXPECT_FALSE(existiert(gestartet()));
    }
}

} // namespace
