// Der Kanongraph des Komponisten: besitzt ein Feld von Knoten, nach Knotennummer indiziert,
// und zieht daraus durch einen Zufallsspaziergang die Melodie der ersten Stimme.
#ifndef KANONSATZ_GRAPH_H
#define KANONSATZ_GRAPH_H

#include "folge.h"
#include "knoten.h"
#include "zufall.h"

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

    // Value 0 is 0, each further one the running sum of the steps of the visited nodes; ends
    // after laenge values or at a node without successors. Draws the start node and each
    // choice among several successors from quelle, in the order of the walk. laenge < 1 gives
    // the empty sequence, a graph without nodes only the first note 0.
    folge zufallsfolge(int laenge, zufall& quelle) const;

private:
    int m_anzahl_knoten;
    knoten* m_knoten;
};

#endif
