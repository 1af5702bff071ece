// The score file for LilyPond: header and footer of the score.
#include "lilypond_datei.h"

lilypond_datei::lilypond_datei(std::ostream& strom) : m_strom(strom), m_notensysteme(0)
{
    m_strom << "\\version \"2.12.2\"\n"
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
    m_strom << "    >>\n"
            << "  }\n"
            << "  \\layout { }\n"
            << "  \\midi { }\n"
            << "  \\header { }\n"
            << "}\n";
}
