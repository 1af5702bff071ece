// Helpers of the composer's tests: fixtures from daten/ and how the program kanonsatz is started
// as a child process; folders, files and the launcher come from ordner.h and prozess.h.
#ifndef KANONSATZ_TESTHILFE_H
#define KANONSATZ_TESTHILFE_H

#include <string>
#include <vector>

#include "ordner.h"
#include "prozess.h"

// A fixture from tests/kanonsatz/daten.
std::string vorlage(const std::string& name);

// kanonsatz with `argumente` (without the program's name) in `arbeitsordner`, seeing only
// `suchpfad`, which holds just what the test put there.
aufruf satzaufruf(const std::string& arbeitsordner, const std::vector<std::string>& argumente,
                  const std::string& suchpfad);

#endif
