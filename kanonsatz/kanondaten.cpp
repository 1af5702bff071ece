// The composer's schema and graph, filled from the graph file's records.
#include "kanondaten.h"

#include "graphendatei.h"

namespace kanonsatz {

bool graphendatei_laden(std::istream& eingabe, const std::string& dateiname, kanondaten& daten, std::ostream& meldungen)
{
    graphendaten gelesen;
    if (!graphendaten_lesen(eingabe, dateiname, gelesen, meldungen))
        return false;
    const int anzahl_stimmen = static_cast<int>(gelesen.stimmen.size());
    daten.schema.reset(new einsatzschema(anzahl_stimmen));
    for (int i = 0; i < anzahl_stimmen; ++i)
        daten.schema->einfuegen(i, stimme(gelesen.stimmen[i].first, gelesen.stimmen[i].second));
    const int anzahl_knoten = static_cast<int>(gelesen.schritt.size());
    daten.kanongraph.reset(new graph(anzahl_knoten));
    for (int k = 0; k < anzahl_knoten; ++k) {
        const std::vector<int>& nachfolger = gelesen.nachfolger[k];
        daten.kanongraph->einfuegen(k,
                                    knoten(gelesen.schritt[k], static_cast<int>(nachfolger.size()), nachfolger.data()));
    }
    return true;
}

} // namespace kanonsatz
