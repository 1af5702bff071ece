// The canon's entry schema: owns its voices in the graph file's order and gives the largest
// rhythmic distance and the middle of the intervallic distances.
#pragma once

#include <vector>

#include "stimme.h"

namespace kanonsatz {

// Holds exactly get_anzahl_stimmen() voices; a slot never filled is the voice (0, 0). Never
// copied (the driver and the arrangement share the one schema the graph file gave).
// No index is checked: REQUIRES: 0 <= index < get_anzahl_stimmen().
class einsatzschema
{
public:
    // A count of 0 or less gives a schema without voices.
    explicit einsatzschema(int anzahl_stimmen);
    einsatzschema(const einsatzschema&) = delete;
    einsatzschema& operator=(const einsatzschema&) = delete;

    int get_anzahl_stimmen() const { return static_cast<int>(m_stimmen.size()); }
    void einfuegen(int index, const stimme& neue_stimme) { m_stimmen[static_cast<std::size_t>(index)] = neue_stimme; }
    int get_stimme_rhythmischer_abstand(int index) const;
    int get_stimme_intervallischer_abstand(int index) const;

    // Largest rhythmic distance, never below 0.
    int get_max_abstand() const;
    // (highest + lowest intervallic distance) / 2, truncated toward zero; an empty schema gives 0.
    int get_mitte() const;

private:
    std::vector<stimme> m_stimmen;
};

} // namespace kanonsatz
