// Which nodes a melody may begin and end with: on a tonal graph only the nodes of the
// Grundton's pitch class begin one, on a graph with end marks only marked nodes end one.
#pragma once

#include <string>
#include <vector>

namespace kanonsatz {

// A value; an empty list admits every node.
struct randknoten {
    std::vector<char> anfang;  // per node 1 when a melody may begin with it
    std::vector<char> schluss; // per node 1 when a melody may end with it
    // What the lists ask of a melody, for messages ("auf dem Grundton d beginnt und auf einem
    // Schlussknoten endet"); empty when they admit every node.
    std::string beschreibung;

    bool darf_beginnen(int k) const { return anfang.empty() || anfang[static_cast<std::size_t>(k)] != 0; }
    bool darf_enden(int k) const { return schluss.empty() || schluss[static_cast<std::size_t>(k)] != 0; }
};

} // namespace kanonsatz
