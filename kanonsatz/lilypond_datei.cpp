// The score file for LilyPond: header and footer of the score.
#include "lilypond_datei.h"

namespace kanonsatz {

// Brackets the score by object lifetime: construction writes everything up to the << that opens
// the parallel staves, the staves write in between through the same stream, and destruction closes
// each brace again, so the object must live until the last staff is done.
lilypond_datei::lilypond_datei(std::ostream& strom) : lilypond_datei(strom, "Kanon", 69) {}

lilypond_datei::lilypond_datei(std::ostream& strom, const std::string& titel, int tempo)
    : m_strom(strom), m_tempo(tempo), m_notensysteme(0)
{
    m_strom << "\\version \"2.12.2\"\n"
            << "\\header\n"
            << "{\n"
            << "title = " << lilypond_zeichenkette(titel) << "\n"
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

std::string lilypond_zeichenkette(const std::string& text)
{
    std::string ergebnis = "\"";
    for (char zeichen : text) {
        // A title such as a"b becomes "a\"b"; unescaped, its quote would end the string early.
        if (zeichen == '\\' || zeichen == '"')
            ergebnis += '\\';
        ergebnis += zeichen;
    }
    return ergebnis + "\"";
}

} // namespace kanonsatz
