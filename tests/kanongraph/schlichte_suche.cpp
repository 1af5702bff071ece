// The exhaustive search without look-ahead: every candidate from the previous note minus the
// largest leap up to plus it, ascending; each is tested on the slot it completes.
#include "schlichte_suche.h"

#include "einstellungen.h"
#include "regeln.h"
#include "speicher.h"
#include "suche.h"

long long schlicht_gepruefte_kandidaten = 0;

void einsatz_setzen(const einsatz& e)
{
    r_abs[0] = 0;
    i_abs[0] = 0;
    anz_stim = 1;
    maxabst = 0;
    for (const auto& st : e.stimmen) {
        r_abs[anz_stim] = st.first;
        i_abs[anz_stim] = st.second;
        maxabst = st.first > maxabst ? st.first : maxabst;
        ++anz_stim;
    }
    maxsprung = e.sprung;
    quart_flag = e.quart;
    sackgassen_entfernen_flag = e.sackgassen;
    tiefen_ableiten();
}

static long long kandidaten_grenze = 0;

static bool pools_intakt()
{
    return kont_knt == 1 && kont_lst == 1;
}

static bool aufgegeben()
{
    return kandidaten_grenze > 0 && schlicht_gepruefte_kandidaten >= kandidaten_grenze;
}

static void schlicht_ab(int index)
{
    const int vorgaenger = satz[0][index - 1];
    for (int x = vorgaenger - maxsprung; x <= vorgaenger + maxsprung && !aufgegeben(); ++x) {
        ++schlicht_gepruefte_kandidaten;
        setze(x, index);
        if (spalte_besteht(index) == 1) {
            if (index < kanon_tiefe) {
                if (pools_intakt()) {
                    schlicht_ab(index + 1);
                }
            } else if (schluss_besteht() == 1) {
                schrittfolge();
                if (pools_intakt()) {
                    eintragen(schritte, &wurzel, 0);
                }
            }
        }
        setze(KEIN_TON, index);
    }
}

bool schlicht_suchen(long long grenze)
{
    schlicht_gepruefte_kandidaten = 0;
    kandidaten_grenze = grenze;
    setze(0, 0);
    schlicht_ab(1);
    return !aufgegeben();
}
