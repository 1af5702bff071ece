// The frame every program of the system runs in: limits and closed pipes end in words, never in
// a signal or an abort.
#pragma once

// Ignores SIGPIPE and SIGXFSZ, so that a closed pipe and the file-size limit come back as the
// write errors EPIPE and EFBIG, reported where they arise; and lets GMP's allocation failures
// throw std::bad_alloc like new does; memory that threads free goes back to the system, not
// kept by the thread's arena. Called once, first thing in main.
void laufzeit_einrichten();
