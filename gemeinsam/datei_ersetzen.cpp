// Replacing a file through a unique temporary file (permission bits, fsync and rename), or
// writing a device directly.
#include "datei_ersetzen.h"

#include "dateipuffer.h"
#include "dateiziel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// The permission bits the new file gets: those of the file it replaces, else what an ordinary
// open with mode 0666 would give under the current umask.
mode_t neue_rechte(const std::string& ziel)
{
    struct stat vorhanden;
    if (::stat(ziel.c_str(), &vorhanden) == 0 && S_ISREG(vorhanden.st_mode))
        return vorhanden.st_mode & 0777;
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

// Makes a finished rename durable; a folder that cannot be opened or synced is no failure of
// the replacement itself, which has already happened.
void ordner_sichern(const std::string& ordner)
{
    const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool gescheitert(ersetzungsfehler& fehler, ersetzungsfehler::stufe_t stufe, int fehlernummer)
{
    fehler.stufe = stufe;
    fehler.fehlernummer = fehlernummer;
    return false;
}

// Steps 2 to 4 on the open temporary file: write, set the permission bits, flush and sync.
// Leaves the descriptor open; sets `fehler` and returns false on the first failure.
bool inhalt_schreiben(int fd, const std::string& ziel, const std::function<bool(std::ostream&)>& schreiben,
                      ersetzungsfehler& fehler)
{
    dateipuffer puffer(fd);
    puffer.fortlaufend_sichern();
    std::ostream strom(&puffer);
    const bool gewollt = schreiben(strom);
    strom.flush();
    if (!gewollt || !strom.good())
        return gescheitert(fehler, ersetzungsfehler::schreiben, puffer.fehlernummer());
    if (::fchmod(fd, neue_rechte(ziel)) != 0 || ::fsync(fd) != 0)
        return gescheitert(fehler, ersetzungsfehler::schreiben, errno);
    return true;
}

// A device, FIFO or a name in /dev is opened and written as it is; a regular file behind such a
// name (/dev/stdout into a file) is appended to, so that nothing written before is lost.
bool direkt_ersetzen(const std::string& ziel, const std::function<bool(std::ostream&)>& schreiben,
                     ersetzungsfehler& fehler)
{
    struct stat angaben;
    const bool regulaer = ::stat(ziel.c_str(), &angaben) == 0 && S_ISREG(angaben.st_mode);
    const int fd = ::open(ziel.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (regulaer ? O_APPEND : 0));
    if (fd < 0)
        return gescheitert(fehler, ersetzungsfehler::schreiben, errno);
    bool gewollt = false;
    int fehlernummer = 0;
    try {
        dateipuffer puffer(fd);
        std::ostream strom(&puffer);
        gewollt = schreiben(strom);
        strom.flush();
        gewollt = gewollt && strom.good();
        fehlernummer = puffer.fehlernummer();
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && gewollt && errno != EINTR) {
        gewollt = false;
        fehlernummer = errno;
    }
    if (!gewollt)
        return gescheitert(fehler, ersetzungsfehler::schreiben, fehlernummer);
    fehler.stufe = ersetzungsfehler::keiner;
    return true;
}

} // namespace

bool datei_ersetzen(const std::string& ziel, const std::function<bool(std::ostream&)>& schreiben,
                    ersetzungsfehler& fehler)
{
    fehler = ersetzungsfehler();
    if (direkt_schreiben(ziel)) {
        fehler.zwischendatei = ziel;
        return direkt_ersetzen(ziel, schreiben, fehler);
    }
    fehler.zwischendatei = ziel + zwischendatei_muster;
    std::vector<char> name(fehler.zwischendatei.begin(), fehler.zwischendatei.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return gescheitert(fehler, ersetzungsfehler::schreiben, errno);
    fehler.zwischendatei = name.data();
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    bool geschrieben = false;
    try {
        geschrieben = inhalt_schreiben(fd, ziel, schreiben, fehler);
    } catch (...) {
        ::close(fd);
        ::unlink(name.data());
        throw;
    }
    if (::close(fd) != 0 && geschrieben)
        geschrieben = gescheitert(fehler, ersetzungsfehler::schreiben, errno);
    if (!geschrieben) {
        ::unlink(name.data());
        return false;
    }
    if (std::rename(name.data(), ziel.c_str()) != 0) {
        const int fehlernummer = errno;
        ::unlink(name.data());
        return gescheitert(fehler, ersetzungsfehler::ersetzen, fehlernummer);
    }
    ordner_sichern(ordner_von(ziel));
    fehler.stufe = ersetzungsfehler::keiner;
    return true;
}

std::string ersetzungsfehler::grund() const
{
    return fehlergrund(fehlernummer);
}
