// What a musician asks of the leader melody beyond the voice-leading rules: a largest range,
// a longest run of one pitch, an ending on the first pitch, a round's return to its first
// pitch and a cadence on it. Tracks a melody note by note.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kanonsatz {

// A value; a limit of -1 is not set. The melody starts on pitch 0, so all offsets are steps
// from the first note.
class melodievorgaben
{
public:
    // Where a melody stands after some notes.
    struct stand {
        int ton;       // the last pitch
        int tiefster;  // the lowest pitch so far
        int hoechster; // the highest pitch so far
        int lauf;      // how many times in a row the last pitch sounded
        int noten = 1; // notes so far
        // The latest steps, 4 bits each (step + 7), the newest in the lowest bits; kept only
        // for a cadence, which judges the final chord the last notes make.
        std::uint64_t letzte = 0;
    };

    // The voices as (rhythmic, intervallic) distance, for the cadence's final chord.
    using stimmen = std::vector<std::pair<int, int>>;

    melodievorgaben() = default;
    melodievorgaben(int umfang, int wiederholungen, bool schluss_auf_anfang);

    // The same limits with the ending of a round and a cadence. rund: the melody returns to
    // its first pitch by one more step of at most 7 (whether the graph has that step is the
    // walk's concern). kadenz, not empty: the voices of the canon; the last note has the first
    // note's pitch class and is reached by a second, and the chord sounding with it, each voice
    // on its note that many notes earlier and that many steps higher, lies within the triad on
    // that pitch class with it in the bass; every voice sounds there.
    melodievorgaben mit_schluss(bool rund, const stimmen& kadenz) const;

    // True when no limit is set: every melody is allowed.
    bool keine() const
    {
        return m_umfang < 0 && m_wiederholungen < 0 && !m_schluss_auf_anfang && !m_rund && m_kadenz.empty();
    }
    // True when a round or a cadence is asked for, which the walk follows over first nodes.
    bool mit_schluss() const { return m_rund || !m_kadenz.empty(); }
    bool rund() const { return m_rund; }
    // The steps a cadence remembers (the largest rhythmic distance, at least 1); 0 without one.
    int kadenz_schritte() const { return m_kadenz.empty() ? 0 : m_gedaechtnis; }
    // The same limits without the cadence.
    melodievorgaben ohne_kadenz() const { return mit_schluss(m_rund, stimmen()); }
    // True when the key holds the pitch: an ending on the first pitch or a round.
    bool ton_im_schluessel() const { return m_schluss_auf_anfang || m_rund; }

    // True when the key holds the pitch and no range bounds it (--schluss-auf-anfang alone).
    bool ton_unbegrenzt() const { return m_schluss_auf_anfang && m_umfang < 0; }
    // The same limits without the ending on the first pitch.
    melodievorgaben ohne_schluss() const { return melodievorgaben(m_umfang, m_wiederholungen, false); }

    // The first note.
    static stand anfang() { return stand{0, 0, 0, 1}; }
    // Moves s by one step; false when the melody then breaks a limit.
    bool weiter(stand& s, int schritt) const;
    // False when the melody can no longer meet its ending within `rest` further steps of at
    // most 7 diatonic steps each.
    bool erreichbar(const stand& s, int rest) const;
    // True when a melody standing at s may end there.
    bool am_ziel(const stand& s) const;
    // Equal for two stands exactly when every continuation is allowed after both alike, together
    // with schluss_schluessel; two stands of one level have the same number of notes.
    std::uint64_t schluessel(const stand& s) const;
    // What the cadence looks at: the pitch class and the latest steps; 0 without a cadence.
    std::uint64_t schluss_schluessel(const stand& s) const;

    // The limits as command-line options, e.g. "--umfang 9 --schluss-auf-anfang --rund".
    std::string beschreibung() const;

private:
    bool kadenz_erfuellt(const stand& s) const;

    int m_umfang = -1;
    int m_wiederholungen = -1;
    bool m_schluss_auf_anfang = false;
    bool m_rund = false;
    stimmen m_kadenz;      // the voices, empty without a cadence
    int m_gedaechtnis = 0; // the steps a cadence remembers: the largest rhythmic distance, at least 1
};

} // namespace kanonsatz
