// One staff of the score: opens it when created, writes notes and rests, and closes it with the
// final bar line when destroyed.
#pragma once

#include <string>

#include "lilypond_datei.h"
#include "notenschluessel.h"

namespace kanonsatz {

// Writes into a score it does not own and that must outlive it. The first staff of each score
// writes the tempo lines. Never copied (a second final bar line).
class einzelstimme
{
public:
    // transposition: the voice's position against the middle of the schema; negative chooses
    // the bass clef. The staff sounds as the standard instrument.
    einzelstimme(lilypond_datei& datei, int transposition);
    // instrument: a LilyPond MIDI instrument name (midi_instrumente.h), written as it is.
    einzelstimme(lilypond_datei& datei, notenschluessel schluessel, const std::string& instrument);
    ~einzelstimme();
    einzelstimme(const einzelstimme&) = delete;
    einzelstimme& operator=(const einzelstimme&) = delete;

    // One whole note of the diatonic pitch (0 is middle c).
    void ton(int tonhoehe);
    // One whole note with the entry's number above it (0: none) and, when asked, a fermata.
    void ton(int tonhoehe, int einsatzzeichen, bool fermate);
    // A double bar after the bar just written.
    void doppelstrich();
    // The staff closes with a final bar line instead of the double bar.
    void schlussstrich() { m_schlussstrich = true; }
    void pause();
    // Writes anzahl rests; 0 or less writes nothing.
    void pausen(int anzahl);

private:
    void tempo_schreiben();

    lilypond_datei& m_datei;
    bool m_schlussstrich = false;
};

} // namespace kanonsatz
