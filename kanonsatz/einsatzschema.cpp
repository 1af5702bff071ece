// Das Einsatzschema des Kanons: Stimmen, Sortierung, groesster Abstand und Mitte.
#include "einsatzschema.h"

#include <utility>

einsatzschema::einsatzschema(int anzahl_stimmen)
    : m_anzahl_stimmen(anzahl_stimmen), m_stimmen(new stimme[anzahl_stimmen])
{
}

einsatzschema::~einsatzschema()
{
    delete[] m_stimmen;
}

void einsatzschema::einfuegen(int index, const stimme& neue_stimme)
{
    m_stimmen[index] = neue_stimme;
}

int einsatzschema::get_stimme_rhythmischer_abstand(int index) const
{
    return m_stimmen[index].get_rhythmischer_abstand();
}

int einsatzschema::get_stimme_intervallischer_abstand(int index) const
{
    return m_stimmen[index].get_intervallischer_abstand();
}

// Auswahlsortierung mit strengem Vergleich: bei Gleichstand bleibt der fruehere Kandidat.
void einsatzschema::sortieren()
{
    for (int i = 0; i + 1 < m_anzahl_stimmen; ++i) {
        int kandidat = i;
        for (int j = i + 1; j < m_anzahl_stimmen; ++j) {
            if (m_stimmen[kandidat] < m_stimmen[j])
                kandidat = j;
        }
        if (kandidat != i)
            std::swap(m_stimmen[i], m_stimmen[kandidat]);
    }
}

int einsatzschema::get_max_abstand() const
{
    int groesster = 0;
    for (int i = 0; i < m_anzahl_stimmen; ++i) {
        if (m_stimmen[i].get_rhythmischer_abstand() > groesster)
            groesster = m_stimmen[i].get_rhythmischer_abstand();
    }
    return groesster;
}

int einsatzschema::get_mitte() const
{
    if (m_anzahl_stimmen < 1)
        return 0;
    int hoechste = m_stimmen[0].get_intervallischer_abstand();
    int tiefste = hoechste;
    for (int i = 1; i < m_anzahl_stimmen; ++i) {
        const int lage = m_stimmen[i].get_intervallischer_abstand();
        if (lage > hoechste)
            hoechste = lage;
        else if (lage < tiefste)
            tiefste = lage;
    }
    return (hoechste + tiefste) / 2;
}
