// Helpers of the composer's tests: fixtures from daten/ and runs of the program kanonsatz as a
// child process; folders and files come from ordner.h.
#ifndef KANONSATZ_TESTHILFE_H
#define KANONSATZ_TESTHILFE_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "ordner.h"

// A fixture from tests/kanonsatz/daten.
std::string vorlage(const std::string& name);

// How kanonsatz is started: its working folder, its arguments (without the program's name) and
// the search path it sees, which holds only what the test put there.
struct satzaufruf
{
    std::string arbeitsordner;
    std::vector<std::string> argumente;
    std::string suchpfad;
};

struct lauf
{
    int status;  // exit status, -1 after a signal
    std::string ausgabe;
    std::string fehler;
};

// Starts kanonsatz without a command interpreter and without waiting; its standard output and
// error go to the files ausgabe and fehler. Returns the child's process id.
pid_t satz_starten(const satzaufruf& wie, const std::string& ausgabe, const std::string& fehler);

// Waits for a child from satz_starten and collects its result from the two files.
lauf satz_abwarten(pid_t kind, const std::string& ausgabe, const std::string& fehler);

// Starts kanonsatz and waits for it; the two output files live in protokolle.
lauf satz_laufen(const satzaufruf& wie, const temp_ordner& protokolle);

#endif
