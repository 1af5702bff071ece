// The console of one run of the builder as a value: where answers come from, where the
// transcript goes and where the messages beside it go. The dialogue is handed one; the stages
// are handed the transcript (in their bauplatz) and the message stream they write to.
#pragma once

#include <iosfwd>
#include <string>

namespace kanongraph {

// Refers to three streams that outlive it; copying it shares them.
struct konsole {
    std::istream& ein;    // answers of the user, read as white-space separated tokens
    std::ostream& aus;    // the transcript: prompts, progress messages, listing
    std::ostream& fehler; // messages that are not part of the transcript

    // Writes one transcript line and flushes it.
    void zeile(const std::string& text) const;
    // Writes one message line beside the transcript and flushes it.
    void meldung(const std::string& text) const;
};

} // namespace kanongraph
