// Tests of the option numbers' one grammar.
#include "zahl.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Runs ganze_zahl_lesen over a table of texts with inclusive bounds von and bis, checking both the
// verdict and the output value. Accepted are an optional minus and decimal digits, leading zeros
// included; a plus, blanks, trailing characters and values out of range are refused, even one too
// long for long long.
TEST(Zahl, EineGrammatikFuerBeideProgramme)
{
    const struct {
        const char* text;
        long long von;
        long long bis;
        bool gilt;
        long long wert;
    } faelle[] = {
        {"7", 1, 7, true, 7},
        {"007", 1, 100, true, 7},
        {"-35", -35, 35, true, -35},
        {"-0", 0, 9, true, 0},
        {"4294967295", 0, UINT32_MAX, true, 4294967295},
        {"4294967296", 0, UINT32_MAX, false, 0},
        {"99999999999999999999999", 0, UINT32_MAX, false, 0},
        {"0", 1, 7, false, 0},
        {"8", 1, 7, false, 0},
        {"-36", -35, 35, false, 0},
        {"+7", 1, 7, false, 0},
        {"", 0, 9, false, 0},
        {"-", 0, 9, false, 0},
        {"--5", -9, 9, false, 0},
        {" 5", 0, 9, false, 0},
        {"5 ", 0, 9, false, 0},
        {"12abc", 0, 100, false, 0},
        {"0x10", 0, 100, false, 0},
        {"1e2", 0, 1000, false, 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.text);
        long long wert = -1;
        EXPECT_EQ(ganze_zahl_lesen(fall.text, fall.von, fall.bis, wert), fall.gilt);
        // No accepted row yields -1, so the starting value reveals a write on refusal; wert in
        // refused rows is not compared.
        EXPECT_EQ(wert, fall.gilt ? fall.wert : -1) << "a refused text leaves the value untouched";
    }
}

} // namespace
