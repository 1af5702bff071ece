// The canon's entry schema: voices, largest distance and middle.
#include "einsatzschema.h"

namespace kanonsatz {

// Keeps the voices in one vector whose size is fixed here, and each query walks or indexes it
// afresh, so a voice filled in later counts at once in the largest distance and the middle. A
// negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
einsatzschema::einsatzschema(int anzahl_stimmen)
    : m_stimmen(anzahl_stimmen > 0 ? static_cast<std::size_t>(anzahl_stimmen) : 0)
{
}

int einsatzschema::get_stimme_rhythmischer_abstand(int index) const
{
    return m_stimmen[static_cast<std::size_t>(index)].get_rhythmischer_abstand();
}

int einsatzschema::get_stimme_intervallischer_abstand(int index) const
{
    return m_stimmen[static_cast<std::size_t>(index)].get_intervallischer_abstand();
}

int einsatzschema::get_max_abstand() const
{
    int groesster = 0;
    for (const stimme& s : m_stimmen) {
        if (s.get_rhythmischer_abstand() > groesster)
            groesster = s.get_rhythmischer_abstand();
    }
    return groesster;
}

int einsatzschema::get_mitte() const
{
    // Without this return, the read of the first voice below would be out of range.
    if (m_stimmen.empty())
        return 0;
    int hoechste = m_stimmen[0].get_intervallischer_abstand();
    int tiefste = hoechste;
    for (std::size_t i = 1; i < m_stimmen.size(); ++i) {
        const int lage = m_stimmen[i].get_intervallischer_abstand();
        if (lage > hoechste)
            hoechste = lage;
        else if (lage < tiefste)
            tiefste = lage;
    }
    // Highest 4 and lowest -7 sum to -3 and give -1, not -2.
    return (hoechste + tiefste) / 2;
}

} // namespace kanonsatz
