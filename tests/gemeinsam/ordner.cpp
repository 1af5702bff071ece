// Temporary folders and whole files for the tests.
#include "ordner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

// Gives tests a folder that lives as long as its object, and reads, writes and looks up files by
// path. Creation and writing throw on failure, whereas clean-up swallows errors, because a
// destructor must not throw. The working-folder function keeps one such object until the process
// exits.
temp_ordner::temp_ordner(const std::string& name)
{
    const std::string muster = "/tmp/" + name + "_XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> puffer(muster.begin(), muster.end());
    puffer.push_back('\0');
    if (mkdtemp(puffer.data()) == nullptr)
        throw std::runtime_error("kein Temporaerordner " + muster);
    m_pfad = puffer.data();
    fs::permissions(m_pfad, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

// Gives folders without write permission their rights back first, so that everything can go.
temp_ordner::~temp_ordner()
{
    std::error_code fehler;
    // The body runs before increment descends, so a locked folder is opened before its entries are
    // listed.
    for (auto it = fs::recursive_directory_iterator(m_pfad, fehler); it != fs::recursive_directory_iterator();
         it.increment(fehler)) {
        // is_directory and permissions follow links, so without the link check a folder outside
        // the tree could be changed.
        if (it->is_directory(fehler) && !it->is_symlink(fehler))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, fehler);
    }
    fs::permissions(m_pfad, fs::perms::owner_all, fs::perm_options::add, fehler);
    fs::remove_all(m_pfad, fehler);
}

void in_temp_ordner_wechseln(const std::string& name)
{
    static const temp_ordner ordner(name);
    if (chdir(ordner.pfad().c_str()) != 0)
        throw std::runtime_error("kein Wechsel in " + ordner.pfad());
}

// Reads piece by piece, so that a small file costs no buffer of the largest size.
std::string datei_lesen(const std::string& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein)
        return "<fehlt>";
    std::string inhalt;
    char stueck[1 << 16];
    while (inhalt.size() < groesste_gelesene_datei) {
        // The cap keeps the last piece from exceeding the limit.
        const std::size_t wunsch = std::min(sizeof stueck, groesste_gelesene_datei - inhalt.size());
        ein.read(stueck, static_cast<std::streamsize>(wunsch));
        // A short last piece already sets the stream's fail state, so the byte count decides: 10
        // bytes are appended, then the next read gives 0.
        if (ein.gcount() <= 0)
            break;
        inhalt.append(stueck, static_cast<std::size_t>(ein.gcount()));
    }
    return inhalt;
}

void datei_schreiben(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus << inhalt;
    // Closing flushes the buffer, so a full disk shows up before the check.
    aus.close();
    if (aus.fail())
        throw std::runtime_error("Datei nicht geschrieben: " + pfad);
}

bool existiert(const std::string& pfad)
{
    std::error_code fehler;
    return fs::exists(fs::symlink_status(pfad, fehler));
}
