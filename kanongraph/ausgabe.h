// Listing of the entry schema and the canon graph, on the console and in "graphendatei.txt".
// Comment lines begin with "#"; the plain numbers between them are what kanonsatz reads, in the
// format stated in graphendatei.h.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct ersetzungsfehler;

namespace kanongraph {

struct einstellungen;
class bauplatz;

// Writes the schema section: voices, distances, largest leap, fourth rule.
void kgra_kopf(const einstellungen& e, std::ostream& aus);

// Writes the graph section of the graph in platz: the numbered graph nodes with successors and
// predecessors. REQUIRES: the graph is counted, its predecessor entries are taken
// (inzidenzlisten_erstellen) and it is numbered.
void kgraph(const bauplatz& platz, std::ostream& aus);

// The schema and graph sections of the graph in platz as text, in pieces in their order: the
// bytes kgra_kopf and kgraph write, formatted once on up to `faeden` threads for the listing and
// the graph file. REQUIRES: as kgraph.
using graphtext = std::vector<std::string>;
graphtext graph_formatieren(const einstellungen& e, const bauplatz& platz, int faeden);

// Writes the pieces in order while the stream takes them, then flushes it.
void text_schreiben(const graphtext& text, std::ostream& aus);

// The same bytes formatted as they are written, a few pieces at a time, for a text needed once;
// each piece goes into `auch` as well while that stream is good, however `aus` fares. On several
// threads `auch` takes its pieces on a thread of its own. REQUIRES: `auch` is not `aus`.
void graph_schreiben(const einstellungen& e, const bauplatz& platz, int faeden, std::ostream& aus,
                     std::ostream* auch = nullptr);

// Replaces the graph file `dateiname` by the text, as speichern below.
bool speichern(const graphtext& text, const std::string& dateiname, std::ostream& meldungen);

// Replaces the graph file `dateiname` by the schema and graph sections of the graph in platz,
// formatted on up to `faeden` threads. The text goes to a temporary file of a unique name beside
// it first, so that a failed save leaves the old file untouched and parallel runs never share a
// temporary file. Returns false after reporting the failure in one line on `meldungen`.
bool speichern(const einstellungen& e, const bauplatz& platz, const std::string& dateiname, std::ostream& meldungen,
               int faeden = 1);

// Replaces the file `dateiname` by what `schreiben` writes, through a temporary file beside it.
// On failure one line on `meldungen` names the file as `art` (e.g. "Graphendatei") and false comes back.
bool datei_ersetzen_oder_melden(const std::string& art, const std::string& dateiname,
                                const std::function<void(std::ostream&)>& schreiben, std::ostream& meldungen);
// That line for a replacement that failed as `fehler` says.
void ersetzungsfehler_melden(const std::string& art, const std::string& dateiname, const ersetzungsfehler& fehler,
                             std::ostream& meldungen);

} // namespace kanongraph
