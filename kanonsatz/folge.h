// A sequence of integers with value semantics: the melody as pitches from 0.
#pragma once

#include <vector>

namespace kanonsatz {

// Owns its values alone; copying and assigning copy them (assigning a sequence to itself
// changes nothing). Positions are not checked: REQUIRES: 0 <= position < get_laenge().
class folge
{
public:
    // laenge values: copied from werte or, for nullptr, all 0; a laenge of 0 or less gives the
    // empty sequence.
    folge(int laenge, const int* werte);

    int get_laenge() const { return static_cast<int>(m_werte.size()); }
    int get_wert(int position) const { return m_werte[static_cast<std::size_t>(position)]; }
    // (largest + smallest value) / 2, truncated toward zero; the empty sequence gives 0.
    int get_mittelposition() const;

private:
    std::vector<int> m_werte;
};

} // namespace kanonsatz
