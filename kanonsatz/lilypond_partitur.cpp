// The LilyPond rendering of the arrangement, through lilypond_datei and einzelstimme.
#include "lilypond_partitur.h"

#include "einzelstimme.h"
#include "lilypond_datei.h"

namespace kanonsatz {

void lilypond_partitur_schreiben(const anordnung& satz, std::ostream& strom)
{
    lilypond_datei datei(strom, satz.titel(), satz.tempo());
    for (const anordnung::notensystem& system : satz.notensysteme()) {
        einzelstimme stimme(datei, system.schluessel, system.instrument);
        stimme.pausen(system.pausen_vorher);
        for (int ton : system.toene)
            stimme.ton(ton);
        stimme.pausen(system.pausen_nachher);
    }
}

} // namespace kanonsatz
