// The exhaustive search without look-ahead: every candidate from the previous note minus the
// largest leap up to plus it, ascending; each is tested on the slot it completes.
#include "schlichte_suche.h"

#include "bauplatz.h"
#include "einstellungen.h"
#include "regeln.h"
#include "suche.h"

#include <sstream>

namespace kanongraph {

long long schlicht_gepruefte_kandidaten = 0;

einstellungen einsatz_setzen(const einsatz& e)
{
    einstellungen s;
    s.anz_stim = 1;
    for (const auto& st : e.stimmen) {
        s.r_abs[s.anz_stim] = st.first;
        s.i_abs[s.anz_stim] = st.second;
        ++s.anz_stim;
    }
    s.maxsprung = e.sprung;
    s.quarte = e.quart == 2 ? quartenregel::dissonant : quartenregel::konsonant;
    s.sackgassen_entfernen = e.sackgassen;
    s.tiefen_ableiten();
    return s;
}

std::string beschreibung(const einsatz& e)
{
    std::ostringstream s;
    for (const auto& st : e.stimmen) {
        s << st.first << ":" << st.second << " ";
    }
    s << "Q" << e.quart << " S" << e.sprung;
    return s.str();
}

int wuerfeln(std::mt19937& zufall, int von, int bis)
{
    return std::uniform_int_distribution<int>(von, bis)(zufall);
}

einsatz zufallsschema(std::mt19937& zufall)
{
    einsatz e;
    const int weitere = wuerfeln(zufall, 1, 4);
    for (int k = 0; k < weitere; ++k) {
        // The interval before the distance, so that the tests' seeds keep the schemas they
        // were chosen with.
        const int intervallisch = wuerfeln(zufall, -35, 35);
        e.stimmen.emplace_back(wuerfeln(zufall, 0, 9), intervallisch);
    }
    e.quart = wuerfeln(zufall, 1, 2);
    e.sprung = wuerfeln(zufall, 1, 7);
    return e;
}

static long long kandidaten_grenze = 0;

static bool aufgegeben()
{
    return kandidaten_grenze > 0 && schlicht_gepruefte_kandidaten >= kandidaten_grenze;
}

static void schlicht_ab(const einstellungen& e, bauplatz& platz, int index)
{
    satzmatrix& satz = platz.satz();
    const int vorgaenger = satz[0][static_cast<std::size_t>(index - 1)];
    for (int x = vorgaenger - e.maxsprung; x <= vorgaenger + e.maxsprung && !aufgegeben(); ++x) {
        ++schlicht_gepruefte_kandidaten;
        setze(e, satz, x, index);
        if (spalte_besteht(e, satz, index) == 1) {
            if (index < e.kanon_tiefe) {
                if (platz.pools_intakt()) {
                    schlicht_ab(e, platz, index + 1);
                }
            } else if (schluss_besteht(e, satz) == 1) {
                int schritte[groesster_rhythmischer_abstand + 1];
                schrittfolge(e, satz, schritte);
                if (platz.pools_intakt()) {
                    eintragen(e, platz, schritte, &platz.wurzel(), 0);
                }
            }
        }
    }
    // Every candidate fills the same cells of the slot, so they are emptied once, after the last.
    setze(e, satz, KEIN_TON, index);
}

bool schlicht_suchen(const einstellungen& e, bauplatz& platz, long long grenze)
{
    schlicht_gepruefte_kandidaten = 0;
    kandidaten_grenze = grenze;
    setze(e, platz.satz(), 0, 0);
    if (eroeffnung_besteht(e, platz.satz()) == 1) {
        schlicht_ab(e, platz, 1);
    }
    return !aufgegeben();
}

} // namespace kanongraph
