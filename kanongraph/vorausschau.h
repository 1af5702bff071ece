// Look-ahead of the search: for one branch, the values that the leader notes not yet placed
// can still take in some admissible window. A value is dropped only when no admissible
// window of this branch can use it, so a branch whose set of some note runs empty holds no
// admissible window, and cutting it leaves the recorded windows and their order unchanged.
#pragma once

#include "einstellungen.h"

#include <cstdint>

namespace kanongraph {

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
    tonmenge note[groesster_rhythmischer_abstand + 2];
};

// Every pitch for every note: the sets before the first note is placed.
notenbereiche alle_bereiche();

// One slot's triad rule (and fourth rule where the search applies it) over the distinct leader
// notes sung there, ascending. For note o of the rule and pitch class c of the leader's pitch:
// the triads its voices allow, and the classes they sound.
struct klang_regel {
    int slot;
    bool mit_quarte;
    int anzahl;      // distinct notes sung
    int zweitletzte; // the second latest of them, -1 when there is one
    int note[hoechste_stimmenzahl];
    int tiefste[hoechste_stimmenzahl];                // lowest transposition among the voices of the note
    bool selbst_quarte[hoechste_stimmenzahl];         // the note's own voices hold a fourth above its lowest one
    int quart_versatz[hoechste_stimmenzahl];          // classes 3 - i (mod 7) over its transpositions i
    std::uint8_t erlaubt[hoechste_stimmenzahl][7];    // triads allowed by all voices of the note at class c
    std::uint8_t klingt[hoechste_stimmenzahl][7];     // classes sounded by its voices at class c
    std::uint8_t moeglich[hoechste_stimmenzahl][128]; // triads allowed by some class of a class set
    std::uint8_t passend[hoechste_stimmenzahl][128];  // classes of the note that allow some triad of a triad set
    int maske;                                        // bit m for each note m sung
};

// The parallel rule between two voices from one slot into the next: voice i sings notes a then
// b = a+1, voice j notes c then e = c+1. It fails when voice i moves, j moves alike, and the
// later interval (i's pitch minus j's) is a unison, octave or fifth in any octave.
// When both sing the same notes (a == c), a perfect interval forbids any motion.
struct paar_regel {
    int slot; // the later of the two slots
    int a, b, c, e;
    int abstand;     // transposition of voice i minus that of voice j
    int letzte;      // the latest of its distinct notes
    int zweitletzte; // the second latest
    int drittletzte; // the third latest, -1 when there are two
    int maske;
};

// The triads and classes of the cells placed or tried in one slot; defined with the narrowing.
struct festklang;

// The rules that the search will test, slot by slot, compiled from the settings of one canon into
// small tables of pitch-class and triad sets, and the narrowing of a branch's sets by them.
// The tables that depend on no schema are constants shared by every object.
class vorausschau
{
public:
    vorausschau() = default;
    // As vorbereiten(e).
    explicit vorausschau(const einstellungen& e) { vorbereiten(e); }

    // Derives the rules from the settings and the depths of e, which it keeps a copy of.
    void vorbereiten(const einstellungen& e);

    // The placed notes (bit m for note m <= d) on which the admissible continuations after note d
    // depend: note d itself and every note of a rule still to be tested that can fail. Two branches
    // at depth d that agree on these notes have the same continuations, also when all of them
    // differ by one transposition and bit 0 (note 0, fixed at pitch 0) is clear, since every rule
    // depends on intervals and the triad on pitch classes alone.
    // REQUIRES: vorbereiten was called; 0 <= d < kanon_tiefe.
    int entscheidende_noten(int d) const;

    // After the leader notes 0 to d are placed with the pitches melodie[0] to melodie[d]: narrows
    // the sets in `bereiche` (those of the parent branch, or alle_bereiche at note 0) for the notes
    // d+1 to kanon_tiefe. Returns false when no admissible window continues the notes placed.
    // Then the set of note d+1 is exact for the slots it completes: each of its values lies
    // within the leap of note d and passes every rule whose notes all lie at or before d+1 (the
    // slots up to d+1, and at d+1 = kanon_tiefe the closing slots), and each value that some
    // admissible window of this branch takes is there.
    // REQUIRES: vorbereiten was called, and eingrenzen was called for notes 0 to d-1 of this
    // branch, each on the sets the one before left.
    bool eingrenzen(int d, const int* melodie, notenbereiche& bereiche);

private:
    static constexpr int groesste_klaenge = 2 * groesster_rhythmischer_abstand + 2;
    static constexpr int groesste_paare = groesste_klaenge * (hoechste_stimmenzahl * (hoechste_stimmenzahl - 1) / 2);
    static constexpr int notenplaetze = groesster_rhythmischer_abstand + 2; // leader notes 0 to kanon_tiefe

    // Steps of the preparation and the narrowing; inline, defined and used in vorausschau.cpp only.
    inline void tabellen_anlegen();
    inline int gesungene_note(int v, int t) const;
    inline void klang_anlegen(int t);
    inline void paare_anlegen(int t);
    inline tonmenge gedehnt(tonmenge m) const;
    inline bool paarweise_eingrenzen(const klang_regel& k, int o1, int o2, const festklang& f, notenbereiche& b,
                                     int& geaendert) const;
    inline bool klang_eingrenzen(const klang_regel& k, int d, notenbereiche& b, int& geaendert) const;
    inline bool paar_zwei_offen(const paar_regel& p, notenbereiche& b, int& geaendert) const;
    inline bool paar_eingrenzen(const paar_regel& p, notenbereiche& b, int& geaendert) const;
    inline bool einmal_anwenden(int d, notenbereiche& b, int& geaendert) const;
    inline bool eine_runde(int d, int jetzt, notenbereiche& b, int& geaendert) const;

    einstellungen m_e; // the settings the rules were derived from
    // m_umkreis[i]: the pitches within the largest leap of the pitch with set index i.
    tonmenge m_umkreis[tonmenge::anzahl];
    // The leap limit as a few moves up and down, each doubling the reach.
    int m_dehnschritte[4];
    int m_anz_dehnschritte = 0;
    klang_regel m_klaenge[groesste_klaenge];
    int m_anz_klaenge = 0;
    paar_regel m_paare[groesste_paare];
    int m_anz_paare = 0;
    // A rule with one note open narrows it by the notes placed alone, so it is applied once, when
    // its second latest note is placed, and the branches below inherit the result. Rules with more
    // notes open depend on the sets of the others and are taken up whenever one of them changes.
    // m_einmal_klaenge[d], m_einmal_paare[d]: the rules applied once at note d (at note 0 also
    // those over a single note). m_klaenge_an[m], m_paare_an[m]: the rules over note m with two
    // notes or more open until their second latest note; a parallel rule narrows something then
    // only when its voices sing the same notes.
    unsigned m_einmal_klaenge[notenplaetze];
    std::uint64_t m_einmal_paare[notenplaetze][4];
    unsigned m_klaenge_an[notenplaetze];
    std::uint64_t m_paare_an[notenplaetze][4];
    // Pitches of the leader notes placed so far, set by eingrenzen for its duration.
    const int* m_ton = nullptr;
};

} // namespace kanongraph
