// The composer's schema and graph, filled from the graph file's records.
#include "kanondaten.h"

#include "graphendatei.h"
#include "tonname.h"

namespace kanonsatz {

// The records go into a local first, so a failed read returns before daten is touched and its
// former schema and graph stay as they were.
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
        // A node without successors passes the count 0, and data() may then be null.
        daten.kanongraph->einfuegen(static_cast<int>(k),
                                    knoten(gelesen.schritt[k], static_cast<int>(nachfolger.size()), nachfolger.data()));
    }
    // Has to come before tonklasse is moved out below, since a moved-from list no longer tells
    // whether the file had details.
    daten.mit_knotenangaben = !gelesen.tonklasse.empty();
    daten.tonal = gelesen.tonal;
    daten.schlussmarken = gelesen.schlussmarken;
    daten.tonklasse = std::move(gelesen.tonklasse);
    daten.schluss = std::move(gelesen.schluss);
    daten.anfang = std::move(gelesen.anfang);
    daten.einton = std::move(gelesen.einton);
    return true;
}

int grundton_fuer(const kanondaten& daten, int grundton)
{
    // Only a missing (negative) Grundton on a tonal graph becomes 0; randknoten_von uses the
    // result as an index into einton and so needs it at 0 or above there.
    return daten.tonal && grundton < 0 ? 0 : grundton;
}

randknoten randknoten_von(const kanondaten& daten, int grundton, int laenge, bool mit_schlussmarken)
{
    randknoten rand;
    std::vector<std::string> teile;
    const std::size_t anzahl = daten.tonklasse.size();
    // With a largest distance of 4, lengths 1 to 5 count as short.
    const bool kurz = daten.schlussmarken && laenge <= daten.schema->get_max_abstand() + 1;
    if (kurz && laenge == 1) {
        // One verdict is copied to every node, so either all may begin or none.
        rand.anfang.assign(anzahl, daten.einton[daten.tonal ? static_cast<std::size_t>(grundton) : 0]);
    } else if (daten.tonal || kurz) {
        // When neither condition holds, anfang stays empty, which erreichbarkeit reads as no
        // restriction on the first node.
        for (std::size_t k = 0; k < anzahl; ++k)
            rand.anfang.push_back((!daten.tonal || daten.tonklasse[k] == grundton) && (!kurz || daten.anfang[k] != 0));
    }
    if (daten.tonal)
        teile.push_back("auf dem Grundton " + std::string(1, deutscher_tonbuchstabe(grundton)) + " beginnt");
    if (daten.schlussmarken && mit_schlussmarken) {
        rand.schluss = daten.schluss;
        teile.emplace_back("auf einem Schlussknoten endet");
    }
    for (std::size_t i = 0; i < teile.size(); ++i)
        rand.beschreibung += (i == 0 ? "" : " und ") + teile[i];
    return rand;
}

} // namespace kanonsatz
