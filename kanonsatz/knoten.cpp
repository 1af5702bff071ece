// Ein Knoten des Kanongraphen: Schritt, Nachfolger und ihre tiefe Kopie.
#include "knoten.h"

knoten::knoten() : m_wert(0), m_anzahl_adjazenzen(0), m_adjazenzen(nullptr)
{
}

knoten::knoten(int wert, int anzahl_adjazenzen, const int* adjazenzen)
    : m_wert(0), m_anzahl_adjazenzen(0), m_adjazenzen(nullptr)
{
    uebernehmen(wert, anzahl_adjazenzen, adjazenzen);
}

knoten::knoten(const knoten& anderer) : m_wert(0), m_anzahl_adjazenzen(0), m_adjazenzen(nullptr)
{
    uebernehmen(anderer.m_wert, anderer.m_anzahl_adjazenzen, anderer.m_adjazenzen);
}

knoten& knoten::operator=(const knoten& anderer)
{
    if (this != &anderer) {
        delete[] m_adjazenzen;
        m_adjazenzen = nullptr;
        m_anzahl_adjazenzen = 0;
        uebernehmen(anderer.m_wert, anderer.m_anzahl_adjazenzen, anderer.m_adjazenzen);
    }
    return *this;
}

knoten::~knoten()
{
    delete[] m_adjazenzen;
}

// Legt ein eigenes Nachfolgerfeld an; erwartet einen Knoten ohne Feld.
void knoten::uebernehmen(int wert, int anzahl_adjazenzen, const int* adjazenzen)
{
    m_wert = wert;
    if (anzahl_adjazenzen <= 0)
        return;
    m_adjazenzen = new int[anzahl_adjazenzen];
    m_anzahl_adjazenzen = anzahl_adjazenzen;
    for (int i = 0; i < anzahl_adjazenzen; ++i)
        m_adjazenzen[i] = adjazenzen[i];
}
