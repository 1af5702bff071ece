// The graph file as the end-to-end tests read it, independently of the composer's reader, and
// the test whether a melody is a walk of that graph.
#pragma once

#include <string>
#include <vector>

// The canon graph as the graph file's numbers give it: the step and the successors of each node,
// and on a tonal graph each node's pitch class (that of the note before its step).
struct gespeicherter_graph {
    std::vector<int> schritt;
    std::vector<std::vector<int>> nachfolger;
    std::vector<int> tonklasse{}; // empty when the graph is not tonal
};

// Reads the machine-readable numbers of a graph file (comments run from "#" to the line end),
// the pitch classes of its node details when it is tonal.
gespeicherter_graph lies_graphendatei(const std::string& text);

// True when some walk along the graph's edges, starting anywhere, sings the melody's steps; on a
// tonal graph each node of the walk carries the pitch class of the note before its step, the
// melody's first note being of pitch class `grundklasse`.
bool ist_weg_im_graphen(const std::vector<int>& melodie, const gespeicherter_graph& graph, int grundklasse = 0);
