// Random source of the walk over the process-wide generator.
#include "zufall.h"

#include <chrono>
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

std::uint32_t zufall::startwert_der_uhr_in_nanosekunden()
{
    const auto seit_1970 = std::chrono::system_clock::now().time_since_epoch();
    const auto nanosekunden =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(seit_1970).count());
    // The low 32 bits alone wrap about every 4.3 seconds; the xor lets the slower high half change
    // the seed too.
    return static_cast<std::uint32_t>(nanosekunden ^ (nanosekunden >> 32));
}

int zufall::zufallszahl()
{
    return std::rand();
}

int zufall::zufallszahl_bis(int n)
{
    // std::rand never returns a negative number, so the remainder stays within 0 to n - 1; n = 0
    // would divide by zero.
    return zufallszahl() % n;
}

} // namespace kanonsatz
