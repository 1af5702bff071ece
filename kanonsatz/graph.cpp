// Der Kanongraph des Komponisten und sein Zufallsspaziergang.
#include "graph.h"

graph::graph(int anzahl_knoten) : m_anzahl_knoten(anzahl_knoten), m_knoten(new knoten[anzahl_knoten])
{
}

graph::~graph()
{
    delete[] m_knoten;
}

void graph::einfuegen(int nummer, const knoten& neuer_knoten)
{
    m_knoten[nummer] = neuer_knoten;
}

// Ein Nachfolger allein wird ohne Zufallszahl genommen, damit ein Weg ohne Verzweigung
// nur vom Startknoten abhaengt.
folge graph::zufallsfolge(int laenge, zufall& quelle) const
{
    if (laenge < 1)
        return folge(0, nullptr);
    if (m_anzahl_knoten < 1) {
        const int anfangston = 0;
        return folge(1, &anfangston);
    }
    int* werte = new int[laenge];
    int summe = 0;
    werte[0] = summe;
    int anzahl = 1;
    int k = quelle.zufallszahl_bis(m_anzahl_knoten);
    while (anzahl < laenge) {
        summe += m_knoten[k].get_wert();
        werte[anzahl++] = summe;
        const int nachfolger = m_knoten[k].get_anzahl_adjazenzen();
        if (nachfolger == 0)
            break;
        k = m_knoten[k].get_adjazenz_nummer(nachfolger == 1 ? 0 : quelle.zufallszahl_bis(nachfolger));
    }
    const folge ergebnis(anzahl, werte);
    delete[] werte;
    return ergebnis;
}
