// Helpers of the composer's tests: fixtures and the composer's start.
#include "testhilfe.h"

std::string vorlage(const std::string& name)
{
    return datei_lesen(std::string(KANONSATZ_TESTDATEN) + "/" + name);
}

aufruf satzaufruf(const std::string& arbeitsordner, const std::vector<std::string>& argumente,
                  const std::string& suchpfad)
{
    aufruf wie;
    wie.programm = KANONSATZ_PROGRAMM;
    wie.argumente = argumente;
    wie.arbeitsordner = arbeitsordner;
    wie.suchpfad = suchpfad;
    return wie;
}
