// Ein Notensystem der Partitur: oeffnet es beim Anlegen, schreibt Noten und Pausen und
// schliesst es mit dem Schlussstrich beim Abbau.
#ifndef KANONSATZ_EINZELSTIMME_H
#define KANONSATZ_EINZELSTIMME_H

#include "lilypond_datei.h"

// Schreibt in eine Datei, die es nicht besitzt und die es ueberleben muss. Nur das erste
// Notensystem des Programmlaufs schreibt die Tempozeilen. Wird nie kopiert (ein zweiter Schlussstrich).
class einzelstimme
{
public:
    // transposition: Lage der Stimme zur Mitte des Schemas; negativ waehlt den Bassschluessel.
    einzelstimme(lilypond_datei& datei, int transposition);
    ~einzelstimme();
    einzelstimme(const einzelstimme&) = delete;
    einzelstimme& operator=(const einzelstimme&) = delete;

    // Eine ganze Note der diatonischen Tonhoehe (0 ist das eingestrichene c).
    void ton(int tonhoehe);
    void pause();
    // Schreibt anzahl Pausen; 0 oder weniger schreibt nichts.
    void pausen(int anzahl);

private:
    void tempo_schreiben();

    lilypond_datei& m_datei;
    // 0 beim Programmstart, 1 ab dem ersten Notensystem; wird nie zurueckgesetzt.
    static int m_schon_eine_instanz;
};

#endif
