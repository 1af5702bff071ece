// The memory a stage may take, read from /proc.
#include "speicher.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <sstream>

#include <unistd.h>

namespace kanongraph {

namespace {

constexpr long long ungeprueft_bis = 1LL << 30; // stages of at most this many bytes are not checked

std::string datei_lesen(const char* pfad)
{
    std::ifstream datei(pfad);
    std::ostringstream text;
    text << datei.rdbuf();
    return text.str();
}

// The machine's memory in bytes, or -1 when the system does not say.
long long physischer_speicher()
{
    const long long seiten = ::sysconf(_SC_PHYS_PAGES);
    const long long seitengroesse = ::sysconf(_SC_PAGESIZE);
    return seiten > 0 && seitengroesse > 0 ? seiten * seitengroesse : -1;
}

// Throws std::bad_alloc when `bytes` pass what the system has available, with what the process
// holds when `samt_gehaltenem`, or the machine's memory where /proc does not tell, less `frei`.
void pruefen(long long bytes, bool samt_gehaltenem, long long frei)
{
    if (bytes <= ungeprueft_bis) {
        return;
    }
    long long grenze = verfuegbar_laut(datei_lesen("/proc/meminfo"));
    if (grenze >= 0 && samt_gehaltenem) {
        const long long gehalten = gehalten_laut(datei_lesen("/proc/self/statm"), ::sysconf(_SC_PAGESIZE));
        grenze = gehalten >= 0 ? grenze + gehalten : -1;
    }
    grenze = grenze >= 0 ? grenze : physischer_speicher();
    if (grenze > 0 && bytes > grenze - frei) {
        throw std::bad_alloc();
    }
}

} // namespace

long long verfuegbar_laut(const std::string& meminfo)
{
    std::istringstream zeilen(meminfo);
    std::string name;
    long long wert = 0;
    std::string einheit;
    while (zeilen >> name >> wert) {
        std::getline(zeilen, einheit);
        if (name == "MemAvailable:") {
            return einheit.find("kB") != std::string::npos ? wert * 1024 : wert;
        }
    }
    return -1;
}

long long gehalten_laut(const std::string& statm, long long seitengroesse)
{
    std::istringstream felder(statm);
    long long groesse = 0;
    long long resident = 0;
    return felder >> groesse >> resident && seitengroesse > 0 ? resident * seitengroesse : -1;
}

void speicher_pruefen(long long bytes)
{
    pruefen(bytes, true, 0);
}

void zuwachs_pruefen(long long bytes)
{
    // A sixteenth of the machine stays free for what the exact sizes leave out and for others.
    pruefen(bytes, false, std::max(0LL, physischer_speicher() / 16));
}

} // namespace kanongraph
