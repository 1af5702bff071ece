// Console streams of the builder and the two line writers.
#include "konsole.h"

#include <iostream>

namespace kanongraph {

std::istream* konsole_ein = &std::cin;
std::ostream* konsole_aus = &std::cout;
std::ostream* konsole_fehler = &std::cerr;

void zeile(const std::string& text)
{
    *konsole_aus << text << std::endl;
}

void meldung(const std::string& text)
{
    *konsole_fehler << text << std::endl;
}

} // namespace kanongraph
