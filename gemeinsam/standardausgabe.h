// Standard output through a checked buffer: a full disk or a failing device is reported at the
// end of the run, a reader that went away (a closed pipe) ends the output quietly.
#pragma once

#include <streambuf>
#include <string>

#include "dateipuffer.h"

// While it lives, std::cout writes through a dateipuffer on descriptor 1; the destructor
// flushes and puts std::cout's own buffer back. One per program, made first thing in main.
class standardausgabe
{
public:
    standardausgabe();
    ~standardausgabe();
    standardausgabe(const standardausgabe&) = delete;
    standardausgabe& operator=(const standardausgabe&) = delete;

    // Flushes std::cout. False after a write failed for another reason than a closed pipe; then
    // one German line "<programm>: Die Standardausgabe kann nicht geschrieben werden (<grund>)."
    // is written to std::cerr.
    bool abschliessen(const std::string& programm);

private:
    dateipuffer m_puffer;
    std::streambuf* m_vorher;
};
