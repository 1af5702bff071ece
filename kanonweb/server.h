// The HTTP interface: the page, the options of both programs, graphs, counts, canons and their
// files, each request checked by the programs' own parsers and answered in German JSON.
#pragma once

#include "werkstatt.h"

#include <memory>

namespace httplib {
class Server;
struct Response;
} // namespace httplib

namespace kanonweb {

// Sets up the routes of `server` on the work of `werk`, which outlives it.
void wege_einrichten(httplib::Server& server, werkstatt& werk);

// Answers the interface's request `weg` ("graph", "kanon", "datei/pdf", ...) with the parameters
// `liste`: JSON or the file, a German JSON message for every fault.
void api_beantworten(werkstatt& werk, const std::string& weg, const parameterliste& liste, httplib::Response& antwort);

// The parameters of a query string in their order, decoded as a browser encodes them; a piece
// without a name is passed over.
parameterliste parameter_lesen(const std::string& abfrage);

} // namespace kanonweb
