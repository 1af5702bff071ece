// Fuzz target of the composer: a byte string as graph file through reader, checks, graph,
// walk and score writer. The score goes to "kanon.ly" in a temporary folder that the
// target enters once; a rejected file must leave a message and no score behind.
// The target works in a temporary folder of its own: give corpus and artifact paths absolute.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "arbeitsordner.h"
#include "main.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    arbeitsordner_betreten("kanonsatz_fuzz");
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
