// Fuzz target of the composer: a byte string as graph file through reader, checks, graph,
// walk and score writer. The score goes to "kanon.ly" in a temporary folder that the
// target enters once; a rejected file must leave a message and no score behind.
// The target works in a temporary folder of its own: give corpus and artifact paths absolute.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "main.h"

namespace {

char arbeitsordner[] = "/tmp/kanonsatz_fuzz_XXXXXX";

// Removes the scores and the folder when the fuzzer ends normally.
void arbeitsordner_entfernen()
{
    std::remove("kanon.ly");
    std::remove("kanon.ly.neu");
    if (chdir("/") == 0)
        rmdir(arbeitsordner);
}

// Enters a fresh temporary folder so that the scores written never land in the repository.
void arbeitsordner_betreten()
{
    if (mkdtemp(arbeitsordner) == nullptr || chdir(arbeitsordner) != 0) {
        std::perror("Temporaerordner fuer den Fuzzer");
        std::abort();
    }
    std::atexit(arbeitsordner_entfernen);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    arbeitsordner_betreten();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    std::istringstream eingabe(std::string(reinterpret_cast<const char*>(daten), groesse));
    std::ostringstream meldungen;
    kanondaten kanon;
    std::remove("kanon.ly");
    if (!graphendatei_laden(eingabe, "graphendatei.txt", kanon, meldungen)) {
        // Jede Ablehnung nennt sich in genau einer Zeile.
        const std::string text = meldungen.str();
        if (text.empty() || text.find('\n') != text.size() - 1)
            std::abort();
        return 0;
    }
    if (!meldungen.str().empty())
        std::abort();
    const folge melodie = kanon.kanongraph->zufallsfolge(16);
    if (melodie.get_laenge() < 1 || melodie.get_laenge() > 16 || melodie.get_wert(0) != 0)
        std::abort();
    if (!schreibe_lilypond_datei(*kanon.schema, melodie))
        std::abort();
    return 0;
}
