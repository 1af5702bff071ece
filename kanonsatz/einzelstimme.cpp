// One staff of the score: opening, tempo, note names, rests and final bar line.
#include "einzelstimme.h"

#include "midi_instrumente.h"
#include "tonname.h"

namespace kanonsatz {

// Writes one staff as LilyPond text straight into the score's stream: construction opens the
// brace, each call appends at the current end, and destruction closes it. A staff must therefore
// be gone before the next one opens on the same score, or the two would nest. This constructor
// only picks the clef by sign, so 0 gets the treble clef.
einzelstimme::einzelstimme(lilypond_datei& datei, int transposition)
    : einzelstimme(datei, transposition < 0 ? notenschluessel::bassschluessel : notenschluessel::violinschluessel,
                   standardinstrument)
{
}

einzelstimme::einzelstimme(lilypond_datei& datei, notenschluessel schluessel, const std::string& instrument)
    : m_datei(datei)
{
    m_datei.strom() << "\\new Staff { "
                    << "\\set Staff.midiInstrument = #\"" << instrument << "\"  "
                    << (schluessel == notenschluessel::bassschluessel ? "\\clef bass " : "\\clef treble ")
                    << "\\time 2/2 ";
    if (m_datei.notensystem_beginnen() == 0)
        tempo_schreiben();
}

einzelstimme::~einzelstimme()
{
    // The flag is read only here, so schlussstrich() may be called at any point in the staff's
    // life.
    m_datei.strom() << (m_schlussstrich ? "\\bar \"|.\" }\n" : "\\bar \"||\" }\n");
}

// The tempo holds for the whole score; the metronome mark is not printed.
void einzelstimme::tempo_schreiben()
{
    m_datei.strom() << "    \\set Score.tempoHideNote = ##t\n"
                    << "    \\tempo 1 = " << m_datei.tempo() << "\n";
}

void einzelstimme::ton(int tonhoehe)
{
    m_datei.strom() << tonname(tonhoehe) << "1 ";
}

void einzelstimme::ton(int tonhoehe, int einsatzzeichen, bool fermate)
{
    // Number and fermata follow the duration because LilyPond attaches such marks to the note
    // before them.
    m_datei.strom() << tonname(tonhoehe) << "1";
    if (einsatzzeichen > 0)
        m_datei.strom() << "^\\markup { \\circle \\bold " << einsatzzeichen << " }";
    if (fermate)
        m_datei.strom() << "\\fermata";
    m_datei.strom() << " ";
}

void einzelstimme::doppelstrich()
{
    m_datei.strom() << "\\bar \"||\" ";
}

void einzelstimme::pause()
{
    // The capital R is a full-bar rest; its length 1 fills one 2/2 bar.
    m_datei.strom() << "R1 ";
}

void einzelstimme::pausen(int anzahl)
{
    for (int i = 0; i < anzahl; ++i)
        pause();
}

} // namespace kanonsatz
