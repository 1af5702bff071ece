// Starting a helper program (lilypond, fluidsynth, dot) with an argument list, never through a
// command interpreter: in a folder of choice, its output discarded, optionally under a time limit.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// How a helper program ended.
struct programmende {
    enum art_t {
        fertig,          // exit status 0
        fehlgeschlagen,  // another exit status or a signal
        nicht_gestartet, // the program could not be started (not installed, folder missing)
        zeit_abgelaufen  // it ran past its time limit and was ended with all its children
    };
    art_t art = fertig;
    int status = 0;       // the wait status when it ran
    int fehlernummer = 0; // errno when it could not be started

    // Why it did not succeed, in German: "Exit-Status 1.", "beendet durch Signal 9.", ...
    std::string grund() const;
};

// Runs argumente[0] (looked up on the search path) with the whole list as its arguments in the
// folder `ordner` (the caller's folder stays the same), standard input, output and error on
// /dev/null, SIGPIPE and SIGXFSZ at their default actions, in a process group of its own. With a
// zeitgrenze above zero the group is killed once it has passed. Waits for the program.
// REQUIRES: argumente not empty.
programmende programm_ausfuehren(const std::vector<std::string>& argumente, const std::string& ordner,
                                 std::chrono::milliseconds zeitgrenze = std::chrono::milliseconds(0));
