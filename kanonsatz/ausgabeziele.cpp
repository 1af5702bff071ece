// Checks of the composer's outputs by their identity in the file system.
#include "ausgabeziele.h"

#include <utility>

#include "dateiziel.h"

namespace kanonsatz {

namespace {

// One file of the run and what the messages call it.
struct ziel {
    std::string pfad;
    std::string art; // "Notensatzdatei"
};

// "Die <art> "pfad" ist dieselbe Datei wie die <art> "pfad"."
std::string dieselbe(const ziel& a, const ziel& b)
{
    return "kanonsatz: Die " + a.art + " \"" + a.pfad + "\" ist dieselbe Datei wie die " + b.art + " \"" + b.pfad +
           "\".";
}

// The first two files of the run that are one file, as a message; empty when there are none:
// an output and the graph file, the two outputs, or a file of lilypond and another one.
std::string erste_ueberschneidung(const satz_einstellungen& einstellungen)
{
    const ziel graph{einstellungen.graphendatei, "Graphendatei"};
    const ziel partitur{einstellungen.ausgabe, "Notensatzdatei"};
    const ziel musicxml{einstellungen.musicxml, "MusicXML-Datei"};
    const bool mit_musicxml = !musicxml.pfad.empty();
    std::vector<std::pair<ziel, ziel>> paare = {{partitur, graph}};
    if (mit_musicxml)
        paare.insert(paare.end(), {{musicxml, graph}, {musicxml, partitur}});
    const ziel audio{einstellungen.audio, "Audiodatei"};
    if (!audio.pfad.empty())
        paare.insert(paare.end(), {{audio, graph}, {audio, partitur}, {audio, musicxml}});
    if (mit_notensatz(einstellungen)) {
        for (const std::string& datei : notensatzdateien(partitur.pfad)) {
            const bool pdf = datei.compare(datei.size() - 4, 4, ".pdf") == 0;
            const ziel von_lilypond{datei, pdf ? "PDF-Datei von lilypond" : "MIDI-Datei von lilypond"};
            paare.emplace_back(von_lilypond, graph);
            if (mit_musicxml)
                paare.emplace_back(von_lilypond, musicxml);
            if (!audio.pfad.empty())
                paare.emplace_back(von_lilypond, audio);
        }
    }
    for (const auto& paar : paare) {
        if (dieselbe_datei(paar.first.pfad, paar.second.pfad))
            return dieselbe(paar.first, paar.second);
    }
    return "";
}

// The written outputs, each where it can be written.
bool schreibbar(const satz_einstellungen& einstellungen, std::ostream& meldungen)
{
    for (const ziel& z : {ziel{einstellungen.ausgabe, "Notensatzdatei"}, ziel{einstellungen.musicxml, "MusicXML-Datei"},
                          ziel{einstellungen.audio, "Audiodatei"}}) {
        if (z.pfad.empty())
            continue;
        const std::string grund = ziel_pruefen(z.pfad);
        if (!grund.empty()) {
            meldungen << "Die " << z.art << " \"" << z.pfad << "\" kann nicht geschrieben werden (" << grund << ")."
                      << std::endl;
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> notensatzdateien(const std::string& partitur)
{
    const std::string::size_type schraegstrich = partitur.rfind('/');
    const std::string::size_type punkt = partitur.rfind('.');
    const bool mit_endung = punkt != std::string::npos && (schraegstrich == std::string::npos || punkt > schraegstrich);
    const std::string stamm = mit_endung ? partitur.substr(0, punkt) : partitur;
    return {stamm + ".pdf", stamm + ".midi", stamm + ".mid"};
}

bool mit_notensatz(const satz_einstellungen& einstellungen)
{
    return !einstellungen.ohne_lilypond && !direkt_schreiben(einstellungen.ausgabe);
}

bool ziele_pruefen(const satz_einstellungen& einstellungen, std::ostream& meldungen)
{
    const std::string ueberschneidung = erste_ueberschneidung(einstellungen);
    if (ueberschneidung.empty())
        return schreibbar(einstellungen, meldungen);
    meldungen << ueberschneidung << std::endl;
    return false;
}

} // namespace kanonsatz
