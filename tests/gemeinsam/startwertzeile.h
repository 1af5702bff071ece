// The seed line that kanonsatz writes on standard error when it seeds its walk with the clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The messages behind the seed line. The first line (a line end inside a quoted word does not
// end it) must read exactly
// "Startwert N (wiederholen mit: kanonsatz W1 W2 ... --startwert N)" with one decimal N from 0 to
// 4294967295, written twice alike, and between "kanonsatz" and "--startwert" the words of the
// command line (none for a run without options), each as a POSIX shell reads it: a word of only
// [A-Za-z0-9_./:=,+-] bare, any other in single quotes with each quote written as '\''. Then
// `startwert` (when given) receives N and `wiederholung` (when given) the words of the command
// after "kanonsatz", read back as the shell would, "--startwert" and N included. Otherwise the
// result is "<keine Startwertzeile>" and the messages, so that any comparison fails and shows them.
std::string ohne_startwertzeile(const std::string& meldungen, std::uint32_t* startwert = nullptr,
                                std::vector<std::string>* wiederholung = nullptr);
