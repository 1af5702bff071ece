// Whole numbers of the command line through std::from_chars.
#include "zahl.h"

#include <charconv>
#include <system_error>

// Parses into a local, copied out only after every check.
bool ganze_zahl_lesen(std::string_view text, long long von, long long bis, long long& wert)
{
    long long zahl = 0;
    const char* const ende = text.data() + text.size();
    const std::from_chars_result ergebnis = std::from_chars(text.data(), ende, zahl);
    // Overflow or empty text sets ec; "12x" yields 12 but stops ptr before ende.
    if (ergebnis.ec != std::errc() || ergebnis.ptr != ende || zahl < von || zahl > bis)
        return false;
    wert = zahl;
    return true;
}
