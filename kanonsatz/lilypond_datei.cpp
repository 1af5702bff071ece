// Die Notensatzdatei fuer LilyPond: Kopf und Schluss der Partitur.
#include "lilypond_datei.h"

lilypond_datei::lilypond_datei(const char* dateiname, bool& vollstaendig)
    : std::ofstream(dateiname, std::ios::out | std::ios::trunc), m_vollstaendig(vollstaendig)
{
    m_vollstaendig = false;
    *this << "\\version \"2.12.2\"\n"
          << "\\header\n"
          << "{\n"
          << "title = \"Kanon\"\n"
          << "}\n"
          << "\n"
          << "\\score\n"
          << "{\n"
          << "  {\n"
          << "\n"
          << "    <<\n";
}

lilypond_datei::~lilypond_datei()
{
    *this << "    >>\n"
          << "  }\n"
          << "  \\layout { }\n"
          << "  \\midi { }\n"
          << "  \\header { }\n"
          << "}\n";
    const bool geschrieben = is_open() && good();
    close();
    m_vollstaendig = geschrieben && !fail();
}
