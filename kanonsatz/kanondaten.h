// What the composer makes of the graph file: the entry schema and the canon graph, built from
// the records that the shared reader (graphendatei.h) checked.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "einsatzschema.h"
#include "graph.h"

namespace kanonsatz {

// What the graph file describes; after a successful load both parts exist.
struct kanondaten {
    std::unique_ptr<einsatzschema> schema;
    std::unique_ptr<graph> kanongraph;
};

// Reads schema and graph from eingabe with graphendaten_lesen, which checks every number before
// it is used. At the first problem it writes one German line with dateiname, line and what was
// expected to meldungen and returns false. On true every node and successor number is a node
// of the graph. Memory grows with what the file holds, not with the counts it announces.
bool graphendatei_laden(std::istream& eingabe, const std::string& dateiname, kanondaten& daten,
                        std::ostream& meldungen);

} // namespace kanonsatz
