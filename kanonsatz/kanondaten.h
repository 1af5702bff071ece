// What the composer makes of the graph file: the entry schema and the canon graph, built from
// the records that the shared reader (graphendatei.h) checked.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "einsatzschema.h"
#include "graph.h"
#include "randknoten.h"

namespace kanonsatz {

// What the graph file describes; after a successful load both parts exist.
struct kanondaten {
    std::unique_ptr<einsatzschema> schema;
    std::unique_ptr<graph> kanongraph;
    // The node details after the records (graphendatei.h); empty lists when the file has none.
    bool mit_knotenangaben = false;
    bool tonal = false;         // every node's pitch class is the one the builder judged
    bool schlussmarken = false; // only marked nodes may end a melody
    std::vector<int> tonklasse; // per node 0 (c) to 6 (h), -1 when not tonal
    std::vector<char> schluss;  // per node 1 when a melody may end with it
    std::vector<char> anfang;   // per node 1 when it stands for a child of the builder's tree root
    std::vector<char> einton;   // whether the melody of one note may end: by Grundton c to h on a tonal graph
};

// The pitch class of the leader's first note that a run asks for: on a tonal graph the one of
// --grundton, c without it; on another graph the one of --grundton, -1 without it.
int grundton_fuer(const kanondaten& daten, int grundton);

// The nodes a melody of `laenge` notes may begin and end with: on a tonal graph those of pitch
// class `grundton` begin (REQUIRES there: 0 <= grundton <= 6), on a graph with marks the marked
// ones end, unless mit_schlussmarken is false (a canon without closing bars). With marks a
// melody of 2 to largest rhythmic distance + 1 notes (fewer steps than a window) begins only on
// the nodes of the tree's top, whose marks judged exactly such melodies; one of one note, which
// visits no node, may be had (every node may begin) or not (none may) by the file's verdict on it.
randknoten randknoten_von(const kanondaten& daten, int grundton, int laenge, bool mit_schlussmarken = true);

// Reads schema and graph from eingabe with graphendaten_lesen, which checks every number before
// it is used. At the first problem it writes one German line with dateiname, line and what was
// expected to meldungen and returns false. On true every node and successor number is a node
// of the graph. Memory grows with what the file holds, not with the counts it announces.
bool graphendatei_laden(std::istream& eingabe, const std::string& dateiname, kanondaten& daten,
                        std::ostream& meldungen);

} // namespace kanonsatz
