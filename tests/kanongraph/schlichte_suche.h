// The exhaustive search without look-ahead, the measure for the search the program uses:
// it tries every continuation within the leap limit and cuts only at the slot a note completes.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "einstellungen.h"

namespace kanongraph {

class bauplatz;

// A schema given directly, without the dialogue, for comparing and timing searches.
struct einsatz {
    std::vector<std::pair<int, int>> stimmen; // (rhythmic, intervallic) after the leader
    int quart;                                // 2 dissonant, 1 consonant
    int sprung;
    bool sackgassen = false;
};

// The settings the dialogue would give for e, depths derived.
einstellungen einsatz_setzen(const einsatz& e);

// The schema in one line, its voices as --stimme takes them: "2:4 4:-7 Q1 S3".
std::string beschreibung(const einsatz& e);

// A whole number from von to bis inclusive, drawn uniformly from `zufall`.
int wuerfeln(std::mt19937& zufall, int von, int bis);

// A random schema from `zufall`: one to four voices after the leader, each 0 to 9 notes later
// and -35 to 35 steps higher, either fourth rule, a leap of 1 to 7; dead ends are kept. The
// draws come in that order, so a seed gives the same schemas wherever it is used.
einsatz zufallsschema(std::mt19937& zufall);

// Candidate notes placed and tested by the last plain search.
extern long long schlicht_gepruefte_kandidaten;

// The whole search, like fenster_suchen, with the same opening-chord test, into the same opening
// tree of platz through eintragen. With a limit above 0 it gives up once that many candidates are
// tested and returns false.
bool schlicht_suchen(const einstellungen& e, bauplatz& platz, long long grenze = 0);

} // namespace kanongraph
