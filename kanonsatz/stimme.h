// A voice of the canon: its rhythmic and intervallic entry distance from the leader.
#pragma once

namespace kanonsatz {

// A value type, copied field by field. operator< is the order of the staves: the lower voice is
// smaller, and of two at the same position the one entering later.
class stimme
{
public:
    // The leader (0, 0); so reads a slot of a schema that was never filled.
    stimme() : stimme(0, 0) {}
    stimme(int rhythmischer_abstand, int intervallischer_abstand);

    int get_rhythmischer_abstand() const { return m_rhythmischer_abstand; }
    int get_intervallischer_abstand() const { return m_intervallischer_abstand; }
    bool operator<(const stimme& andere) const;

private:
    int m_rhythmischer_abstand;
    int m_intervallischer_abstand;
};

} // namespace kanonsatz
