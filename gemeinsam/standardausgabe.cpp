// Standard output that knows why it failed.
#include "standardausgabe.h"

#include <unistd.h>

#include <iostream>

#include "dateiziel.h"

// Lends std::cout a buffer that records write errors; m_puffer is declared first, so it exists
// before rdbuf installs it.
standardausgabe::standardausgabe() : m_puffer(STDOUT_FILENO, true), m_vorher(std::cout.rdbuf(&m_puffer)) {}

standardausgabe::~standardausgabe()
{
    std::cout.flush();
    // Must precede m_puffer's destruction, or std::cout would keep a dangling pointer.
    std::cout.rdbuf(m_vorher);
}

bool standardausgabe::abschliessen(const std::string& programm)
{
    std::cout.flush();
    if (m_puffer.fehlernummer() == 0)
        return true;
    std::cerr << programm << ": Die Standardausgabe kann nicht geschrieben werden ("
              << fehlergrund(m_puffer.fehlernummer()) << ")." << std::endl;
    return false;
}
