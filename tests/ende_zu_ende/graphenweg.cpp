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
    int anzahl = 0;
    ein >> anzahl;
    gespeicherter_graph graph{std::vector<int>(anzahl), std::vector<std::vector<int>>(anzahl)};
    for (int i = 0; i < anzahl; ++i) {
        int nummer = 0;
        int anzahl_nachfolger = 0;
        ein >> nummer;
        ein >> graph.schritt.at(nummer) >> anzahl_nachfolger;
        graph.nachfolger.at(nummer).resize(anzahl_nachfolger);
        for (int& naechster : graph.nachfolger.at(nummer))
            ein >> naechster;
    }
    return graph;
}

// True when some walk along the graph's edges, starting anywhere, sings the melody's steps.
bool ist_weg_im_graphen(const std::vector<int>& melodie, const gespeicherter_graph& graph)
{
    std::set<int> moegliche; // nodes that may stand for the current step
    for (int k = 0; k < static_cast<int>(graph.schritt.size()); ++k)
        moegliche.insert(k);
    for (std::size_t j = 1; j < melodie.size(); ++j) {
        std::set<int> passende;
        for (int k : moegliche)
            if (graph.schritt[k] == melodie[j] - melodie[j - 1])
                passende.insert(k);
        if (passende.empty())
            return false;
        moegliche.clear();
        for (int k : passende)
            moegliche.insert(graph.nachfolger[k].begin(), graph.nachfolger[k].end());
    }
    return !melodie.empty() && melodie[0] == 0;
}
