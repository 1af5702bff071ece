// Tests of note names and MIDI numbers of diatonic pitches, around the octaves and the edges of
// MIDI's range.
#include "tonname.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

using namespace kanonsatz;

namespace {

// In each row tonhoehe is 7 * oktave + stufe with stufe from 0 to 6, so division rounds down: -1
// is octave -1, step 6, where C++ alone would give 0 and -1. Hence the -1 and the 7 + in the
// INT_MIN row, whose remainder is -2 and whose step is 5.
TEST(Tonname, NamenOktavenUndMidiNummern)
{
    const struct {
        int tonhoehe;
        const char* name;
        int oktave;
        int stufe;
        long midi;
    } faelle[] = {
        {0, "c'", 0, 0, 60},
        {1, "d'", 0, 1, 62},
        {2, "e'", 0, 2, 64},
        {3, "f'", 0, 3, 65},
        {4, "g'", 0, 4, 67},
        {5, "a'", 0, 5, 69},
        {6, "b'", 0, 6, 71},
        {7, "c''", 1, 0, 72},
        {-1, "b", -1, 6, 59},
        {-7, "c", -1, 0, 48},
        {-8, "b,", -2, 6, 47},
        {-14, "c,", -2, 0, 36},
        {-15, "b,,", -3, 6, 35},
        {-35, "c,,,,", -5, 0, 0},
        {-36, "b,,,,,", -6, 6, -1},
        {39, "g''''''", 5, 4, 127},
        {40, "a''''''", 5, 5, 129},
        {-42, "c,,,,,", -6, 0, -12},
        {INT_MAX, nullptr, INT_MAX / 7, INT_MAX % 7, 0},
        {INT_MIN, nullptr, INT_MIN / 7 - 1, 7 + INT_MIN % 7, 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.tonhoehe);
        EXPECT_EQ(oktave_von(fall.tonhoehe), fall.oktave);
        EXPECT_EQ(stufe_von(fall.tonhoehe), fall.stufe);
        // The two extreme pitches are checked for octave and step alone; their midi value 0 is
        // never compared, and a null name must not reach the string comparison.
        if (fall.name == nullptr)
            continue;
        EXPECT_EQ(tonname(fall.tonhoehe), fall.name);
        EXPECT_EQ(midi_tonnummer(fall.tonhoehe), fall.midi);
    }
}

} // namespace
