// The listing line by line: each value through the stream's operator<<, each line ended by std::endl.
#include "zeilenweise_liste.h"

#include "ausgabe.h"
#include "bauplatz.h"
#include "einstellungen.h"
#include "namen.h"

#include <ostream>
#include <vector>

namespace kanongraph {

// Writes the listing in two sections, the schema and the merged graph, each first as a table
// behind # for people and then as plain numbers for a machine. The graph section turns the
// successor lists round once to find the predecessors, then walks the node pool twice, for the
// table and for the numbers. Both walks take only nodes that are their own representative, in pool
// order, so both parts show the same nodes in the same sequence.
void zeilenweise_kgra_kopf(const einstellungen& e, std::ostream& aus)
{
    aus << "#Kanongraph zu folgendem Einsatzschema" << std::endl;
    aus << "#Stimme\tRhythm. Abs.\tInterv.Abs" << std::endl;
    for (int k = 1; k <= e.anz_stim; ++k) {
        aus << "#" << k << "\t" << e.r_abs[k - 1] << "\t" << e.i_abs[k - 1] << std::endl;
    }
    aus << "#Groesstmoeglicher Sprung: " << intervallname(e.maxsprung) << std::endl;
    aus << "#Quarte " << (e.quarte == quartenregel::konsonant ? "generell als Konsonanz" : "je nach Lage") << std::endl;
    aus << "#Maschinenlesbare Ausgabe des Kanonschemas" << std::endl;
    aus << e.anz_stim << " #Anzahl der Stimmen" << std::endl;
    for (int k = 0; k < e.anz_stim; ++k) {
        aus << e.r_abs[k] << " " << e.i_abs[k] << std::endl;
    }
}

// abzug shifts the numbering: 0 keeps the node numbers of the table, 1 makes them count from zero
// for the machine part.
static void nummern(std::ostream& aus, const listenelement* e, int abzug)
{
    for (; e != nullptr; e = e->naechstes) {
        aus << e->kn->nummer - abzug << " ";
    }
}

static int laenge(const listenelement* e)
{
    int n = 0;
    for (; e != nullptr; e = e->naechstes) {
        ++n;
    }
    return n;
}

static const char* richtung(int schritt)
{
    if (schritt < 0) {
        return "abw. ";
    }
    return schritt > 0 ? "aufw. " : "";
}

// Per node number: the numbers of the representatives with an entry for it, each time the
// entries are met in pool order and list order; the listing names them the other way round.
static std::vector<std::vector<int>> eintraege_fuer(const bauplatz& platz)
{
    // One slot more than there are nodes, so that a node number is the index itself: 3 nodes give
    // slots 0 to 3.
    std::vector<std::vector<int>> von(static_cast<std::size_t>(platz.graphknoten()) + 1);
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        if (k.vertreter == &k) {
            for (const listenelement* e = k.wohin; e != nullptr; e = e->naechstes) {
                if (e->kn != nullptr) {
                    von[static_cast<std::size_t>(e->kn->nummer)].push_back(k.nummer);
                }
            }
        }
    }
    return von;
}

void zeilenweise_kgraph(const bauplatz& platz, std::ostream& aus)
{
    const std::vector<std::vector<int>> vorgaenger = eintraege_fuer(platz);
    aus << "#Insgesamt " << platz.graphknoten() << " Knoten" << std::endl;
    aus << "#Nummer\tIntervall\tWohin\tWoher" << std::endl;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        if (k.vertreter == &k) {
            // The name is looked up by size alone and the sign becomes a word: -4 gives the name
            // of 4 and "abw. ", while 0 gets no direction.
            aus << "#" << k.nummer << "\t" << intervallname(k.intervall < 0 ? -k.intervall : k.intervall) << " "
                << richtung(k.intervall) << "\t";
            nummern(aus, k.wohin, 0);
            aus << "\t";
            const std::vector<int>& von = vorgaenger[static_cast<std::size_t>(k.nummer)];
            // Read backwards: if nodes 1 and 3 were met in that order, the line shows "3 1 ".
            for (auto v = von.rbegin(); v != von.rend(); ++v) {
                aus << *v << " ";
            }
            aus << std::endl;
        }
    }
    aus << "#Fuer die Berechnung: " << platz.knoten_vergeben() << " Knoten " << platz.listenelemente_vergeben()
        << " Kanten" << std::endl;
    aus << "#Maschinenlesbare Ausgabe" << std::endl;
    aus << platz.graphknoten() << " #Anzahl der Knoten" << std::endl;
    aus << "#Nummer\tIntervall\tAnzahl der Adjazenzen\tWohin" << std::endl;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        if (k.vertreter == &k) {
            // The length comes before the successors so that a reader knows how many follow: node
            // 5 with interval -3 and successors 2 and 7 gives "4 -3 2 1 6 ".
            aus << k.nummer - 1 << " " << k.intervall << " " << laenge(k.wohin) << " ";
            nummern(aus, k.wohin, 1);
            aus << std::endl;
        }
    }
}

} // namespace kanongraph
