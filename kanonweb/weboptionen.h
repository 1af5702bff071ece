// Command line of the web server kanonweb: address, port and the server's limit on the builder's
// node pool, read once at the program's edge into one value.
#pragma once

#include <iosfwd>

#include <string>

namespace kanonweb {

constexpr long standard_hoechstens_knoten = 25000000; // default of --hoechstens-knoten

// Everything the command line can set.
struct web_optionen {
    std::string adresse = "127.0.0.1";                   // the address the server listens on
    int port = 8080;                                     // its port; 0: one the system chooses
    long hoechstens_knoten = standard_hoechstens_knoten; // largest node pool a schema may be built with
};

// How reading the command line ended.
enum class aufrufende {
    laufen, // options read: start the server
    fertig, // --help or --version answered: exit status 0
    fehler  // a bad option or value, reported with the usage line: exit status 2
};

// Reads argv into opt; --help and --version write to aus, a bad option one German line naming
// it and the usage line to fehler.
aufrufende optionen_lesen(int argc, char* const* argv, web_optionen& opt, std::ostream& aus, std::ostream& fehler);

// The address of the page for a browser: "http://ADRESSE:PORT/", an IPv6 address in brackets.
std::string seitenadresse(const std::string& adresse, int port);

} // namespace kanonweb
