// The exhaustive search without look-ahead, the measure for the search the program uses:
// it tries every continuation within the leap limit and cuts only at the slot a note completes.
#pragma once

#include <utility>
#include <vector>

// A schema given directly, without the dialogue, for comparing and timing searches.
struct einsatz {
    std::vector<std::pair<int, int>> stimmen; // (rhythmic, intervallic) after the leader
    int quart;                                // 2 dissonant, 1 consonant
    int sprung;
    bool sackgassen = false;
};

// Sets the settings as the dialogue would for e, and derives the depths.
void einsatz_setzen(const einsatz& e);

// Candidate notes placed and tested by the last plain search.
extern long long schlicht_gepruefte_kandidaten;

// The whole search, like versuche(0), into the same opening tree through eintragen. With a
// limit above 0 it gives up once that many candidates are tested and returns false.
bool schlicht_suchen(long long grenze = 0);
