// End marks: a walk through the opening tree that judges each node's melody on a score matrix
// of its own, so the marks need nothing from the search.
#include "schluss.h"

#include "bauplatz.h"
#include "einstellungen.h"
#include "regeln.h"

namespace kanongraph {

int melodie_besteht(const einstellungen& e, const int* melodie, int n, int grundklasse)
{
    satzmatrix satz;
    satz_leeren(satz);
    for (int k = 0; k < n; ++k) {
        setze(e, satz, melodie[k], k);
    }
    const bool quarte = e.quarte == quartenregel::dissonant;
    for (int t = 0; t < n + e.maxabst; ++t) {
        if (prf_kons(e, satz, t) == 0 || (quarte && prf_bass_quart(e, satz, t) == 0) ||
            (t > 0 && prf_parallelen(e, satz, t) == 0)) {
            return 0;
        }
        if (e.tonal && (prf_tritonus(e, satz, t, grundklasse) == 0 ||
                        (t > 0 && prf_tritonusschritt(e, satz, t, grundklasse) == 0))) {
            return 0;
        }
    }
    return 1;
}

// Marks the children of k at depth `tiefe`, whose melody so far is melodie[0] to melodie[tiefe].
static void markieren(const einstellungen& e, const knoten& k, int tiefe, int* melodie, int grundklasse)
{
    for (listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
        knoten* kind = el->kn;
        melodie[tiefe + 1] = melodie[tiefe] + kind->intervall;
        kind->schluss = static_cast<std::int8_t>(melodie_besteht(e, melodie, tiefe + 2, grundklasse));
        if (tiefe + 1 < e.kanon_tiefe) {
            markieren(e, *kind, tiefe + 1, melodie, grundklasse);
        }
    }
}

void schlussmarken_setzen(const einstellungen& e, bauplatz& platz)
{
    int melodie[groesster_rhythmischer_abstand + 2] = {0};
    for (listenelement* el = platz.wurzel().wohin; el != nullptr; el = el->naechstes) {
        knoten* kind = el->kn;
        melodie[1] = kind->intervall;
        kind->schluss = static_cast<std::int8_t>(melodie_besteht(e, melodie, 2, kind->tonklasse));
        if (e.kanon_tiefe > 1) {
            markieren(e, *kind, 1, melodie, kind->tonklasse);
        }
    }
    platz.art_setzen({e.tonal, true});
}

} // namespace kanongraph
