// Writing the score files of the arrangement: each replaced through a temporary file beside
// it, a failure named on the stream of messages.
#include "partiturdateien.h"

#include <ostream>

#include "datei_ersetzen.h"
#include "lilypond_partitur.h"
#include "musicxml_partitur.h"

namespace kanonsatz {

namespace {

// Replaces dateiname by what schreiben renders of the arrangement; a failure is reported as "Die <art> "name" kann nicht ...".
bool satz_schreiben(const anordnung& satz, void (*schreiben)(const anordnung&, std::ostream&),
                    const std::string& dateiname, const char* art, std::ostream& meldungen)
{
    ersetzungsfehler fehler;
    const auto rendern = [&](std::ostream& strom) {
        schreiben(satz, strom);
        return true;
    };
    if (datei_ersetzen(dateiname, rendern, fehler))
        return true;
    meldungen << "Die " << art << " \"" << dateiname << "\" kann nicht "
              << (fehler.stufe == ersetzungsfehler::ersetzen ? "ersetzt" : "geschrieben") << " werden ("
              << fehler.grund();
    if (fehler.stufe == ersetzungsfehler::schreiben && fehler.zwischendatei != dateiname)
        meldungen << ", Zwischendatei \"" << fehler.zwischendatei << "\"";
    meldungen << ")." << std::endl;
    return false;
}

} // namespace

bool schreibe_lilypond_datei(const anordnung& satz, const std::string& dateiname, std::ostream& meldungen)
{
    return satz_schreiben(satz, lilypond_partitur_schreiben, dateiname, "Notensatzdatei", meldungen);
}

bool schreibe_musicxml_datei(const anordnung& satz, const std::string& dateiname, std::ostream& meldungen)
{
    return satz_schreiben(satz, musicxml_partitur_schreiben, dateiname, "MusicXML-Datei", meldungen);
}

} // namespace kanonsatz
