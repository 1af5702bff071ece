// Zufallsquelle des Spaziergangs ueber den prozessweiten Generator.
#include "zufall.h"

#include <cstdlib>
#include <ctime>

zufall::zufall()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

int zufall::zufallszahl() const
{
    return std::rand();
}

int zufall::zufallszahl_bis(int n) const
{
    return zufallszahl() % n;
}
