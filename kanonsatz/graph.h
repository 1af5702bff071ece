// Der Kanongraph des Komponisten: besitzt ein Feld von Knoten, nach Knotennummer indiziert,
// und zieht daraus durch einen Zufallsspaziergang die Melodie der ersten Stimme.
#ifndef KANONSATZ_GRAPH_H
#define KANONSATZ_GRAPH_H

#include "folge.h"
#include "knoten.h"

// Wird mit seiner endgueltigen Knotenzahl angelegt, alle Knoten leer (Schritt 0, keine
// Nachfolger), und Knoten fuer Knoten gefuellt. Wird nie kopiert (eigenes Knotenfeld).
// Nachfolgernummern muessen Knotennummern dieses Graphen sein; der Graph prueft das nicht.
class graph
{
public:
    // REQUIRES: anzahl_knoten >= 0.
    explicit graph(int anzahl_knoten);
    ~graph();
    graph(const graph&) = delete;
    graph& operator=(const graph&) = delete;

    int get_anzahl_knoten() const { return m_anzahl_knoten; }
    // Macht Knoten nummer zu einer tiefen Kopie von neuer_knoten; ein zweites Einfuegen ersetzt.
    // REQUIRES: 0 <= nummer < get_anzahl_knoten().
    void einfuegen(int nummer, const knoten& neuer_knoten);
    const knoten& get_knoten(int nummer) const { return m_knoten[nummer]; }

    // Wert 0 ist 0, jeder weitere die laufende Summe der Schritte besuchter Knoten; endet nach
    // laenge Werten oder an einem Knoten ohne Nachfolger. laenge < 1 ergibt die leere Folge,
    // ein Graph ohne Knoten nur den Anfangston 0.
    folge zufallsfolge(int laenge) const;

private:
    int m_anzahl_knoten;
    knoten* m_knoten;
};

#endif
