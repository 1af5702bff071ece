// Tests of the walk's random source: the seed of a run without options.
#include "zufall.h"

#include <cstdint>
#include <ctime>

#include <gtest/gtest.h>

using namespace kanonsatz;

namespace {

// A run without a given seed takes the calendar second, as the composer always has.
TEST(Zufall, StartwertDerUhrIstDieSekunde)
{
    for (;;) {
        const std::time_t vorher = std::time(nullptr);
        const std::uint32_t startwert = zufall::startwert_der_uhr();
        if (std::time(nullptr) == vorher) {
            EXPECT_EQ(startwert, static_cast<std::uint32_t>(vorher));
            return;
        }
    }
}

} // namespace
