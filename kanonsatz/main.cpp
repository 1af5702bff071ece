// The composer's driver: loads the graph file, checks what the run asks for, draws the melody,
// arranges and writes the canon and has it engraved; the stages live in files of their own.
#include "main.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "anordnung.h"
#include "ausgabeziele.h"
#include "melodiewahl.h"
#include "notensatz.h"
#include "partiturdateien.h"
#include "tonumfang.h"
#include "zufall.h"

namespace kanonsatz {

// ---- The run ----

namespace {

// The instruments named fit the graph's staves: one for all or one each; else one German line
// and the usage line on std::cerr.
bool instrumente_pruefen(const satz_einstellungen& einstellungen, const einsatzschema& schema)
{
    const std::size_t anzahl_instrumente = einstellungen.partitur.instrumente.size();
    const int anzahl_stimmen = schema.get_anzahl_stimmen();
    if (instrumente_passen(anzahl_instrumente, anzahl_stimmen))
        return true;
    std::cerr << "kanonsatz: --instrumente nennt " << anzahl_instrumente << " Instrumente fuer " << anzahl_stimmen
              << (anzahl_stimmen == 1 ? " Notensystem" : " Notensysteme")
              << " (erlaubt: eines fuer alle oder eines je Notensystem).\n"
              << aufrufzeile << std::endl;
    return false;
}

// On a graph with end marks a mark speaks of the whole window that ends with its node, so a
// melody of 2 to kanon_tiefe notes (fewer steps than a window) cannot be judged by it yet: such
// lengths are refused rather than drawn by a rule that does not hold for them.
bool laenge_beurteilbar(const satz_einstellungen& einstellungen, const kanondaten& daten)
{
    const int fenster = daten.schema->get_max_abstand() + 1;
    if (!daten.schlussmarken || einstellungen.laenge < 2 || einstellungen.laenge > fenster)
        return true;
    std::cerr << "kanonsatz: Auf einem Graphen mit Schlussmarken sind Melodien von 2 bis " << fenster
              << " Noten (kuerzer als ein Fenster und ein Ton) noch nicht moeglich; --laenge " << fenster + 1
              << " oder mehr, oder 1." << std::endl;
    return false;
}

// How long the voices sing, by the run's options.
satzform satzform_von(const satz_einstellungen& einstellungen)
{
    return {einstellungen.rund ? einstellungen.durchlaeufe : 1, einstellungen.rund, einstellungen.schluss_gemeinsam};
}

} // namespace

int kanonsatz_ausfuehren(const satz_einstellungen& einstellungen)
{
    std::ifstream eingabe(einstellungen.graphendatei);
    if (!eingabe.is_open()) {
        std::cerr << "Die Graphendatei \"" << einstellungen.graphendatei << "\" kann nicht geoeffnet werden."
                  << std::endl;
        return 2;
    }
    kanondaten daten;
    if (!graphendatei_laden(eingabe, einstellungen.graphendatei, daten, std::cerr) ||
        !instrumente_pruefen(einstellungen, *daten.schema) || !laenge_beurteilbar(einstellungen, daten))
        return 2;
    if (einstellungen.nur_zaehlen)
        return melodien_zaehlen(einstellungen, daten, std::cout) ? 0 : 2;
    if (!ziele_pruefen(einstellungen, std::cerr))
        return 2;
    const std::uint32_t startwert = startwert_waehlen(einstellungen, std::cerr);
    std::cout << "Zufaellige Folge wird konstruiert" << std::endl;
    zufall quelle(startwert);
    folge melodie(0, nullptr);
    if (!melodie_ziehen(einstellungen, daten, quelle, melodie))
        return 2;
    const anordnung satz(*daten.schema, melodie, einstellungen.partitur, grundton_fuer(daten, einstellungen.grundton),
                         satzform_von(einstellungen));
    if (!tonumfang_begrenzt(satz, std::cerr))
        return 2;
    std::cout << "Notensatzdatei \"" << einstellungen.ausgabe << "\" wird erstellt" << std::endl;
    tonumfang_pruefen(satz, !einstellungen.musicxml.empty(), std::cerr);
    if (!schreibe_lilypond_datei(satz, einstellungen.ausgabe))
        return 2;
    if (!einstellungen.musicxml.empty()) {
        std::cout << "MusicXML-Datei \"" << einstellungen.musicxml << "\" wird erstellt" << std::endl;
        if (!schreibe_musicxml_datei(satz, einstellungen.musicxml))
            return 2;
    }
    notensatz_anfertigen(einstellungen);
    return 0;
}

int kanonsatz_programm(int argc, char* argv[])
{
    satz_einstellungen einstellungen;
    std::string meldung;
    switch (optionen_lesen(argc, argv, einstellungen, meldung)) {
    case optionen_ergebnis::hilfe:
        std::cout << hilfetext() << std::flush;
        return 0;
    case optionen_ergebnis::version:
        std::cout << versionszeile << std::endl;
        return 0;
    case optionen_ergebnis::fehler:
        std::cerr << meldung << "\n" << aufrufzeile << std::endl;
        return 2;
    case optionen_ergebnis::ausfuehren:
        break;
    }
    return kanonsatz_ausfuehren(einstellungen);
}

} // namespace kanonsatz
