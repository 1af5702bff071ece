// The line writers of the builder's console.
#include "konsole.h"

#include <ostream>

namespace kanongraph {

void konsole::zeile(const std::string& text) const
{
    aus << text << std::endl;
}

void konsole::meldung(const std::string& text) const
{
    fehler << text << std::endl;
}

} // namespace kanongraph
