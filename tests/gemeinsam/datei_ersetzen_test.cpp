// Tests of datei_ersetzen: the temporary file, permission bits, and every way to fail leaving
// the target and the folder as they were.
#include "datei_ersetzen.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ordner.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> namen_in(const std::string& ordner)
{
    std::set<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(ordner))
        namen.insert(eintrag.path().filename().string());
    return namen;
}

mode_t rechte(const std::string& pfad)
{
    struct stat angaben;
    return ::stat(pfad.c_str(), &angaben) == 0 ? angaben.st_mode & 07777 : 0;
}

// A writer that puts `text` into the stream and reports success.
std::function<bool(std::ostream&)> schreibt(const std::string& text)
{
    return [text](std::ostream& strom) {
        strom << text;
        return true;
    };
}

// Sets the umask for the lifetime of the object.
struct umask_setzen {
    explicit umask_setzen(mode_t maske) : vorher(::umask(maske)) {}
    ~umask_setzen() { ::umask(vorher); }
    mode_t vorher;
};

TEST(DateiErsetzen, NeueDateiBekommtRechteNachUmask)
{
    static const struct {
        mode_t maske;
        mode_t rechte;
    } faelle[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}, {0222, 0444}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.maske);
        const temp_ordner ordner;
        const umask_setzen maske(fall.maske);
        ersetzungsfehler fehler;
        ASSERT_TRUE(datei_ersetzen(ordner.datei("kanon.ly"), schreibt("neu\n"), fehler));
        EXPECT_EQ(fehler.stufe, ersetzungsfehler::keiner);
        EXPECT_EQ(datei_lesen(ordner.datei("kanon.ly")), "neu\n");
        EXPECT_EQ(rechte(ordner.datei("kanon.ly")), fall.rechte);
        EXPECT_EQ(namen_in(ordner.pfad()), std::set<std::string>{"kanon.ly"});
    }
}

TEST(DateiErsetzen, ErsetzteDateiBehaeltIhreRechte)
{
    const umask_setzen maske(022);
    for (mode_t vorher : {0640u, 0600u, 0755u, 0444u, 0666u}) {
        SCOPED_TRACE(vorher);
        const temp_ordner ordner;
        datei_schreiben(ordner.datei("kanon.ly"), "alt\n");
        ASSERT_EQ(::chmod(ordner.datei("kanon.ly").c_str(), vorher), 0);
        ersetzungsfehler fehler;
        ASSERT_TRUE(datei_ersetzen(ordner.datei("kanon.ly"), schreibt("neu\n"), fehler));
        EXPECT_EQ(datei_lesen(ordner.datei("kanon.ly")), "neu\n");
        EXPECT_EQ(rechte(ordner.datei("kanon.ly")), vorher);
    }
}

// The temporary file has a name of its own beside the target; a file that an earlier version
// used as its temporary file, and anything else in the folder, is never touched.
TEST(DateiErsetzen, ZwischendateiMitEigenemNamenNebenDemZiel)
{
    const temp_ordner ordner;
    datei_schreiben(ordner.datei("kanon.ly.neu"), "gehoert dem Benutzer\n");
    fs::create_symlink("/dev/full", ordner.datei("kanon.ly.XXXXXX"));
    std::set<std::string> waehrenddessen;
    ersetzungsfehler fehler;
    ASSERT_TRUE(datei_ersetzen(
        ordner.datei("kanon.ly"),
        [&](std::ostream& strom) {
            waehrenddessen = namen_in(ordner.pfad());
            strom << "neu\n";
            return true;
        },
        fehler));
    ASSERT_EQ(waehrenddessen.size(), 3u);
    waehrenddessen.erase("kanon.ly.neu");
    waehrenddessen.erase("kanon.ly.XXXXXX");
    ASSERT_EQ(waehrenddessen.size(), 1u);
    const std::string zwischen = *waehrenddessen.begin();
    EXPECT_EQ(zwischen.size(), std::string("kanon.ly.").size() + 6) << zwischen;
    EXPECT_EQ(zwischen.compare(0, 9, "kanon.ly."), 0) << zwischen;
    EXPECT_EQ(ordner.datei(zwischen), fehler.zwischendatei);
    EXPECT_EQ(datei_lesen(ordner.datei("kanon.ly.neu")), "gehoert dem Benutzer\n");
    EXPECT_EQ(namen_in(ordner.pfad()), (std::set<std::string>{"kanon.ly", "kanon.ly.neu", "kanon.ly.XXXXXX"}));
}

// Beyond the stream's buffer, in pieces of every size: everything arrives, in order.
TEST(DateiErsetzen, GrosserInhaltKommtGanzAn)
{
    const temp_ordner ordner;
    std::string inhalt;
    for (int i = 0; inhalt.size() < 300000; ++i)
        inhalt += std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)) + "\n";
    ersetzungsfehler fehler;
    ASSERT_TRUE(datei_ersetzen(ordner.datei("gross.txt"), schreibt(inhalt), fehler));
    EXPECT_EQ(datei_lesen(ordner.datei("gross.txt")), inhalt);
}

// A symbolic link at the target is replaced by the new file; the file it pointed to stays.
TEST(DateiErsetzen, VerknuepfungWirdErsetztNichtVerfolgt)
{
    const temp_ordner ordner;
    datei_schreiben(ordner.datei("anderswo.ly"), "alt\n");
    ASSERT_EQ(::chmod(ordner.datei("anderswo.ly").c_str(), 0604), 0);
    fs::create_symlink(ordner.datei("anderswo.ly"), ordner.datei("kanon.ly"));
    ersetzungsfehler fehler;
    ASSERT_TRUE(datei_ersetzen(ordner.datei("kanon.ly"), schreibt("neu\n"), fehler));
    EXPECT_FALSE(fs::is_symlink(ordner.datei("kanon.ly")));
    EXPECT_EQ(datei_lesen(ordner.datei("kanon.ly")), "neu\n");
    EXPECT_EQ(rechte(ordner.datei("kanon.ly")), 0604u);
    EXPECT_EQ(datei_lesen(ordner.datei("anderswo.ly")), "alt\n");
}

// Each failure leaves the old target and no temporary file behind.
TEST(DateiErsetzen, FehlschlagLaesstZielUndOrdnerWieSieWaren)
{
    const struct {
        const char* name;
        const char* ziel; // inside the folder
        bool ziel_ist_ordner;
        bool schreiber_will;
        ersetzungsfehler::stufe_t stufe;
        int fehlernummer;
    } faelle[] = {
        {"Schreiber bricht ab", "kanon.ly", false, false, ersetzungsfehler::schreiben, 0},
        {"Ordner fehlt", "fehlt/kanon.ly", false, true, ersetzungsfehler::schreiben, ENOENT},
        {"Ziel ist ein Ordner", "kanon.ly", true, true, ersetzungsfehler::ersetzen, EISDIR},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const temp_ordner ordner;
        if (fall.ziel_ist_ordner) {
            fs::create_directory(ordner.datei("kanon.ly"));
            datei_schreiben(ordner.datei("kanon.ly/darin"), "alt\n");
        } else {
            datei_schreiben(ordner.datei("kanon.ly"), "alt\n");
        }
        const std::set<std::string> vorher = namen_in(ordner.pfad());
        ersetzungsfehler fehler;
        EXPECT_FALSE(datei_ersetzen(
            ordner.datei(fall.ziel),
            [&](std::ostream& strom) {
                strom << "neu\n";
                return fall.schreiber_will;
            },
            fehler));
        EXPECT_EQ(fehler.stufe, fall.stufe);
        EXPECT_EQ(fehler.fehlernummer, fall.fehlernummer);
        EXPECT_EQ(namen_in(ordner.pfad()), vorher);
        EXPECT_EQ(datei_lesen(ordner.datei(fall.ziel_ist_ordner ? "kanon.ly/darin" : "kanon.ly")), "alt\n");
    }
    const temp_ordner ordner;
    ersetzungsfehler fehler;
    EXPECT_FALSE(datei_ersetzen(ordner.datei("fehlt/kanon.ly"), schreibt("neu\n"), fehler));
    EXPECT_EQ(fehler.zwischendatei, ordner.datei("fehlt/kanon.ly.XXXXXX"));
}

TEST(DateiErsetzen, AusnahmeDesSchreibersEntferntDieZwischendatei)
{
    const temp_ordner ordner;
    ersetzungsfehler fehler;
    EXPECT_THROW(datei_ersetzen(
                     ordner.datei("kanon.ly"),
                     [](std::ostream& strom) -> bool {
                         strom << "halb";
                         throw std::runtime_error("abgebrochen");
                     },
                     fehler),
                 std::runtime_error);
    EXPECT_TRUE(namen_in(ordner.pfad()).empty());
}

// A full disk, as a limit on the size of every file: the write fails with EFBIG, which the
// caller learns; the old target stays whole. Runs in a child, which alone gets the limit.
TEST(DateiErsetzen, VollePlatteWirdErkannt)
{
    const temp_ordner ordner;
    datei_schreiben(ordner.datei("kanon.ly"), "alt\n");
    const pid_t kind = fork();
    ASSERT_NE(kind, -1);
    if (kind == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit grenze{100, 100};
        ersetzungsfehler fehler;
        const bool ersetzt = setrlimit(RLIMIT_FSIZE, &grenze) == 0 &&
                             datei_ersetzen(ordner.datei("kanon.ly"), schreibt(std::string(100000, 'x')), fehler);
        _exit(ersetzt ? 1 : fehler.stufe == ersetzungsfehler::schreiben && fehler.fehlernummer == EFBIG ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(datei_lesen(ordner.datei("kanon.ly")), "alt\n");
    EXPECT_EQ(namen_in(ordner.pfad()), std::set<std::string>{"kanon.ly"});
}

} // namespace
