// A temporary folder of its own for one request, removed with everything in it when it goes.
#pragma once

#include <string>

namespace kanonweb {

class arbeitsordner
{
public:
    // Makes "kanonweb-XXXXXX" in $TMPDIR (else /tmp), readable only by the server. Throws
    // std::runtime_error when it cannot be made.
    arbeitsordner();
    ~arbeitsordner();
    arbeitsordner(const arbeitsordner&) = delete;
    arbeitsordner& operator=(const arbeitsordner&) = delete;

    const std::string& pfad() const { return m_pfad; }
    // The path of `name` inside the folder.
    std::string datei(const std::string& name) const { return m_pfad + "/" + name; }
    // `text` with the folder's path taken out, so that no message names a path of the server.
    std::string ohne_pfad(std::string text) const;

private:
    std::string m_pfad;
};

// The whole content of a file, or empty when it cannot be read.
std::string datei_inhalt(const std::string& pfad);

} // namespace kanonweb
