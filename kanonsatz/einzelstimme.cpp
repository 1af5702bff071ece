// Ein Notensystem der Partitur: Kopfzeile, Tempo, Notennamen, Pausen und Schlussstrich.
#include "einzelstimme.h"

int einzelstimme::m_schon_eine_instanz = 0;

einzelstimme::einzelstimme(lilypond_datei& datei, int transposition) : m_datei(datei)
{
    m_datei << "\\new Staff { "
            << "\\set Staff.midiInstrument = #\"string ensemble 1\"  "
            << (transposition < 0 ? "\\clef bass " : "\\clef treble ")
            << "\\time 2/2 ";
    if (m_schon_eine_instanz == 0) {
        tempo_schreiben();
        m_schon_eine_instanz = 1;
    }
}

einzelstimme::~einzelstimme()
{
    m_datei << "\\bar \"||\" }\n";
}

// Das Tempo (69 Takte je Minute) gilt fuer die ganze Partitur; die Metronomangabe wird nicht gedruckt.
void einzelstimme::tempo_schreiben()
{
    m_datei << "    \\set Score.tempoHideNote = ##t\n"
            << "    \\tempo 1 = " << 69 << "\n";
}

// Oktave durch Abrunden geteilt durch 7, Buchstabe nach dem nichtnegativen Rest;
// Oktave 0 (c' bis b') traegt einen Apostroph.
void einzelstimme::ton(int tonhoehe)
{
    static const char buchstaben[] = "cdefgab";
    const int oktave = tonhoehe >= 0 ? tonhoehe / 7 : (tonhoehe - 6) / 7;
    const int stufe = tonhoehe - 7 * oktave;
    const int zeichen = oktave + 1;
    m_datei << buchstaben[stufe];
    for (int i = 0; i < zeichen; ++i)
        m_datei << '\'';
    for (int i = 0; i > zeichen; --i)
        m_datei << ',';
    m_datei << "1 ";
}

void einzelstimme::pause()
{
    m_datei << "R1 ";
}

void einzelstimme::pausen(int anzahl)
{
    for (int i = 0; i < anzahl; ++i)
        pause();
}
