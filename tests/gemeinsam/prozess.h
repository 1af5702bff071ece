// Child processes for the tests: a program started with an argument list, never through a
// command interpreter, in a working folder of choice, its standard input given as text, its
// standard output and error captured or written to files; optionally without root's rights and
// with limits on the size of every file it writes and on its memory; standard error on a
// pseudo-terminal; a reader of standard output that goes away early. Starting and waiting are
// separate steps, so that several children can run at once.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ordner.h"

// How a program is started. A child that cannot be prepared ends with status 120 (streams or
// working folder), 121 (file-size limit), 122 (user) or 123 (memory limit); one whose program cannot be executed
// ends with 127, as in a command interpreter.
struct aufruf {
    std::string programm;                                      // a path, or a name looked up on the search path
    std::vector<std::string> argumente;                        // without the program's name
    std::string arbeitsordner;                                 // empty: that of the test
    std::string eingabe;                                       // standard input, then end of file
    std::string suchpfad;                                      // PATH of the child; empty: that of the test
    std::vector<std::pair<std::string, std::string>> umgebung; // further variables of the child
    bool ohne_rechte = false;        // as root: as user and group 65534 (nobody); REQUIRES a path
    long groesste_datei = -1;        // limit on every file the child writes in bytes, -1: none;
                                     // it binds output files too, not captured streams
    long groesster_speicher = -1;    // limit on the child's address space in bytes (RLIMIT_AS), -1: none
    long ausgabe_zeilen = -1;        // captured standard output: its read end is closed after
                                     // this many lines (0: before the child starts), as with
                                     // "| head -n N", and only they are kept; the child starts with
                                     // SIGPIPE at its default action; -1: all is read
    std::string ausgabedatei;        // file for standard output; empty: captured. Only a regular
                                     // file is read back, not a device such as /dev/full
    std::string fehlerdatei;         // file for standard error; empty: captured (likewise)
    bool fehler_zur_ausgabe = false; // standard error goes where standard output goes (2>&1)
    // With groesste_datei: SIGXFSZ keeps its default action (the end of the program) instead of
    // being ignored, so the program must ignore it itself to see EFBIG.
    bool dateigrenze_als_signal = false;
    bool fehler_am_terminal = false; // standard error is a pseudo-terminal, read into meldungen
                                     // (which then holds "\r\n" for every line end)
};

struct ergebnis {
    int status = -1;       // exit status, -1 after a signal
    std::string ausgabe;   // standard output, captured or read back from its file
    std::string meldungen; // standard error likewise; empty with fehler_zur_ausgabe
    long speicher_kib = 0; // the child's peak memory
};

// One started child. Its result is collected once, by abwarten(); a child not collected is
// waited for by the destructor, so that none outlives the test. Throws std::runtime_error when
// no child can be started.
class kindprozess
{
public:
    explicit kindprozess(const aufruf& wie);
    ~kindprozess();
    kindprozess(const kindprozess&) = delete;
    kindprozess& operator=(const kindprozess&) = delete;

    // Reads the captured streams until the child closes them, waits for it and gives its result.
    // REQUIRES: not called before.
    ergebnis abwarten();

private:
    aufruf m_wie;
    std::unique_ptr<temp_ordner> m_programmordner; // a copy of the program for a user without rights
    pid_t m_kind = -1;
    int m_ausgabe = -1; // read ends of the captured streams, -1 for a stream that goes to a file
    int m_fehler = -1;
};

// Starts the program and waits for it.
ergebnis starten(const aufruf& wie);

// True when the tests run as root, whom file permissions do not bind.
bool laeuft_als_root();
