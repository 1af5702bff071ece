// Tests of the title's characters: which texts are UTF-8, and what the score shows of them.
#include "titel.h"

#include <string>

#include <gtest/gtest.h>

using namespace kanonsatz;

namespace {

TEST(Titel, WohlgeformtesUtf8)
{
    const struct {
        std::string text;
        bool gut;
    } faelle[] = {
        {"", true},
        {"Kanon", true},
        {"Kanon f\xc3\xbcr J\xc3\xb6rg", true}, // two-byte characters
        {"\xe2\x99\xaa \xe2\x80\x93", true},    // three bytes: note sign, en dash
        {"\xf0\x9d\x84\x9e", true},             // four bytes: G clef U+1D11E
        {"\xf4\x8f\xbf\xbf", true},             // U+10FFFF, the last one
        {"\xef\xbf\xbf", true},                 // U+FFFF is UTF-8, though no character
        {std::string("a\0b", 3), true},
        {"\x80", false},  // continuation without a start
        {"K\xc3", false}, // ends inside a character
        {"\xe2\x99", false},
        {"\xc3\x28", false}, // no continuation byte
        {"\xc0\xaf", false}, // overlong "/"
        {"\xc1\xbf", false},
        {"\xe0\x80\xaf", false},     // overlong in three bytes
        {"\xf0\x8f\xbf\xbf", false}, // overlong in four bytes
        {"\xed\xa0\x80", false},     // surrogate U+D800
        {"\xed\xbf\xbf", false},     // surrogate U+DFFF
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(ist_utf8(fall.text), fall.gut) << testing::PrintToString(fall.text);
}

TEST(Titel, SteuerzeichenWerdenLeerzeichen)
{
    const struct {
        std::string text;
        std::string bereinigt;
    } faelle[] = {
        {"Kanon", "Kanon"},
        {"", ""},
        {"Zeile 1\nZeile 2\r\n", "Zeile 1 Zeile 2  "},
        {"a\tb\x01"
         "c\x1b[31md\x1f",
         "a b c [31md "},
        {std::string("a\0b", 3), "a b"},
        {"a\x7f"
         "b",
         "a b"},
        {"a\xc2\x80"
         "b\xc2\x9f"
         "c",
         "a b c"},                                                  // C1 controls U+0080, U+009F
        {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},                   // no-break space and copyright stay
        {"\xef\xbf\xbe\xef\xbf\xbf\xef\xbf\xbd", "  \xef\xbf\xbd"}, // U+FFFE, U+FFFF go, U+FFFD stays
        {"\\ \" ' { } # $ % & < >", "\\ \" ' { } # $ % & < >"},
        {"\xf0\x9d\x84\x9e f\xc3\xbcr", "\xf0\x9d\x84\x9e f\xc3\xbcr"},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(titel_bereinigt(fall.text), fall.bereinigt) << testing::PrintToString(fall.text);
}

} // namespace
