// Writing the score files of the arrangement: each replaced through a temporary file beside
// it, a failure named on std::cerr.
#include "partiturdateien.h"

#include <iostream>

#include "datei_ersetzen.h"
#include "lilypond_partitur.h"
#include "musicxml_partitur.h"

namespace kanonsatz {

namespace {

// Replaces dateiname by what schreiben renders of the arrangement; a failure is reported as "Die <art> "name" kann nicht ...".
bool satz_schreiben(const anordnung& satz, void (*schreiben)(const anordnung&, std::ostream&),
                    const std::string& dateiname, const char* art)
{
    ersetzungsfehler fehler;
    const auto rendern = [&](std::ostream& strom) {
        schreiben(satz, strom);
        return true;
    };
    if (datei_ersetzen(dateiname, rendern, fehler))
        return true;
    std::cerr << "Die " << art << " \"" << dateiname << "\" kann nicht "
              << (fehler.stufe == ersetzungsfehler::ersetzen ? "ersetzt" : "geschrieben") << " werden ("
              << fehler.grund();
    if (fehler.stufe == ersetzungsfehler::schreiben && fehler.zwischendatei != dateiname)
        std::cerr << ", Zwischendatei \"" << fehler.zwischendatei << "\"";
    std::cerr << ")." << std::endl;
    return false;
}

} // namespace

bool schreibe_lilypond_datei(const anordnung& satz, const std::string& dateiname)
{
    return satz_schreiben(satz, lilypond_partitur_schreiben, dateiname, "Notensatzdatei");
}

bool schreibe_musicxml_datei(const anordnung& satz, const std::string& dateiname)
{
    return satz_schreiben(satz, musicxml_partitur_schreiben, dateiname, "MusicXML-Datei");
}

} // namespace kanonsatz
