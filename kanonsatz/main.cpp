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
#include "grenzen.h"
#include "lesen.h"
#include "melodiewahl.h"
#include "notensatz.h"
#include "partiturdateien.h"
#include "tonumfang.h"
#include "zufall.h"

namespace kanonsatz {

namespace {

// ---- Loading the graph file ----

// The reader and where its messages go.
struct ladevorgang {
    std::istream& eingabe;
    lesen& leser;
    const std::string& dateiname;
    std::ostream& meldungen;
};

// The node records as read, before the graph is built: one entry per record, and the
// successors of all records in one list, each record's from its beginn up to the next one's.
// They grow only with what the file holds, whatever counts it announces.
struct datensaetze {
    std::vector<int> nummer;
    std::vector<int> schritt;
    std::vector<std::size_t> beginn;
    std::vector<int> nachfolger;
};

// What a number was expected to be, such as "eine Nachfolgernummer des Knotens 7"; the text is
// only put together for a message, so that reading a number costs no string.
struct erwartung {
    const char* was;             // "eine Nachfolgernummer"
    const char* wovon = nullptr; // " des Knotens ", nullptr when the number belongs to nothing
    int nummer = 0;

    std::string text() const { return std::string(was) + (wovon != nullptr ? wovon + std::to_string(nummer) : ""); }
};

void melden(const ladevorgang& vorgang, const std::string& text)
{
    vorgang.meldungen << "Fehler in \"" << vorgang.dateiname << "\", Zeile " << vorgang.leser.zeile() << ": " << text
                      << std::endl;
}

std::string gross(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Reads one number; reports end of file, a read error or a malformed number with what was expected.
bool zahl_lesen(ladevorgang& vorgang, int& zahl, const erwartung& erwartet)
{
    vorgang.leser >> zahl;
    if (vorgang.leser.zahl_gelesen())
        return true;
    if (vorgang.leser.ende())
        melden(vorgang, "Die Datei endet vorzeitig; erwartet wurde " + erwartet.text() + ".");
    else if (vorgang.eingabe.fail())
        melden(vorgang, "Die Datei kann nicht gelesen werden; erwartet wurde " + erwartet.text() + ".");
    else
        melden(vorgang, "Keine gueltige ganze Zahl von " + std::to_string(lesen::untergrenze) + " bis " +
                            std::to_string(lesen::obergrenze) + "; erwartet wurde " + erwartet.text() + ".");
    return false;
}

// Reads one number and requires it to lie from von to bis inclusive.
bool zahl_lesen(ladevorgang& vorgang, int& zahl, const erwartung& erwartet, int von, int bis)
{
    if (!zahl_lesen(vorgang, zahl, erwartet))
        return false;
    if (zahl >= von && zahl <= bis)
        return true;
    melden(vorgang, gross(erwartet.text()) + " ist " + std::to_string(zahl) + "; erlaubt sind " + std::to_string(von) +
                        " bis " + std::to_string(bis) + ".");
    return false;
}

bool schema_laden(ladevorgang& vorgang, kanondaten& daten)
{
    int anzahl_stimmen = 0;
    if (!zahl_lesen(vorgang, anzahl_stimmen, {"die Anzahl der Stimmen"}, 1, hoechste_stimmenzahl))
        return false;
    daten.schema.reset(new einsatzschema(anzahl_stimmen));
    for (int i = 0; i < anzahl_stimmen; ++i) {
        int rhythmisch = 0;
        int intervallisch = 0;
        if (!zahl_lesen(vorgang, rhythmisch, {"der rhythmische Abstand", " der Stimme ", i + 1}, 0,
                        groesster_rhythmischer_abstand) ||
            !zahl_lesen(vorgang, intervallisch, {"der intervallische Abstand", " der Stimme ", i + 1},
                        -groesster_intervallischer_abstand, groesster_intervallischer_abstand))
            return false;
        daten.schema->einfuegen(i, stimme(rhythmisch, intervallisch));
    }
    return true;
}

// Reads one record of a graph of anzahl_knoten nodes; its successors are stored one by one as
// they are read, so an announced count costs nothing until the numbers are there.
bool datensatz_laden(ladevorgang& vorgang, int anzahl_knoten, datensaetze& saetze)
{
    const int letzte_nummer = anzahl_knoten - 1;
    int nummer = 0;
    if (!zahl_lesen(vorgang, nummer, {"die Knotennummer"}, 0, letzte_nummer))
        return false;
    const char* const des_knotens = " des Knotens ";
    int schritt = 0;
    int anzahl_nachfolger = 0;
    if (!zahl_lesen(vorgang, schritt, {"der Schritt", des_knotens, nummer}, -groesster_schritt, groesster_schritt) ||
        !zahl_lesen(vorgang, anzahl_nachfolger, {"die Anzahl der Nachfolger", des_knotens, nummer}, 0,
                    lesen::obergrenze))
        return false;
    saetze.nummer.push_back(nummer);
    saetze.schritt.push_back(schritt);
    saetze.beginn.push_back(saetze.nachfolger.size());
    const erwartung nachfolgernummer{"eine Nachfolgernummer", des_knotens, nummer};
    for (int i = 0; i < anzahl_nachfolger; ++i) {
        int naechster = 0;
        if (!zahl_lesen(vorgang, naechster, nachfolgernummer, 0, letzte_nummer))
            return false;
        saetze.nachfolger.push_back(naechster);
    }
    return true;
}

// All records are read before the graph of anzahl_knoten nodes is made: each record takes at
// least three numbers of the file, so the node array never outgrows the file.
bool graph_laden(ladevorgang& vorgang, kanondaten& daten)
{
    int anzahl_knoten = 0;
    if (!zahl_lesen(vorgang, anzahl_knoten, {"die Anzahl der Knoten"}))
        return false;
    if (anzahl_knoten < 1) {
        melden(vorgang, "Der Graph hat keine Knoten (Anzahl " + std::to_string(anzahl_knoten) +
                            "); das Einsatzschema ergibt keinen Kanon.");
        return false;
    }
    datensaetze saetze;
    for (int i = 0; i < anzahl_knoten; ++i) {
        if (!datensatz_laden(vorgang, anzahl_knoten, saetze))
            return false;
    }
    saetze.beginn.push_back(saetze.nachfolger.size());
    daten.kanongraph.reset(new graph(anzahl_knoten));
    for (std::size_t i = 0; i < saetze.nummer.size(); ++i) {
        const int anzahl_nachfolger = static_cast<int>(saetze.beginn[i + 1] - saetze.beginn[i]);
        daten.kanongraph->einfuegen(saetze.nummer[i], knoten(saetze.schritt[i], anzahl_nachfolger,
                                                             saetze.nachfolger.data() + saetze.beginn[i]));
    }
    return true;
}

} // namespace

bool graphendatei_laden(std::istream& eingabe, const std::string& dateiname, kanondaten& daten, std::ostream& meldungen)
{
    lesen leser(eingabe);
    ladevorgang vorgang{eingabe, leser, dateiname, meldungen};
    return schema_laden(vorgang, daten) && graph_laden(vorgang, daten);
}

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
        !instrumente_pruefen(einstellungen, *daten.schema) || !ziele_pruefen(einstellungen, std::cerr))
        return 2;
    const std::uint32_t startwert = startwert_waehlen(einstellungen, std::cerr);
    std::cout << "Zufaellige Folge wird konstruiert" << std::endl;
    zufall quelle(startwert);
    folge melodie(0, nullptr);
    if (!melodie_ziehen(einstellungen, *daten.kanongraph, quelle, melodie))
        return 2;
    const anordnung satz(*daten.schema, melodie, einstellungen.partitur);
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
