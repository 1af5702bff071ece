// Hilfen mehrerer Testprogramme: Arbeitsordner und Dateien.
#include "ordner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

temp_ordner::temp_ordner()
{
    char muster[] = "/tmp/kanon_test_XXXXXX";
    const char* ergebnis = mkdtemp(muster);
    m_pfad = ergebnis != nullptr ? ergebnis : "";
    if (m_pfad.empty())
        ADD_FAILURE() << "kein Temporaerordner";
    else
        fs::permissions(m_pfad, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
}

// Gibt Ordnern ohne Schreibrecht ihre Rechte zurueck, damit alles geloescht werden kann.
temp_ordner::~temp_ordner()
{
    if (m_pfad.empty())
        return;
    std::error_code fehler;
    for (auto it = fs::recursive_directory_iterator(m_pfad, fehler); it != fs::recursive_directory_iterator();
         it.increment(fehler)) {
        if (it->is_directory(fehler) && !it->is_symlink(fehler))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, fehler);
    }
    fs::permissions(m_pfad, fs::perms::owner_all, fs::perm_options::add, fehler);
    fs::remove_all(m_pfad, fehler);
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
    aus.close();
    ASSERT_FALSE(aus.fail()) << pfad;
}

bool existiert(const std::string& pfad)
{
    std::error_code fehler;
    return fs::exists(fs::symlink_status(pfad, fehler));
}
