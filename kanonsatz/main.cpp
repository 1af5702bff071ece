// Der Komponist kanonsatz: Laden der Graphendatei, Spaziergang, Partitur und Notensatz.
// main selbst steht unter KANONSATZ_BIBLIOTHEK, damit Tests und Fuzzer denselben Treiber
// als Bibliothek binden, ohne ein zweites main.
#include "main.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "einzelstimme.h"
#include "lesen.h"
#include "lilypond_datei.h"

namespace {

const char* const graphendateiname = "graphendatei.txt";
const char* const partiturname = "kanon.ly";
const char* const zwischendateiname = "kanon.ly.neu";
const char* const notensatzbefehl = "lilypond kanon.ly";
const int melodielaenge = 16;

const int hoechste_stimmenzahl = 5;
const int groesster_rhythmischer_abstand = 9;
const int groesster_intervallischer_abstand = 35;
const int groesster_schritt = 7;

// ---- Laden der Graphendatei ----

// Der Leser und wohin seine Meldungen gehen.
struct ladevorgang
{
    std::istream& eingabe;
    lesen& leser;
    const char* dateiname;
    std::ostream& meldungen;
};

void melden(const ladevorgang& vorgang, const std::string& text)
{
    vorgang.meldungen << "Fehler in \"" << vorgang.dateiname << "\", Zeile " << vorgang.leser.zeile()
                      << ": " << text << std::endl;
}

std::string gross(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Liest eine Zahl; meldet Dateiende, Lesefehler oder eine fehlerhafte Zahl mit dem Erwarteten.
bool zahl_lesen(ladevorgang& vorgang, int& zahl, const std::string& erwartet)
{
    vorgang.leser >> zahl;
    if (vorgang.leser.zahl_gelesen())
        return true;
    if (vorgang.leser.ende())
        melden(vorgang, "Die Datei endet vorzeitig; erwartet wurde " + erwartet + ".");
    else if (vorgang.eingabe.fail())
        melden(vorgang, "Die Datei kann nicht gelesen werden; erwartet wurde " + erwartet + ".");
    else
        melden(vorgang, "Keine gueltige ganze Zahl von -32768 bis 32767; erwartet wurde " + erwartet + ".");
    return false;
}

// Liest eine Zahl und verlangt sie im Bereich von bis bis einschliesslich.
bool zahl_lesen(ladevorgang& vorgang, int& zahl, const std::string& erwartet, int von, int bis)
{
    if (!zahl_lesen(vorgang, zahl, erwartet))
        return false;
    if (zahl >= von && zahl <= bis)
        return true;
    melden(vorgang, gross(erwartet) + " ist " + std::to_string(zahl) + "; erlaubt sind " +
                        std::to_string(von) + " bis " + std::to_string(bis) + ".");
    return false;
}

bool schema_laden(ladevorgang& vorgang, kanondaten& daten)
{
    int anzahl_stimmen = 0;
    if (!zahl_lesen(vorgang, anzahl_stimmen, "die Anzahl der Stimmen", 1, hoechste_stimmenzahl))
        return false;
    daten.schema.reset(new einsatzschema(anzahl_stimmen));
    for (int i = 0; i < anzahl_stimmen; ++i) {
        const std::string nummer = std::to_string(i + 1);
        int rhythmisch = 0;
        int intervallisch = 0;
        if (!zahl_lesen(vorgang, rhythmisch, "der rhythmische Abstand der Stimme " + nummer, 0,
                        groesster_rhythmischer_abstand) ||
            !zahl_lesen(vorgang, intervallisch, "der intervallische Abstand der Stimme " + nummer,
                        -groesster_intervallischer_abstand, groesster_intervallischer_abstand))
            return false;
        daten.schema->einfuegen(i, stimme(rhythmisch, intervallisch));
    }
    return true;
}

bool knoten_laden(ladevorgang& vorgang, graph& kanongraph)
{
    const int letzte_nummer = kanongraph.get_anzahl_knoten() - 1;
    int nummer = 0;
    if (!zahl_lesen(vorgang, nummer, "die Knotennummer", 0, letzte_nummer))
        return false;
    const std::string von_knoten = " des Knotens " + std::to_string(nummer);
    int schritt = 0;
    int anzahl_nachfolger = 0;
    if (!zahl_lesen(vorgang, schritt, "der Schritt" + von_knoten, -groesster_schritt, groesster_schritt) ||
        !zahl_lesen(vorgang, anzahl_nachfolger, "die Anzahl der Nachfolger" + von_knoten, 0, lesen::obergrenze))
        return false;
    std::vector<int> nachfolger(static_cast<std::size_t>(anzahl_nachfolger));
    for (int& naechster : nachfolger) {
        if (!zahl_lesen(vorgang, naechster, "eine Nachfolgernummer" + von_knoten, 0, letzte_nummer))
            return false;
    }
    kanongraph.einfuegen(nummer, knoten(schritt, anzahl_nachfolger, nachfolger.data()));
    return true;
}

// Der Leser laesst keine Zahl ueber 32767 zu; so bleiben Knotenfeld (hoechstens 32767 Knoten)
// und jedes Nachfolgerfeld klein, und der Speicher fuer Nachfolger waechst nur mit der Datei.
bool graph_laden(ladevorgang& vorgang, kanondaten& daten)
{
    int anzahl_knoten = 0;
    if (!zahl_lesen(vorgang, anzahl_knoten, "die Anzahl der Knoten"))
        return false;
    if (anzahl_knoten < 1) {
        melden(vorgang, "Der Graph hat keine Knoten (Anzahl " + std::to_string(anzahl_knoten) +
                            "); das Einsatzschema ergibt keinen Kanon.");
        return false;
    }
    daten.kanongraph.reset(new graph(anzahl_knoten));
    for (int i = 0; i < anzahl_knoten; ++i) {
        if (!knoten_laden(vorgang, *daten.kanongraph))
            return false;
    }
    return true;
}

// ---- Partitur ----

void stimme_setzen(lilypond_datei& datei, const einsatzschema& schema, int index, const folge& melodie,
                   int versatz)
{
    const int lage = schema.get_stimme_intervallischer_abstand(index);
    const int einsatz = schema.get_stimme_rhythmischer_abstand(index);
    einzelstimme system(datei, lage - schema.get_mitte());
    system.pausen(einsatz);
    for (int j = 0; j < melodie.get_laenge(); ++j)
        system.ton(melodie.get_wert(j) + lage - versatz);
    system.pausen(schema.get_max_abstand() - einsatz);
}

// Entfernt die Zwischendatei nach einem Fehler; ein Verzeichnis dieses Namens gehoert nicht uns.
void zwischendatei_entfernen()
{
    std::error_code fehler;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(zwischendateiname, fehler)))
        std::filesystem::remove(zwischendateiname, fehler);
}

}  // namespace

bool graphendatei_laden(std::istream& eingabe, const char* dateiname, kanondaten& daten,
                        std::ostream& meldungen)
{
    lesen leser(eingabe);
    ladevorgang vorgang{eingabe, leser, dateiname, meldungen};
    return schema_laden(vorgang, daten) && graph_laden(vorgang, daten);
}

bool partitur_schreiben(einsatzschema& schema, const folge& melodie, const char* dateiname)
{
    bool vollstaendig = false;
    {
        lilypond_datei datei(dateiname, vollstaendig);
        schema.sortieren();
        const int versatz = melodie.get_mittelposition() + schema.get_mitte();
        for (int i = 0; i < schema.get_anzahl_stimmen(); ++i)
            stimme_setzen(datei, schema, i, melodie, versatz);
    }
    return vollstaendig;
}

bool schreibe_lilypond_datei(einsatzschema& schema, const folge& melodie)
{
    if (!partitur_schreiben(schema, melodie, zwischendateiname)) {
        zwischendatei_entfernen();
        std::cerr << "Die Notensatzdatei \"" << partiturname << "\" kann nicht geschrieben werden (Zwischendatei \""
                  << zwischendateiname << "\")." << std::endl;
        return false;
    }
    if (std::rename(zwischendateiname, partiturname) != 0) {
        zwischendatei_entfernen();
        std::cerr << "Die Notensatzdatei \"" << partiturname << "\" kann nicht ersetzt werden." << std::endl;
        return false;
    }
    return true;
}

// Der Rueckgabewert von system ist ein Wartestatus: Exit-Status oder beendendes Signal.
void notensatz_starten()
{
    const int status = std::system(notensatzbefehl);
    if (status == -1)
        std::cerr << "Notensatz durch Lilypond fehlgeschlagen: Befehl \"" << notensatzbefehl
                  << "\" kann nicht gestartet werden." << std::endl;
    else if (WIFSIGNALED(status))
        std::cerr << "Notensatz durch Lilypond fehlgeschlagen: beendet durch Signal " << WTERMSIG(status) << "."
                  << std::endl;
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        std::cerr << "Notensatz durch Lilypond fehlgeschlagen: Exit-Status " << WEXITSTATUS(status) << "."
                  << std::endl;
}

int kanonsatz_ausfuehren()
{
    std::ifstream eingabe(graphendateiname);
    if (!eingabe.is_open()) {
        std::cerr << "Die Graphendatei \"" << graphendateiname << "\" kann nicht geoeffnet werden." << std::endl;
        return 2;
    }
    kanondaten daten;
    if (!graphendatei_laden(eingabe, graphendateiname, daten, std::cerr))
        return 2;
    std::cout << "Zufaellige Folge wird konstruiert" << std::endl;
    folge melodie(0, nullptr);
    melodie = daten.kanongraph->zufallsfolge(melodielaenge);
    std::cout << "Notensatzdatei \"" << partiturname << "\" wird erstellt" << std::endl;
    if (!schreibe_lilypond_datei(*daten.schema, melodie))
        return 2;
    std::cout << "Konvertierung durch Lilypond" << std::endl;
    notensatz_starten();
    return 0;
}

#ifndef KANONSATZ_BIBLIOTHEK
// Ein misslungenes new endet ohne Meldung mit Exit-Status 1; sonst entscheidet der Lauf.
int main()
{
    try {
        return kanonsatz_ausfuehren();
    } catch (const std::bad_alloc&) {
        return 1;
    }
}
#endif
