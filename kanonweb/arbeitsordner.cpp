// Temporary folders from mkdtemp, removed with std::filesystem.
#include "arbeitsordner.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kanonweb {

arbeitsordner::arbeitsordner()
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both lead to /tmp. mkdtemp overwrites the six X in place, so
    // the pattern has to end in them and lie in a writable string.
    std::string muster = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kanonweb-XXXXXX";
    if (::mkdtemp(&muster[0]) == nullptr)
        throw std::runtime_error("Kein temporaerer Ordner");
    m_pfad = muster;
}

arbeitsordner::~arbeitsordner()
{
    std::error_code fehler;
    // A destructor must not throw, so the overload with an error code is used and a failed removal
    // passes silently.
    std::filesystem::remove_all(m_pfad, fehler);
}

std::string arbeitsordner::ohne_pfad(std::string text) const
{
    const std::string vorne = m_pfad + "/";
    // The path with its slash goes first: "/tmp/kanonweb-abc/x.ly" becomes "x.ly". Replacing the
    // bare path first would leave "./x.ly".
    for (std::string::size_type stelle = text.find(vorne); stelle != std::string::npos; stelle = text.find(vorne))
        text.erase(stelle, vorne.size());
    for (std::string::size_type stelle = text.find(m_pfad); stelle != std::string::npos; stelle = text.find(m_pfad))
        text.replace(stelle, m_pfad.size(), ".");
    return text;
}

std::string datei_inhalt(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    return inhalt.str();
}

} // namespace kanonweb
