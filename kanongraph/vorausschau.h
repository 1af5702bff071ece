// Look-ahead of the search: for one branch, the values that the leader notes not yet placed
// can still take in some admissible window. A value is dropped only when no admissible
// window of this branch can use it, so a branch whose set of some note runs empty holds no
// admissible window, and cutting it leaves the recorded windows and their order unchanged.
#pragma once

#include <cstdint>

namespace kanongraph {

struct einstellungen;

// A set of leader pitches -70 to 70 (ten steps of at most an octave from pitch 0), one bit each.
struct tonmenge {
    static constexpr int tiefster = -70;
    static constexpr int anzahl = 141;
    std::uint64_t wort[3];

    bool hat(int ton) const
    {
        const int i = ton - tiefster;
        return i >= 0 && i < anzahl && ((wort[i >> 6] >> (i & 63)) & 1u) != 0;
    }
};

// The sets of the leader notes 0 to kanon_tiefe in one branch of the search.
struct notenbereiche {
    tonmenge note[11];
};

// Every pitch for every note: the sets before the first note is placed.
notenbereiche alle_bereiche();

// Derives the rules that the search will test, slot by slot, from the settings of this canon.
// REQUIRES: the settings and the depths are set; called before the search starts.
void vorausschau_vorbereiten(const einstellungen& e);

// The placed notes (bit m for note m <= d) on which the admissible continuations after note d
// depend: note d itself and every note of a rule still to be tested that can fail. Two branches
// at depth d that agree on these notes have the same continuations, also when all of them
// differ by one transposition and bit 0 (note 0, fixed at pitch 0) is clear, since every rule
// depends on intervals and the triad on pitch classes alone.
// REQUIRES: vorausschau_vorbereiten was called for this search; 0 <= d < kanon_tiefe.
int entscheidende_noten(int d);

// After the leader notes 0 to d are placed with the pitches melodie[0] to melodie[d]: narrows
// the sets in `bereiche` (those of the parent branch, or alle_bereiche at note 0) for the notes
// d+1 to kanon_tiefe. Returns false when no admissible window continues the notes placed.
// Then the set of note d+1 is exact for the slots it completes: each of its values lies
// within the leap of note d and passes every rule whose notes all lie at or before d+1 (the
// slots up to d+1, and at d+1 = kanon_tiefe the closing slots), and each value that some
// admissible window of this branch takes is there.
// REQUIRES: vorausschau_vorbereiten was called for this search, and vorausschau was called
// for notes 0 to d-1 of this branch, each on the sets the one before left.
bool vorausschau(int d, const int* melodie, notenbereiche& bereiche);

} // namespace kanongraph
