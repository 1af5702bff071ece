// Replacing a file through a unique temporary file: a stream buffer over the file descriptor,
// the permission bits, fsync and rename.
#include "datei_ersetzen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <streambuf>
#include <vector>

namespace {

// A write-only stream buffer over a file descriptor it does not own. It remembers the errno of
// the first write that failed; from then on every flush fails.
class dateipuffer : public std::streambuf
{
public:
    explicit dateipuffer(int fd) : m_fd(fd), m_fehlernummer(0), m_puffer(1 << 16)
    {
        setp(m_puffer.data(), m_puffer.data() + m_puffer.size());
    }

    int fehlernummer() const { return m_fehlernummer; }

protected:
    int_type overflow(int_type zeichen) override
    {
        if (!leeren())
            return traits_type::eof();
        if (!traits_type::eq_int_type(zeichen, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(zeichen);
            pbump(1);
        }
        return traits_type::not_eof(zeichen);
    }

    int sync() override { return leeren() ? 0 : -1; }

private:
    // Writes the buffered characters out; a short write is continued, EINTR retried.
    bool leeren()
    {
        if (m_fehlernummer != 0)
            return false;
        const char* anfang = pbase();
        std::size_t rest = static_cast<std::size_t>(pptr() - pbase());
        while (rest > 0) {
            const ssize_t geschrieben = ::write(m_fd, anfang, rest);
            if (geschrieben < 0) {
                if (errno == EINTR)
                    continue;
                m_fehlernummer = errno;
                return false;
            }
            anfang += geschrieben;
            rest -= static_cast<std::size_t>(geschrieben);
        }
        setp(m_puffer.data(), m_puffer.data() + m_puffer.size());
        return true;
    }

    int m_fd;
    int m_fehlernummer;
    std::vector<char> m_puffer;
};

// The folder that holds `pfad`, as a name that open() accepts.
std::string ordner_von(const std::string& pfad)
{
    const std::string::size_type schraegstrich = pfad.rfind('/');
    if (schraegstrich == std::string::npos)
        return ".";
    if (schraegstrich == 0)
        return "/";
    return pfad.substr(0, schraegstrich);
}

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
    std::ostream strom(&puffer);
    const bool gewollt = schreiben(strom);
    strom.flush();
    if (!gewollt || !strom.good())
        return gescheitert(fehler, ersetzungsfehler::schreiben, puffer.fehlernummer());
    if (::fchmod(fd, neue_rechte(ziel)) != 0 || ::fsync(fd) != 0)
        return gescheitert(fehler, ersetzungsfehler::schreiben, errno);
    return true;
}

} // namespace

bool datei_ersetzen(const std::string& ziel, const std::function<bool(std::ostream&)>& schreiben,
                    ersetzungsfehler& fehler)
{
    fehler = ersetzungsfehler();
    fehler.zwischendatei = ziel + ".XXXXXX";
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
