// The seed line that kanonsatz writes on standard error when it seeds its walk with the clock.
#ifndef KANON_TESTS_STARTWERTZEILE_H
#define KANON_TESTS_STARTWERTZEILE_H

#include <cstdint>
#include <string>

// The messages behind the seed line. The first line must read exactly
// "Startwert N (wiederholen mit: kanonsatz --startwert N)" with one decimal N from 0 to
// 4294967295, written twice alike; then `startwert` (when given) receives N. Otherwise the result
// is "<keine Startwertzeile>" and the messages, so that any comparison fails and shows them.
std::string ohne_startwertzeile(const std::string& meldungen, std::uint32_t* startwert = nullptr);

#endif
