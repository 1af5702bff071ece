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
#include "klang.h"
#include "melodiewahl.h"
#include "notensatz.h"
#include "partiturdateien.h"
#include "tonumfang.h"
#include "zufall.h"

namespace kanonsatz {

// ---- The run ----

namespace {

// The instruments named fit the graph's staves: one for all or one each; else one German line
// and the usage line on meldungen.
bool instrumente_pruefen(const satz_einstellungen& einstellungen, const einsatzschema& schema, std::ostream& meldungen)
{
    const std::size_t anzahl_instrumente = einstellungen.partitur.instrumente.size();
    const int anzahl_stimmen = schema.get_anzahl_stimmen();
    // The test counts staves, not distinct sounds: with three voices, one name or three names fit
    // by the rule above, while two are refused with status 2 by the caller.
    if (instrumente_passen(anzahl_instrumente, anzahl_stimmen))
        return true;
    meldungen << "kanonsatz: --instrumente nennt " << anzahl_instrumente << " Instrumente fuer " << anzahl_stimmen
              << (anzahl_stimmen == 1 ? " Notensystem" : " Notensysteme")
              << " (erlaubt: eines fuer alle oder eines je Notensystem).\n"
              << aufrufzeile << std::endl;
    return false;
}

// How long the voices sing, by the run's options.
satzform satzform_von(const satz_einstellungen& einstellungen)
{
    // The number of passes counts only for a round; without one the voices sing the melody once,
    // whatever durchlaeufe holds.
    return {einstellungen.rund ? einstellungen.durchlaeufe : 1, einstellungen.rund, einstellungen.schluss_gemeinsam};
}

} // namespace

int kanonsatz_ausfuehren(const satz_einstellungen& einstellungen, std::ostream& aus, std::ostream& meldungen)
{
    std::ifstream eingabe(einstellungen.graphendatei);
    if (!eingabe.is_open()) {
        meldungen << "Die Graphendatei \"" << einstellungen.graphendatei << "\" kann nicht geoeffnet werden."
                  << std::endl;
        return 2;
    }
    kanondaten daten;
    // The order matters: instrumente_pruefen dereferences daten.schema, so it may run only after
    // loading has succeeded, which the short-circuit ensures.
    if (!graphendatei_laden(eingabe, einstellungen.graphendatei, daten, meldungen) ||
        !instrumente_pruefen(einstellungen, *daten.schema, meldungen))
        return 2;
    // Counting leaves before the output targets are checked and before a seed is chosen, so it
    // neither needs usable targets nor draws a melody.
    if (einstellungen.nur_zaehlen)
        return melodien_zaehlen(einstellungen, daten, aus, meldungen) ? 0 : 2;
    if (!ziele_pruefen(einstellungen, meldungen))
        return 2;
    const std::uint32_t startwert = startwert_waehlen(einstellungen, meldungen);
    aus << "Zufaellige Folge wird konstruiert" << std::endl;
    zufall quelle(startwert);
    // An empty melody as a placeholder, replaced by melodie_ziehen on success. Without options or
    // node details in the graph file, the walk may succeed with fewer notes than asked after a
    // dead end, and the run goes on with that shorter melody.
    folge melodie(0, nullptr);
    if (!melodie_ziehen(einstellungen, daten, quelle, melodie, meldungen))
        return 2;
    const anordnung satz(*daten.schema, melodie, einstellungen.partitur, grundton_fuer(daten, einstellungen.grundton),
                         satzform_von(einstellungen));
    // Must come before the score file is written, so that a refused range leaves any earlier score
    // at that path untouched.
    if (!tonumfang_begrenzt(satz, meldungen))
        return 2;
    aus << "Notensatzdatei \"" << einstellungen.ausgabe << "\" wird erstellt" << std::endl;
    // Unlike the check above, this one yields no result to act on: it can report on meldungen but
    // does not stop the run.
    tonumfang_pruefen(satz, !einstellungen.musicxml.empty(), meldungen);
    if (!schreibe_lilypond_datei(satz, einstellungen.ausgabe, meldungen))
        return 2;
    // An empty name means no MusicXML was asked for. The LilyPond score is already written here,
    // and a failure in this step ends the run without removing it.
    if (!einstellungen.musicxml.empty()) {
        aus << "MusicXML-Datei \"" << einstellungen.musicxml << "\" wird erstellt" << std::endl;
        if (!schreibe_musicxml_datei(satz, einstellungen.musicxml, meldungen))
            return 2;
    }
    // A failed engraving does not end the run by itself; the result only tells the sound stage
    // whether the MIDI file may be used.
    const bool gesetzt = notensatz_anfertigen(einstellungen, aus, meldungen);
    return klang_anfertigen(einstellungen, gesetzt, meldungen) ? 0 : 2;
}

int kanonsatz_ausfuehren(const satz_einstellungen& einstellungen)
{
    return kanonsatz_ausfuehren(einstellungen, std::cout, std::cerr);
}

int kanonsatz_programm(int argc, char* argv[])
{
    satz_einstellungen einstellungen;
    std::string meldung;
    // Help and version go to standard output with status 0, a bad command line to standard error
    // with status 2; only ausfuehren leaves the switch and starts the run.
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
