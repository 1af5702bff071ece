// The score file for LilyPond: writes the header with the title into its stream when created
// and the fixed footer when destroyed.
#pragma once

#include <ostream>
#include <string>

namespace kanonsatz {

// Writes into a stream it does not own, which must outlive it; whether the writes succeeded is
// the stream's state. Counts the staves begun in it, so that the first staff of every score,
// not only of the process, carries the tempo. Never copied (a second footer).
class lilypond_datei
{
public:
    // The score titled "Kanon" at 69 whole notes a minute.
    explicit lilypond_datei(std::ostream& strom);
    // titel is written as a LilyPond string (lilypond_zeichenkette); tempo in whole notes a minute.
    lilypond_datei(std::ostream& strom, const std::string& titel, int tempo);
    ~lilypond_datei();
    lilypond_datei(const lilypond_datei&) = delete;
    lilypond_datei& operator=(const lilypond_datei&) = delete;

    std::ostream& strom() { return m_strom; }
    int tempo() const { return m_tempo; }
    // Called by each staff as it opens; returns how many staves were begun before it.
    int notensystem_beginnen() { return m_notensysteme++; }

private:
    std::ostream& m_strom;
    int m_tempo;
    int m_notensysteme;
};

// text between double quotes as LilyPond reads it back unchanged: backslash and double quote
// escaped by a backslash, every other byte as it is (a "#", "$", "%" or brace means nothing
// inside a string).
std::string lilypond_zeichenkette(const std::string& text);

} // namespace kanonsatz
