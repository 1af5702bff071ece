// Console streams of the builder's dialogue: where the transcript goes, where answers come from,
// and where the messages beyond the transcript (bad input, early end, failed save) go. The stages
// write to the transcript stream of the bauplatz they are handed instead.
#pragma once

#include <iosfwd>
#include <string>

namespace kanongraph {

// The streams of the current run; kanongraph_ausfuehren sets them and puts back the
// standard streams when it returns. They never hold a null pointer.
extern std::istream* konsole_ein;    // answers of the user, read as white-space separated tokens
extern std::ostream* konsole_aus;    // the transcript: prompts, progress messages, listing
extern std::ostream* konsole_fehler; // messages that are not part of the transcript

// Writes one transcript line and flushes it.
void zeile(const std::string& text);

// Writes one message line beside the transcript and flushes it.
void meldung(const std::string& text);

} // namespace kanongraph
