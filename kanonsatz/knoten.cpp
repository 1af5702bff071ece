// A node of the canon graph: its step and its successors.
#include "knoten.h"

namespace kanonsatz {

knoten::knoten(int wert, int anzahl_adjazenzen, const int* adjazenzen) : m_wert(wert)
{
    if (anzahl_adjazenzen > 0)
        m_adjazenzen.assign(adjazenzen, adjazenzen + anzahl_adjazenzen);
}

} // namespace kanonsatz
