// Helpers of the end-to-end tests: a temporary working folder in which the programs run, and
// lilypond's verdict on its console output.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ordner.h"
#include "prozess.h"

// A fresh folder under /tmp, removed with its contents on destruction.
class werkstatt
{
public:
    const std::string& pfad() const { return m_ordner.pfad(); }

    // Runs `befehl` (a program, by path or looked up on the search path, then its arguments) in
    // the folder without a command interpreter, with `eingabe` as standard input and the variables
    // `umgebung` added to the test's own. Standard output and error are captured together in
    // `ausgabe`, in the order a console shows them.
    ergebnis fuehre_aus(const std::vector<std::string>& befehl, const std::string& eingabe = "",
                        const std::vector<std::pair<std::string, std::string>>& umgebung = {}) const;

    std::string lies(const std::string& name) const { return datei_lesen(m_ordner.datei(name)); }
    void schreibe(const std::string& name, const std::string& inhalt) const
    {
        datei_schreiben(m_ordner.datei(name), inhalt);
    }
    // True when the name leads to something (a link is followed).
    bool gibt_es(const std::string& name) const;

private:
    temp_ordner m_ordner{"kanon_e2e"};
};

// True when lilypond's console output reports success and no error or warning of any case.
bool lilypond_erfolgreich(const std::string& protokoll);

// Every piece of `text` between an occurrence of `vorn` and the next `hinten` after it, in order.
std::vector<std::string> zwischen(const std::string& text, const std::string& vorn, const std::string& hinten);
