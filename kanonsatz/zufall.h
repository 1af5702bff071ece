// Random source of the walk: a thin face over the standard library's srand/rand, seeded by its
// creator, so that a seed given on the command line repeats a walk exactly.
#pragma once

#include <cstdint>

namespace kanonsatz {

// Holds no data of its own; the generator behind it belongs to the whole process, so only the
// newest source gives the draws of its seed. Created with the clock's seed (startwert_der_uhr)
// it draws what the composer has always drawn in that calendar second. Not copied, so that a
// walk draws from the one source it was handed.
class zufall
{
public:
    explicit zufall(std::uint32_t startwert);
    zufall(const zufall&) = delete;
    zufall& operator=(const zufall&) = delete;

    // The calendar time in whole seconds, as the seed of a run without any option.
    static std::uint32_t startwert_der_uhr();
    // The calendar time in nanoseconds, its high and low 32 bits combined by xor, as the seed
    // of a run with options but without a given seed: runs within one second differ.
    static std::uint32_t startwert_der_uhr_in_nanosekunden();

    int zufallszahl();
    // The next number modulo n, so 0 to n - 1. REQUIRES: n >= 1.
    int zufallszahl_bis(int n);
};

} // namespace kanonsatz
