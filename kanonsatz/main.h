// Der Komponist kanonsatz: laedt Einsatzschema und Kanongraph aus der Graphendatei, zieht die
// Melodie, schreibt "kanon.ly" und laesst LilyPond setzen. Die Schritte sind einzeln aufrufbar,
// damit Tests und Fuzzer den Lesepfad ohne Prozessende pruefen koennen.
#ifndef KANONSATZ_MAIN_H
#define KANONSATZ_MAIN_H

#include <istream>
#include <memory>
#include <ostream>

#include "einsatzschema.h"
#include "folge.h"
#include "graph.h"

// Was die Graphendatei beschreibt; nach erfolgreichem Laden sind beide Teile angelegt.
struct kanondaten
{
    std::unique_ptr<einsatzschema> schema;
    std::unique_ptr<graph> kanongraph;
};

// Liest Schema und Graph aus eingabe und prueft jede Zahl, bevor sie benutzt wird. Beim ersten
// Problem schreibt es eine deutsche Zeile mit dateiname, Zeile und dem Erwarteten nach meldungen
// und gibt false zurueck. Bei true sind alle Knoten- und Nachfolgernummern Knoten des Graphen.
bool graphendatei_laden(std::istream& eingabe, const char* dateiname, kanondaten& daten,
                        std::ostream& meldungen);

// Setzt den Kanon nach dateiname: sortiert das Schema des Aufrufers, zentriert um das
// eingestrichene c. Gibt zurueck, ob Oeffnen, alles Schreiben und das Schliessen gelangen.
bool partitur_schreiben(einsatzschema& schema, const folge& melodie, const char* dateiname);

// Schreibt "kanon.ly" ueber eine Zwischendatei daneben, die erst vollstaendig umbenannt wird;
// eine vorhandene Partitur bleibt bei jedem Fehler unberuehrt. Meldet Fehler auf std::cerr.
bool schreibe_lilypond_datei(einsatzschema& schema, const folge& melodie);

// Startet "lilypond kanon.ly" und meldet auf std::cerr, wenn der Notensatz misslang.
void notensatz_starten();

// Ein ganzer Lauf. Rueckgabe: 0 nach dem Lauf (was LilyPond auch tut), 2 bei einer nicht
// lesbaren oder unbrauchbaren Graphendatei oder einer nicht schreibbaren Partitur.
// Ein misslungenes new wirft std::bad_alloc; main macht daraus den Exit-Status 1.
int kanonsatz_ausfuehren();

#endif
