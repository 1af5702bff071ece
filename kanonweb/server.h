// The HTTP interface: the page, the options of both programs, graphs, counts, canons and their
// files, each request checked by the programs' own parsers and answered in German JSON.
#pragma once

#include "werkstatt.h"

#include <memory>

namespace httplib {
class Server;
}

namespace kanonweb {

// Sets up the routes of `server` on the work of `werk`, which outlives it.
void wege_einrichten(httplib::Server& server, werkstatt& werk);

// The parameters of a query string in their order, decoded as a browser encodes them.
parameterliste parameter_lesen(const std::string& abfrage);

} // namespace kanonweb
