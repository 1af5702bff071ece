// Tests of the target checks: reasons in German, folders and devices, and one file under two
// names found by its identity rather than its name.
#include "dateiziel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <csignal>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "datei_ersetzen.h"
#include "dateipuffer.h"
#include "ordner.h"

namespace {

TEST(Fehlergrund, NenntDieHaeufigenGruendeAufDeutsch)
{
    static const struct {
        int fehlernummer;
        const char* grund;
    } faelle[] = {
        {ENOENT, "Ordner fehlt"},
        {ENOTDIR, "Ordner fehlt"},
        {EACCES, "keine Schreibberechtigung"},
        {EROFS, "keine Schreibberechtigung"},
        {ENOSPC, "Datentraeger voll"},
        {EFBIG, "Dateigroessengrenze erreicht"},
        {EISDIR, "ist ein Ordner"},
        {ENAMETOOLONG, "Name zu lang"},
        {ELOOP, "zu viele symbolische Verweise"},
        {EBADF, "nicht geoeffnet"},
        {0, "Schreibfehler"},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(fehlergrund(fall.fehlernummer), fall.grund) << fall.fehlernummer;
    // EIO has no fixed wording in this table; the test only demands that some text comes back for
    // it.
    EXPECT_FALSE(fehlergrund(EIO).empty());
}

TEST(ZielPruefen, OrdnerFehltOrdnerAlsZielUndBeschreibbareZiele)
{
    temp_ordner ordner;
    const std::string o = ordner.pfad();
    ASSERT_EQ(::mkdir((o + "/unter").c_str(), 0755), 0);
    // A FIFO is neither a regular file nor a folder, so it shows that the check accepts special
    // files as targets too.
    ASSERT_EQ(::mkfifo((o + "/fifo").c_str(), 0644), 0);
    datei_schreiben(o + "/da.txt", "alt");
    // In the first path the parent does not exist, in the second a regular file stands where a
    // folder is needed; both must give the same reason. An empty string means that nothing speaks
    // against the target.
    EXPECT_EQ(ziel_pruefen(o + "/fehlt/x.txt"), "Ordner fehlt");
    EXPECT_EQ(ziel_pruefen(o + "/da.txt/x.txt"), "Ordner fehlt");
    EXPECT_EQ(ziel_pruefen(o + "/unter"), "ist ein Ordner");
    EXPECT_EQ(ziel_pruefen(o + "/neu.txt"), "");
    EXPECT_EQ(ziel_pruefen(o + "/da.txt"), "");
    EXPECT_EQ(ziel_pruefen(o + "/fifo"), "");
    EXPECT_EQ(ziel_pruefen("/dev/null"), "");
}

// A name the folder takes whose temporary file's name it does not: refused before anything is
// written, not at the write of that file after others were written.
TEST(ZielPruefen, NamenZuLangFuerDieZwischendatei)
{
    temp_ordner ordner;
    const std::string o = ordner.pfad();
    const long laengster = ::pathconf(o.c_str(), _PC_NAME_MAX);
    // Seven characters are what the temporary file's name adds: a dot and six more. With a limit
    // of 255, a name of 248 characters passes, 249 is refused although the folder itself would
    // take it, and 256 exceeds even the folder's own limit.
    ASSERT_GT(laengster, 7);
    const std::string passt(static_cast<std::size_t>(laengster) - 7, 'x');
    EXPECT_EQ(ziel_pruefen(o + "/" + passt), "");
    EXPECT_EQ(ziel_pruefen(o + "/" + passt + "y"), "Name zu lang");
    EXPECT_EQ(ziel_pruefen(o + "/" + std::string(static_cast<std::size_t>(laengster) + 1, 'x')), "Name zu lang");
    std::string tief = o;
    // Each component stays short here, so only the length of the whole path can be the reason. The
    // folders need not exist, since the system rejects an overlong path before looking them up.
    while (tief.size() < 5000)
        tief += "/unter";
    EXPECT_EQ(ziel_pruefen(tief + "/x.txt"), "Name zu lang");
}

TEST(DieselbeDatei, ErkenntEineDateiUnterZweiNamen)
{
    temp_ordner ordner;
    const std::string o = ordner.pfad();
    datei_schreiben(o + "/k.ly", "x");
    ASSERT_EQ(::symlink((o + "/k.ly").c_str(), (o + "/verweis.ly").c_str()), 0);
    ASSERT_EQ(::link((o + "/k.ly").c_str(), (o + "/hart.ly").c_str()), 0);
    ASSERT_EQ(::mkdir((o + "/unter").c_str(), 0755), 0);
    // These three pairs lead to one existing file: by another spelling, through a symbolic link
    // and through a hard link, which share device and inode number.
    EXPECT_TRUE(dieselbe_datei(o + "/k.ly", o + "/./k.ly"));
    EXPECT_TRUE(dieselbe_datei(o + "/k.ly", o + "/verweis.ly"));
    EXPECT_TRUE(dieselbe_datei(o + "/k.ly", o + "/hart.ly"));
    // Neither name exists yet, so there is no inode to compare and the match has to come from the
    // folder and the last component. The folder "unter" must exist for its ".." to resolve.
    EXPECT_TRUE(dieselbe_datei(o + "/neu.xml", o + "/unter/../neu.xml"));
    EXPECT_FALSE(dieselbe_datei(o + "/neu.xml", o + "/neu.ly"));
    EXPECT_FALSE(dieselbe_datei(o + "/k.ly", o + "/neu.ly"));
    // A device is not counted as the same file even under the same name, so two outputs may both
    // go to /dev/null.
    EXPECT_FALSE(dieselbe_datei("/dev/null", "/dev/null"));
}

TEST(DirektSchreiben, GeraeteUndNamenInDevWerdenNichtErsetzt)
{
    temp_ordner ordner;
    const std::string o = ordner.pfad();
    ASSERT_EQ(::mkfifo((o + "/fifo").c_str(), 0644), 0);
    datei_schreiben(o + "/datei", "x");
    EXPECT_TRUE(direkt_schreiben("/dev/null"));
    // With redirected output this name can lead to a regular file, so the answer must not depend
    // on what stands behind it.
    EXPECT_TRUE(direkt_schreiben("/dev/stdout"));
    EXPECT_TRUE(direkt_schreiben(o + "/fifo"));
    EXPECT_FALSE(direkt_schreiben(o + "/datei"));
    EXPECT_FALSE(direkt_schreiben(o + "/neu"));
}

// A FIFO at the target is written into and stays a FIFO; no temporary file appears beside it.
TEST(DirektSchreiben, FifoBleibtFifoUndBekommtDenInhalt)
{
    temp_ordner ordner;
    const std::string fifo = ordner.pfad() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
    // own. With a deferred launch it would start only at get(), and the writer below would wait
    // forever.
    auto leser = std::async(std::launch::async, [&] {
        std::ifstream ein(fifo);
        std::stringstream inhalt;
        inhalt << ein.rdbuf();
        return inhalt.str();
    });
    ersetzungsfehler fehler;
    EXPECT_TRUE(datei_ersetzen(
        fifo,
        [](std::ostream& strom) {
            strom << "Kanon\n";
            return true;
        },
        fehler));
    // The reader returns only at end of file, so this also shows that the writing end was closed.
    EXPECT_EQ(leser.get(), "Kanon\n");
    struct stat angaben;
    ASSERT_EQ(::stat(fifo.c_str(), &angaben), 0);
    EXPECT_TRUE(S_ISFIFO(angaben.st_mode));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ordner.pfad()), std::filesystem::directory_iterator()),
              1);
}

TEST(Dateipuffer, GeschlossenePipeIstStillOderEinFehler)
{
    // By default SIGPIPE would end the test process at the first write; ignored, the write fails
    // with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    for (const bool still : {true, false}) {
        int enden[2];
        ASSERT_EQ(::pipe(enden), 0);
        ::close(enden[0]);
        {
            // The inner block destroys the buffer while its descriptor is still open; the test
            // closes the descriptor afterwards.
            dateipuffer puffer(enden[1], still);
            std::ostream strom(&puffer);
            // The flush forces the write now; otherwise the text could still sit in the buffer and
            // the checks would see no failure.
            strom << "Zeile\n" << std::flush;
            // In quiet mode the closed pipe leaves the stream good and the error number 0, and
            // only geschlossen() tells of it. Otherwise the stream fails with EPIPE.
            EXPECT_EQ(strom.good(), still);
            EXPECT_EQ(puffer.geschlossen(), still);
            EXPECT_EQ(puffer.fehlernummer(), still ? 0 : EPIPE);
        }
        ::close(enden[1]);
    }
}

TEST(Dateipuffer, VollesGeraetWirdGemeldet)
{
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    {
        // Quiet mode covers a closed pipe only: on /dev/full, where every write fails with ENOSPC,
        // the error must still show.
        dateipuffer puffer(fd, true);
        std::ostream strom(&puffer);
        strom << std::string(100000, 'x') << std::flush;
        EXPECT_FALSE(strom.good());
        EXPECT_EQ(puffer.fehlernummer(), ENOSPC);
    }
    ::close(fd);
}

} // namespace
