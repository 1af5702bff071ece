// The page's files (HTML, CSS, JavaScript from kanonweb/seite/), built into the program, so that
// the server needs nothing from elsewhere to show its page.
#pragma once

#include <cstddef>
#include <string>

namespace kanonweb {

struct seitendatei {
    const char* name; // "index.html"
    const unsigned char* daten;
    std::size_t groesse;
};

// The file of `name`, or null.
const seitendatei* seitendatei_finden(const std::string& name);

} // namespace kanonweb
