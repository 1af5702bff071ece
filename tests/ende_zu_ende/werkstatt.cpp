// Temporary working folders and shell commands for the end-to-end tests.
#include "werkstatt.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <vector>

werkstatt::werkstatt() {
  std::string muster = (std::filesystem::temp_directory_path() / "kanon-XXXXXX").string();
  std::vector<char> puffer(muster.begin(), muster.end());
  puffer.push_back('\0');
  if (mkdtemp(puffer.data()) != nullptr) m_pfad = puffer.data();
}

werkstatt::~werkstatt() {
  if (m_pfad.empty()) return;
  std::error_code fehler;
  std::filesystem::remove_all(m_pfad, fehler);
}

int werkstatt::fuehre_aus(const std::string& befehl, const std::string& protokoll) const {
  const std::string zeile =
      "cd " + fuer_shell(m_pfad) + " && ( " + befehl + " ) > " + fuer_shell(protokoll) + " 2>&1";
  const int status = std::system(zeile.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string werkstatt::lies(const std::string& name) const { return lies_datei(m_pfad + "/" + name); }

void werkstatt::schreibe(const std::string& name, const std::string& inhalt) const {
  std::ofstream aus(m_pfad + "/" + name, std::ios::binary | std::ios::trunc);
  aus << inhalt;
}

bool werkstatt::gibt_es(const std::string& name) const { return std::filesystem::exists(m_pfad + "/" + name); }

std::string lies_datei(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
}

bool lilypond_erfolgreich(const std::string& protokoll) {
  std::string klein = protokoll;
  for (char& c : klein) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return protokoll.find("Success: compilation successfully completed") != std::string::npos &&
         klein.find("error") == std::string::npos && klein.find("warning") == std::string::npos;
}

std::string fuer_shell(const std::string& text) {
  std::string ergebnis = "'";
  for (char c : text) ergebnis += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return ergebnis + "'";
}
