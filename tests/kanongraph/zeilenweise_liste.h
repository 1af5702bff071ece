// The listing written line by line with the stream's own formatting and a flush after every
// line: the measure for the listing the program writes in pieces.
#pragma once

#include <iosfwd>

namespace kanongraph {

struct einstellungen;
class bauplatz;

// The schema section, as kgra_kopf writes it.
void zeilenweise_kgra_kopf(const einstellungen& e, std::ostream& aus);

// The graph section, as kgraph writes it. REQUIRES: the graph is counted and numbered.
void zeilenweise_kgraph(const bauplatz& platz, std::ostream& aus);

} // namespace kanongraph
