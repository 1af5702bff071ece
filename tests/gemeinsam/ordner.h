// Folders and files for the tests, benchmarks and fuzz targets: a fresh temporary folder that
// removes itself, and whole files as text. No GoogleTest here, so the fuzz targets can use it;
// what cannot be done throws std::runtime_error, which a test reports as its failure.
#pragma once

#include <cstddef>
#include <string>

// The most datei_lesen reads and a launcher captures of one stream: far above any file of the
// tests, a bound against device files such as /dev/full that never end.
constexpr std::size_t groesste_gelesene_datei = std::size_t{64} << 20;

// A fresh folder "/tmp/<name>_XXXXXX", readable by everyone (also by a user without rights),
// that disappears with its contents together with the object, even when a test took away its
// write permission. The constructor throws when no folder can be made, so pfad() is never empty.
class temp_ordner
{
public:
    explicit temp_ordner(const std::string& name = "kanon_test");
    ~temp_ordner();
    temp_ordner(const temp_ordner&) = delete;
    temp_ordner& operator=(const temp_ordner&) = delete;

    const std::string& pfad() const { return m_pfad; }
    std::string datei(const std::string& name) const { return m_pfad + "/" + name; }

private:
    std::string m_pfad;
};

// Makes a fresh temp_ordner(name) the working folder for the rest of the process, removed with
// its contents when the process exits; throws when that fails. For the fuzz targets, whose files
// must never land in the repository. REQUIRES: called at most once.
void in_temp_ordner_wechseln(const std::string& name);

// The content of a file, at most groesste_gelesene_datei bytes; "<fehlt>" for one that cannot be
// opened, so that a missing file never equals an empty one.
std::string datei_lesen(const std::string& pfad);
// Writes `inhalt` as the whole file; throws when that fails.
void datei_schreiben(const std::string& pfad, const std::string& inhalt);
// True when anything stands at the path, also a link that leads nowhere.
bool existiert(const std::string& pfad);
