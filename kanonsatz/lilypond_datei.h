// The score file for LilyPond: writes the fixed header into its stream when created and the
// fixed footer when destroyed.
#ifndef KANONSATZ_LILYPOND_DATEI_H
#define KANONSATZ_LILYPOND_DATEI_H

#include <ostream>

// Writes into a stream it does not own, which must outlive it; whether the writes succeeded is
// the stream's state. Counts the staves begun in it, so that the first staff of every score,
// not only of the process, carries the tempo. Never copied (a second footer).
class lilypond_datei
{
public:
    explicit lilypond_datei(std::ostream& strom);
    ~lilypond_datei();
    lilypond_datei(const lilypond_datei&) = delete;
    lilypond_datei& operator=(const lilypond_datei&) = delete;

    std::ostream& strom() { return m_strom; }
    // Called by each staff as it opens; returns how many staves were begun before it.
    int notensystem_beginnen() { return m_notensysteme++; }

private:
    std::ostream& m_strom;
    int m_notensysteme;
};

#endif
