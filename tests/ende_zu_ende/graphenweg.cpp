// Reading the graph file's numbers and following a melody through the graph.
#include "graphenweg.h"

#include <set>
#include <sstream>

// Reads the machine-readable numbers of a graph file (comments run from "#" to the line end).
gespeicherter_graph lies_graphendatei(const std::string& text)
{
    std::istringstream zeilen(text);
    std::ostringstream zahlen;
    std::string zeile;
    while (std::getline(zeilen, zeile))
        zahlen << zeile.substr(0, zeile.find('#')) << '\n';
    std::istringstream ein(zahlen.str());
    int stimmen = 0;
    ein >> stimmen;
    for (int i = 0; i < 2 * stimmen; ++i) {
        int abstand = 0;
        ein >> abstand;
    }
    std::size_t anzahl = 0;
    ein >> anzahl;
    gespeicherter_graph graph{std::vector<int>(anzahl), std::vector<std::vector<int>>(anzahl)};
    for (std::size_t i = 0; i < anzahl; ++i) {
        std::size_t nummer = 0;
        std::size_t anzahl_nachfolger = 0;
        ein >> nummer;
        ein >> graph.schritt.at(nummer) >> anzahl_nachfolger;
        graph.nachfolger.at(nummer).resize(anzahl_nachfolger);
        for (int& naechster : graph.nachfolger.at(nummer))
            ein >> naechster;
    }
    // The node details: kind 1, the flags tonal and end marks, the one-note verdicts (seven on a
    // tonal graph), then per node its number, pitch class, end mark and beginning.
    int art = 0;
    int tonal = 0;
    int marken = 0;
    if (!(ein >> art >> tonal >> marken) || art != 1 || tonal != 1)
        return graph;
    for (int i = 0; i < 7; ++i) {
        int urteil = 0;
        ein >> urteil;
    }
    graph.tonklasse.resize(anzahl);
    for (std::size_t i = 0; i < anzahl; ++i) {
        std::size_t nummer = 0;
        int schluss = 0;
        int anfang = 0;
        ein >> nummer;
        ein >> graph.tonklasse.at(nummer) >> schluss >> anfang;
    }
    return graph;
}

namespace {

int klasse_von(int ton)
{
    return ((ton % 7) + 7) % 7;
}

} // namespace

// True when some walk along the graph's edges, starting anywhere, sings the melody's steps; on a
// tonal graph each node of the walk carries the pitch class of the note before its step.
bool ist_weg_im_graphen(const std::vector<int>& melodie, const gespeicherter_graph& graph, int grundklasse)
{
    std::set<std::size_t> moegliche; // nodes that may stand for the current step
    for (std::size_t k = 0; k < graph.schritt.size(); ++k)
        moegliche.insert(k);
    for (std::size_t j = 1; j < melodie.size(); ++j) {
        const int klasse = klasse_von(grundklasse + melodie[j - 1]);
        std::set<std::size_t> passende;
        for (std::size_t k : moegliche)
            if (graph.schritt[k] == melodie[j] - melodie[j - 1] &&
                (graph.tonklasse.empty() || graph.tonklasse[k] == klasse))
                passende.insert(k);
        if (passende.empty())
            return false;
        moegliche.clear();
        for (std::size_t k : passende)
            for (int naechster : graph.nachfolger[k])
                moegliche.insert(static_cast<std::size_t>(naechster));
    }
    return !melodie.empty() && melodie[0] == 0;
}
