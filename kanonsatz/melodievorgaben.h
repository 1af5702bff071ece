// What a musician asks of the leader melody beyond the voice-leading rules: a largest range,
// a longest run of one pitch, an ending on the first pitch. Tracks a melody note by note.
#pragma once

#include <cstdint>
#include <string>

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
    };

    melodievorgaben() = default;
    melodievorgaben(int umfang, int wiederholungen, bool schluss_auf_anfang);

    // True when no limit is set: every melody is allowed.
    bool keine() const { return m_umfang < 0 && m_wiederholungen < 0 && !m_schluss_auf_anfang; }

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
    // Equal for two stands exactly when every continuation is allowed after both alike.
    std::uint64_t schluessel(const stand& s) const;

    // The limits as command-line options, e.g. "--umfang 9 --schluss-auf-anfang".
    std::string beschreibung() const;

private:
    int m_umfang = -1;
    int m_wiederholungen = -1;
    bool m_schluss_auf_anfang = false;
};

} // namespace kanonsatz
