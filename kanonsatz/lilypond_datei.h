// Die Notensatzdatei fuer LilyPond: ein Ausgabedateistrom, der beim Anlegen den festen Kopf
// und beim Abbau den festen Schluss schreibt.
#ifndef KANONSATZ_LILYPOND_DATEI_H
#define KANONSATZ_LILYPOND_DATEI_H

#include <fstream>

// Die Datei ist von der Konstruktion bis zum Ende des Destruktors offen. Da ein Destruktor
// nichts zurueckgeben kann, meldet er ueber die bei der Konstruktion uebergebene Variable,
// ob Oeffnen, jedes Schreiben und das Schliessen gelangen; sie muss die Datei ueberleben.
// Wird nie kopiert (ein zweiter Schluss).
class lilypond_datei : public std::ofstream
{
public:
    // Oeffnet dateiname zum Schreiben und leert eine vorhandene Datei; schreibt den Kopf.
    lilypond_datei(const char* dateiname, bool& vollstaendig);
    // Schreibt den Schluss, schliesst die Datei und setzt die Erfolgsvariable.
    ~lilypond_datei() override;
    lilypond_datei(const lilypond_datei&) = delete;
    lilypond_datei& operator=(const lilypond_datei&) = delete;

private:
    bool& m_vollstaendig;
};

#endif
