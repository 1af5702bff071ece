// Hilfen der Komponistentests: Ordner, Dateien, Vorlagen und Kindprozesse.
#include "testhilfe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

// Schranke gegen Geraetedateien wie /dev/full, die ohne Ende Zeichen liefern.
const std::size_t groesste_gelesene_datei = 1 << 20;

temp_ordner::temp_ordner()
{
    char muster[] = "/tmp/kanonsatz_test_XXXXXX";
    const char* ergebnis = mkdtemp(muster);
    m_pfad = ergebnis != nullptr ? ergebnis : "";
    if (m_pfad.empty())
        ADD_FAILURE() << "kein Temporaerordner";
}

temp_ordner::~temp_ordner()
{
    std::error_code fehler;
    if (!m_pfad.empty())
        std::filesystem::remove_all(m_pfad, fehler);
}

std::string datei_lesen(const std::string& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein)
        return "<fehlt>";
    std::string inhalt(groesste_gelesene_datei, '\0');
    ein.read(&inhalt[0], static_cast<std::streamsize>(inhalt.size()));
    inhalt.resize(static_cast<std::size_t>(ein.gcount()));
    return inhalt;
}

void datei_schreiben(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus << inhalt;
    ASSERT_TRUE(aus.good()) << pfad;
}

bool existiert(const std::string& pfad)
{
    std::error_code fehler;
    return std::filesystem::exists(std::filesystem::symlink_status(pfad, fehler));
}

std::string vorlage(const std::string& name)
{
    return datei_lesen(std::string(KANONSATZ_TESTDATEN) + "/" + name);
}

void im_kindprozess(const std::function<void()>& aktion)
{
    const pid_t kind = fork();
    ASSERT_NE(kind, -1);
    if (kind == 0) {
        aktion();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
