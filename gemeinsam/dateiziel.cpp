// Checks of output targets by their identity in the file system, not by their names.
#include "dateiziel.h"

#include "datei_ersetzen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::string name_von(const std::string& pfad)
{
    // For a bare name rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back;
    // "a/b" gives "b".
    return pfad.substr(pfad.rfind('/') + 1);
}

// The folder's canonical name, or empty when it does not resolve.
std::string kanonischer_ordner(const std::string& pfad)
{
    // Resolves only the folder, so it also works for a file that does not exist yet. realpath
    // allocates the result with malloc, hence std::free as deleter.
    std::unique_ptr<char, decltype(&std::free)> aufgeloest(::realpath(ordner_von(pfad).c_str(), nullptr), &std::free);
    return aufgeloest ? std::string(aufgeloest.get()) : std::string();
}

// Whether the folder `ordner` takes the name of the temporary file beside `pfad` (datei_ersetzen),
// whose last part and whole are longer than the target's.
bool zwischenname_passt(const std::string& pfad, const std::string& ordner)
{
    const std::size_t anhang = std::strlen(zwischendatei_muster);
    // A negative result (no limit, or none could be determined) counts as fitting. The name limit
    // excludes the terminating null and the path limit includes it, hence <= here and < below:
    // with a limit of 255 and the 7 characters added, a name of 248 still fits.
    const long laengster_name = ::pathconf(ordner.c_str(), _PC_NAME_MAX);
    const long laengster_pfad = ::pathconf(ordner.c_str(), _PC_PATH_MAX);
    return (laengster_name < 0 || name_von(pfad).size() + anhang <= static_cast<std::size_t>(laengster_name)) &&
           (laengster_pfad < 0 || pfad.size() + anhang < static_cast<std::size_t>(laengster_pfad));
}

} // namespace

std::string ordner_von(const std::string& pfad)
{
    const std::string::size_type schraegstrich = pfad.rfind('/');
    if (schraegstrich == std::string::npos)
        return ".";
    // For "/kanon.ly" the substr below would give an empty name instead of the root.
    if (schraegstrich == 0)
        return "/";
    return pfad.substr(0, schraegstrich);
}

std::string fehlergrund(int fehlernummer)
{
    switch (fehlernummer) {
    case 0:
        return "Schreibfehler";
    case ENOENT:
    case ENOTDIR:
        return "Ordner fehlt";
    case EACCES:
    case EPERM:
    case EROFS:
        return "keine Schreibberechtigung";
    case ENOSPC:
    case EDQUOT:
        return "Datentraeger voll";
    case EFBIG:
        return "Dateigroessengrenze erreicht";
    case EISDIR:
        return "ist ein Ordner";
    case ENAMETOOLONG:
        return "Name zu lang";
    case ELOOP:
        return "zu viele symbolische Verweise";
    case EBADF:
        return "nicht geoeffnet";
    default:
        return std::strerror(fehlernummer);
    }
}

std::string ziel_pruefen(const std::string& pfad)
{
    struct stat angaben;
    // Must come before the direct case: direkt_schreiben also returns true for a folder that lies
    // in /dev.
    if (::stat(pfad.c_str(), &angaben) == 0 && S_ISDIR(angaben.st_mode))
        return fehlergrund(EISDIR);
    if (direkt_schreiben(pfad))
        return ::access(pfad.c_str(), W_OK) == 0 ? "" : fehlergrund(errno);
    const std::string ordner = ordner_von(pfad);
    struct stat ordnerangaben;
    if (::stat(ordner.c_str(), &ordnerangaben) != 0)
        return fehlergrund(errno);
    if (!S_ISDIR(ordnerangaben.st_mode))
        return fehlergrund(ENOTDIR);
    // Creating and renaming entries needs write and search permission on the folder; the
    // permission bits of an existing target play no part, since it is replaced.
    if (::access(ordner.c_str(), W_OK | X_OK) != 0)
        return fehlergrund(errno);
    return zwischenname_passt(pfad, ordner) ? "" : fehlergrund(ENAMETOOLONG);
}

bool dieselbe_datei(const std::string& a, const std::string& b)
{
    struct stat angaben_a;
    struct stat angaben_b;
    const bool da_a = ::stat(a.c_str(), &angaben_a) == 0;
    const bool da_b = ::stat(b.c_str(), &angaben_b) == 0;
    if (da_a && da_b)
        return angaben_a.st_dev == angaben_b.st_dev && angaben_a.st_ino == angaben_b.st_ino &&
               !S_ISCHR(angaben_a.st_mode);
    // Only one of the two exists, so they cannot be the same file.
    if (da_a || da_b)
        return false;
    // Comparing resolved folders makes "x.ly" and "./x.ly" equal. Without the test for empty, two
    // folders that both fail to resolve would count as the same.
    const std::string ordner_a = kanonischer_ordner(a);
    return !ordner_a.empty() && ordner_a == kanonischer_ordner(b) && name_von(a) == name_von(b);
}

bool direkt_schreiben(const std::string& pfad)
{
    struct stat angaben;
    if (::stat(pfad.c_str(), &angaben) == 0 && !S_ISREG(angaben.st_mode) && !S_ISDIR(angaben.st_mode))
        return true;
    // Reached by regular files, folders and missing names. The folder is judged, not what the name
    // links to, so /dev/stdout redirected into a regular file still counts as direct.
    const std::string ordner = kanonischer_ordner(pfad);
    // The slash in the prefix keeps a folder such as "/device" from matching.
    return ordner == "/dev" || ordner.rfind("/dev/", 0) == 0 || ordner == "/proc" || ordner.rfind("/proc/", 0) == 0;
}
