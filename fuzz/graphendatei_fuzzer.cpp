// Fuzz target of the composer: a byte string as graph file through reader, checks, graph,
// walk and score writer. The score goes to "kanon.ly" in a temporary folder that the
// target enters once; a rejected file must leave a message and no score behind. The walk's
// seed comes from the input, so that a crash repeats.
// The target works in a temporary folder of its own: give corpus and artifact paths absolute.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "main.h"
#include "ordner.h"
#include "partiturdateien.h"
#include "zufall.h"

using namespace kanonsatz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    in_temp_ordner_wechseln("kanonsatz_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    std::istringstream eingabe(std::string(reinterpret_cast<const char*>(daten), groesse));
    std::ostringstream meldungen;
    kanondaten kanon;
    std::remove("kanon.ly");
    if (!graphendatei_laden(eingabe, "graphendatei.txt", kanon, meldungen)) {
        // Every rejection names itself in exactly one line.
        const std::string text = meldungen.str();
        if (text.empty() || text.find('\n') != text.size() - 1)
            std::abort();
        return 0;
    }
    if (!meldungen.str().empty())
        std::abort();
    std::uint32_t startwert = 0;
    for (std::size_t i = 0; i < groesse; ++i)
        startwert = startwert * 31 + daten[i];
    zufall quelle(startwert);
    const folge melodie = kanon.kanongraph->zufallsfolge(16, quelle);
    if (melodie.get_laenge() < 1 || melodie.get_laenge() > 16 || melodie.get_wert(0) != 0)
        std::abort();
    if (!schreibe_lilypond_datei(anordnung(*kanon.schema, melodie, partiturvorgaben()), "kanon.ly", std::cerr))
        std::abort();
    return 0;
}
