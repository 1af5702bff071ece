// Hilfen der Fehlerfalltests: Ordner, Dateien und ein Kindprozess, der eines der Programme in
// einem Arbeitsordner startet, auf Wunsch ohne Rechte von root und mit begrenzter Dateigroesse.
#ifndef FEHLERFAELLE_PROZESS_H
#define FEHLERFAELLE_PROZESS_H

#include <string>

#include "ordner.h"

// Wie ein Programm gestartet wird.
struct aufruf
{
    std::string programm;
    std::string arbeitsordner;
    std::string eingabe;                   // Standardeingabe, danach Dateiende
    std::string suchpfad = "/usr/bin:/bin";
    bool ohne_rechte = false;              // als root: als Benutzer und Gruppe 65534 (nobody)
    long groesste_datei = -1;              // Grenze fuer jede geschriebene Datei in Bytes, -1: keine
};

struct ergebnis
{
    int status;         // Exit-Status, -1 nach einem Signal
    std::string ausgabe;
    std::string meldungen;
    long speicher_kib;  // groesster belegter Arbeitsspeicher des Kindes
};

// Wahr, wenn Dateirechte den Test binden: als root laufen die Programme dann ohne Rechte.
bool laeuft_als_root();

ergebnis starten(const aufruf& wie);

#endif
