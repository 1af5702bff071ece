// Helpers of the end-to-end tests: a temporary working folder, shell commands and whole files.
#ifndef KANON_TESTS_WERKSTATT_H
#define KANON_TESTS_WERKSTATT_H

#include <string>

// A fresh folder under the system's temporary directory; removed with its contents on destruction.
class werkstatt {
 public:
  werkstatt();
  ~werkstatt();
  werkstatt(const werkstatt&) = delete;
  werkstatt& operator=(const werkstatt&) = delete;

  // Path of the folder, or empty when it could not be created.
  const std::string& pfad() const { return m_pfad; }

  // Runs `befehl` through the shell inside the folder; standard output and error go to
  // `protokoll` (a file name in the folder). Returns the command's exit status, -1 if it did not run.
  int fuehre_aus(const std::string& befehl, const std::string& protokoll) const;

  std::string lies(const std::string& name) const;
  void schreibe(const std::string& name, const std::string& inhalt) const;
  bool gibt_es(const std::string& name) const;

 private:
  std::string m_pfad;
};

// The whole content of a file, or empty when it cannot be read.
std::string lies_datei(const std::string& pfad);

// True when lilypond's console output reports success and no error or warning of any case.
bool lilypond_erfolgreich(const std::string& protokoll);

// Quotes a text for the shell.
std::string fuer_shell(const std::string& text);

#endif
