// The canon graph as a picture: Graphviz DOT text, which `dot -Tsvg` draws.
#pragma once

#include <iosfwd>
#include <string>

namespace kanongraph {

struct einstellungen;
class bauplatz;

// Writes the numbered graph of platz as DOT: one node per graph node, labelled with its number
// and step name as in the listing, and the listing's edges in its order.
// REQUIRES: the graph is numbered.
void bild_schreiben(const einstellungen& e, const bauplatz& platz, std::ostream& aus);

// Replaces the file `dateiname` by the picture; false after reporting the failure in one line on `meldungen`.
bool bild_speichern(const einstellungen& e, const bauplatz& platz, const std::string& dateiname,
                    std::ostream& meldungen);

} // namespace kanongraph
