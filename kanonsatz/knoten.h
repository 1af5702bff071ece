// A node of the canon graph: one melodic step and the numbers of its successors.
#pragma once

#include <vector>

namespace kanonsatz {

// Owns its successor numbers alone; copying and assigning copy them (assigning a node to
// itself changes nothing). REQUIRES for get_adjazenz_nummer: 0 <= position < get_anzahl_adjazenzen().
class knoten
{
public:
    // Step 0, no successors.
    knoten() : m_wert(0) {}
    // Copies anzahl_adjazenzen numbers from adjazenzen; the caller keeps its array. A count of
    // 0 or less gives a node without successors.
    knoten(int wert, int anzahl_adjazenzen, const int* adjazenzen);

    int get_wert() const { return m_wert; }
    int get_anzahl_adjazenzen() const { return static_cast<int>(m_adjazenzen.size()); }
    int get_adjazenz_nummer(int position) const { return m_adjazenzen[static_cast<std::size_t>(position)]; }

private:
    int m_wert;
    std::vector<int> m_adjazenzen;
};

} // namespace kanonsatz
