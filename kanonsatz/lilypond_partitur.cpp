// The LilyPond rendering of the arrangement, through lilypond_datei and einzelstimme.
#include "lilypond_partitur.h"

#include <algorithm>

#include "einzelstimme.h"
#include "lilypond_datei.h"

namespace kanonsatz {

// Turns the arrangement into calls on one einzelstimme per staff, all writing through a single
// lilypond_datei whose destructor adds the footer on return. Within a staff the leading rests,
// notes and trailing rests share one bar counter, which keeps double bars counted from the start
// of the staff.
void lilypond_partitur_schreiben(const anordnung& satz, std::ostream& strom)
{
    lilypond_datei datei(strom, satz.titel(), satz.tempo());
    const std::vector<int>& doppelstriche = satz.doppelstriche();
    for (const anordnung::notensystem& system : satz.notensysteme()) {
        einzelstimme stimme(datei, system.schluessel, system.instrument);
        int takt = 0;
        // Each bar, then the double bar that may follow it.
        const auto weiter = [&] {
            // The counter advances whether or not the bar is found: with doppelstriche holding 1,
            // the double bar follows the second bar.
            if (std::find(doppelstriche.begin(), doppelstriche.end(), takt++) != doppelstriche.end())
                stimme.doppelstrich();
        };
        for (int i = 0; i < system.pausen_vorher; ++i, weiter())
            stimme.pause();
        for (std::size_t j = 0; j < system.toene.size(); ++j, weiter()) {
            const bool erster = j == 0, letzter = j + 1 == system.toene.size();
            // A melody of one note is first and last at once, so it can take both number and
            // fermata.
            if ((erster && system.einsatzzeichen > 0) || (letzter && satz.schluss_gemeinsam()))
                stimme.ton(system.toene[j], erster ? system.einsatzzeichen : 0, letzter && satz.schluss_gemeinsam());
            else
                stimme.ton(system.toene[j]);
        }
        for (int i = 0; i < system.pausen_nachher; ++i, weiter())
            stimme.pause();
        if (satz.schluss_gemeinsam())
            stimme.schlussstrich();
    }
}

} // namespace kanonsatz
