// Random source of the walk over the process-wide generator.
#include "zufall.h"

#include <cstdlib>
#include <ctime>

namespace kanonsatz {

zufall::zufall(std::uint32_t startwert)
{
    std::srand(startwert);
}

std::uint32_t zufall::startwert_der_uhr()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}

int zufall::zufallszahl()
{
    return std::rand();
}

int zufall::zufallszahl_bis(int n)
{
    return zufallszahl() % n;
}

} // namespace kanonsatz
