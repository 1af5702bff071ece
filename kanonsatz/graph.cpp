// The composer's canon graph and its random walk.
#include "graph.h"

namespace kanonsatz {

graph::graph(int anzahl_knoten) : m_knoten(anzahl_knoten > 0 ? static_cast<std::size_t>(anzahl_knoten) : 0) {}

// A single successor is taken without a random number, so that a walk without branches
// depends on its start node alone.
folge graph::zufallsfolge(int laenge, zufall& quelle) const
{
    if (laenge < 1)
        return folge(0, nullptr);
    if (m_knoten.empty()) {
        const int anfangston = 0;
        return folge(1, &anfangston);
    }
    std::vector<int> werte;
    werte.reserve(static_cast<std::size_t>(laenge));
    int summe = 0;
    werte.push_back(summe);
    int k = quelle.zufallszahl_bis(get_anzahl_knoten());
    while (static_cast<int>(werte.size()) < laenge) {
        const knoten& besucht = get_knoten(k);
        summe += besucht.get_wert();
        werte.push_back(summe);
        const int nachfolger = besucht.get_anzahl_adjazenzen();
        if (nachfolger == 0)
            break;
        k = besucht.get_adjazenz_nummer(nachfolger == 1 ? 0 : quelle.zufallszahl_bis(nachfolger));
    }
    return folge(static_cast<int>(werte.size()), werte.data());
}

} // namespace kanonsatz
