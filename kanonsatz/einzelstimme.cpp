// One staff of the score: opening, tempo, note names, rests and final bar line.
#include "einzelstimme.h"

einzelstimme::einzelstimme(lilypond_datei& datei, int transposition) : m_datei(datei)
{
    m_datei.strom() << "\\new Staff { "
                    << "\\set Staff.midiInstrument = #\"string ensemble 1\"  "
                    << (transposition < 0 ? "\\clef bass " : "\\clef treble ")
                    << "\\time 2/2 ";
    if (m_datei.notensystem_beginnen() == 0)
        tempo_schreiben();
}

einzelstimme::~einzelstimme()
{
    m_datei.strom() << "\\bar \"||\" }\n";
}

// The tempo (69 bars a minute) holds for the whole score; the metronome mark is not printed.
void einzelstimme::tempo_schreiben()
{
    m_datei.strom() << "    \\set Score.tempoHideNote = ##t\n"
                    << "    \\tempo 1 = " << 69 << "\n";
}

// Octave by floor division by 7, letter by the non-negative remainder; octave 0 (c' to b')
// carries one apostrophe.
void einzelstimme::ton(int tonhoehe)
{
    static const char buchstaben[] = "cdefgab";
    const int oktave = tonhoehe >= 0 ? tonhoehe / 7 : (tonhoehe - 6) / 7;
    const int stufe = tonhoehe - 7 * oktave;
    const int zeichen = oktave + 1;
    std::ostream& strom = m_datei.strom();
    strom << buchstaben[stufe];
    for (int i = 0; i < zeichen; ++i)
        strom << '\'';
    for (int i = 0; i > zeichen; --i)
        strom << ',';
    strom << "1 ";
}

void einzelstimme::pause()
{
    m_datei.strom() << "R1 ";
}

void einzelstimme::pausen(int anzahl)
{
    for (int i = 0; i < anzahl; ++i)
        pause();
}
