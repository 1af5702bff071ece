// Whole numbers on the command line, one grammar for both programs' options.
#pragma once

#include <string_view>

// Reads all of `text` as a whole number from von to bis into `wert`; false (and `wert`
// untouched) otherwise. The grammar is std::from_chars's for base 10: an optional minus sign,
// then one or more decimal digits, leading zeros allowed, nothing else: no plus sign (so "+7"
// is refused), no blank, no base prefix, no character behind the digits.
bool ganze_zahl_lesen(std::string_view text, long long von, long long bis, long long& wert);
