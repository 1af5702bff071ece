// The working folder of a fuzz target.
#include "arbeitsordner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Kept at namespace scope because an exit handler takes no arguments.
std::string arbeitsordner;

void arbeitsordner_entfernen()
{
    // With an error_code, remove_all reports failure without throwing; an exception leaving an
    // exit handler would end in std::terminate.
    std::error_code fehler;
    if (chdir("/") == 0)
        std::filesystem::remove_all(arbeitsordner, fehler);
}

}  // namespace

void arbeitsordner_betreten(const char* name)
{
    const std::string muster = std::string("/tmp/") + name + "_XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable, null-terminated copy.
    std::vector<char> pfad(muster.begin(), muster.end());
    pfad.push_back('\0');
    if (mkdtemp(pfad.data()) == nullptr || chdir(pfad.data()) != 0) {
        std::perror("Temporaerordner fuer den Fuzzer");
        std::abort();
    }
    arbeitsordner = pfad.data();
    std::atexit(arbeitsordner_entfernen);
}
