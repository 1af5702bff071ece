// The composer's schema and graph, filled from the graph file's records.
#include "kanondaten.h"

#include "graphendatei.h"

namespace kanonsatz {

bool graphendatei_laden(std::istream& eingabe, const std::string& dateiname, kanondaten& daten, std::ostream& meldungen)
{
    graphendaten gelesen;
    if (!graphendaten_lesen(eingabe, dateiname, gelesen, meldungen))
        return false;
    daten.schema.reset(new einsatzschema(static_cast<int>(gelesen.stimmen.size())));
    for (std::size_t i = 0; i < gelesen.stimmen.size(); ++i)
        daten.schema->einfuegen(static_cast<int>(i), stimme(gelesen.stimmen[i].first, gelesen.stimmen[i].second));
    daten.kanongraph.reset(new graph(static_cast<int>(gelesen.schritt.size())));
    for (std::size_t k = 0; k < gelesen.schritt.size(); ++k) {
        const std::vector<int>& nachfolger = gelesen.nachfolger[k];
        daten.kanongraph->einfuegen(static_cast<int>(k),
                                    knoten(gelesen.schritt[k], static_cast<int>(nachfolger.size()), nachfolger.data()));
    }
    return true;
}

} // namespace kanonsatz
