// The title of the score: any text in UTF-8, kept to what both score formats can show.
#pragma once

#include <string>

namespace kanonsatz {

// True when text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// form, no surrogate, nothing above U+10FFFF.
bool ist_utf8(const std::string& text);

// The title as the score shows it: every control character (U+0000 to U+001F, U+007F to
// U+009F, line breaks and tabs included) and the non-characters U+FFFE and U+FFFF become one
// blank each, since a title is one printed line and XML cannot carry them. Everything else,
// backslashes, quotes and braces included, stays; the writers quote it for their format.
// REQUIRES: ist_utf8(text).
std::string titel_bereinigt(const std::string& text);

} // namespace kanonsatz
