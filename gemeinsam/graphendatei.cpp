// Writer and reader of the graph file's records.
#include "graphendatei.h"

#include "grenzen.h"
#include "lesen.h"
#include "stueckweise.h"

#include <cstddef>
#include <istream>
#include <ostream>

// ---------------------------------------------------------------- writer

void stimmen_schreiben(stueckweise& aus, const std::vector<std::pair<int, int>>& stimmen)
{
    aus << "#Maschinenlesbare Ausgabe des Kanonschemas\n";
    aus << static_cast<int>(stimmen.size()) << " #Anzahl der Stimmen\n";
    for (const std::pair<int, int>& stimme : stimmen) {
        aus << stimme.first << ' ' << stimme.second << '\n';
    }
}

void knotenzahl_schreiben(stueckweise& aus, int anzahl_knoten)
{
    aus << "#Maschinenlesbare Ausgabe\n";
    aus << anzahl_knoten << " #Anzahl der Knoten\n";
    aus << "#Nummer\tIntervall\tAnzahl der Adjazenzen\tWohin\n";
}

void knotensatz_schreiben(stueckweise& aus, int nummer, int schritt, const std::vector<int>& nachfolger)
{
    aus << nummer << ' ' << schritt << ' ' << static_cast<int>(nachfolger.size()) << ' ';
    for (const int naechster : nachfolger) {
        aus << naechster << ' ';
    }
    aus << '\n';
}

void knotenangaben_kopf_schreiben(stueckweise& aus, bool tonal, bool schlussmarken, const std::vector<char>& einton)
{
    aus << "#Knotenangaben\n";
    aus << "#Art (1), tonal (0/1), Schlussmarken (0/1)\n";
    aus << 1 << ' ' << (tonal ? 1 : 0) << ' ' << (schlussmarken ? 1 : 0) << '\n';
    aus << (tonal ? "#Ein Ton darf enden (0/1), je Tonklasse c bis h\n" : "#Ein Ton darf enden (0/1)\n");
    for (std::size_t i = 0; i < einton.size(); ++i)
        aus << (i == 0 ? "" : " ") << (einton[i] != 0 ? 1 : 0);
    aus << '\n';
    aus << "#Nummer\tTonklasse\tSchluss\tAnfang\n";
}

void knotenangabe_schreiben(stueckweise& aus, int nummer, int tonklasse, bool schluss, bool anfang)
{
    aus << nummer << '\t' << tonklasse << '\t' << (schluss ? 1 : 0) << '\t' << (anfang ? 1 : 0) << '\n';
}

void knotenangaben_schreiben(stueckweise& aus, const graphendaten& daten)
{
    knotenangaben_kopf_schreiben(aus, daten.tonal, daten.schlussmarken, daten.einton);
    for (std::size_t k = 0; k < daten.tonklasse.size(); ++k)
        knotenangabe_schreiben(aus, static_cast<int>(k), daten.tonklasse[k], daten.schluss[k] != 0,
                               daten.anfang[k] != 0);
}

void graphendaten_schreiben(const graphendaten& daten, std::ostream& strom)
{
    stueckweise aus(strom);
    stimmen_schreiben(aus, daten.stimmen);
    knotenzahl_schreiben(aus, static_cast<int>(daten.schritt.size()));
    for (std::size_t k = 0; k < daten.schritt.size(); ++k) {
        knotensatz_schreiben(aus, static_cast<int>(k), daten.schritt[k], daten.nachfolger[k]);
    }
    if (!daten.tonklasse.empty())
        knotenangaben_schreiben(aus, daten);
    aus.leeren();
}

// ---------------------------------------------------------------- reader

namespace {

// The reader and where its messages go.
struct ladevorgang {
    std::istream& eingabe;
    lesen& leser;
    const std::string& dateiname;
    std::ostream& meldungen;
};

// The node records as read, before they are put under their numbers: one entry per record,
// and the successors of all records in one list, each record's from its beginn up to the next
// one's. They grow only with what the file holds, whatever counts it announces.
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

bool stimmen_lesen(ladevorgang& vorgang, graphendaten& daten)
{
    int anzahl_stimmen = 0;
    if (!zahl_lesen(vorgang, anzahl_stimmen, {"die Anzahl der Stimmen"}, 1, hoechste_stimmenzahl))
        return false;
    for (int i = 0; i < anzahl_stimmen; ++i) {
        int rhythmisch = 0;
        int intervallisch = 0;
        if (!zahl_lesen(vorgang, rhythmisch, {"der rhythmische Abstand", " der Stimme ", i + 1}, 0,
                        groesster_rhythmischer_abstand) ||
            !zahl_lesen(vorgang, intervallisch, {"der intervallische Abstand", " der Stimme ", i + 1},
                        -groesster_intervallischer_abstand, groesster_intervallischer_abstand))
            return false;
        daten.stimmen.emplace_back(rhythmisch, intervallisch);
    }
    return true;
}

// Reads one record of a graph of anzahl_knoten nodes; its successors are stored one by one as
// they are read, so an announced count costs nothing until the numbers are there.
bool datensatz_lesen(ladevorgang& vorgang, int anzahl_knoten, datensaetze& saetze)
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

// All records are read before the nodes are made: each record takes at least three numbers of
// the file, so the nodes never outgrow the file.
bool knoten_lesen(ladevorgang& vorgang, graphendaten& daten)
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
        if (!datensatz_lesen(vorgang, anzahl_knoten, saetze))
            return false;
    }
    saetze.beginn.push_back(saetze.nachfolger.size());
    daten.schritt.assign(static_cast<std::size_t>(anzahl_knoten), 0);
    daten.nachfolger.assign(static_cast<std::size_t>(anzahl_knoten), {});
    for (std::size_t i = 0; i < saetze.nummer.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(saetze.nummer[i]);
        daten.schritt[k] = saetze.schritt[i];
        daten.nachfolger[k].assign(saetze.nachfolger.begin() + static_cast<std::ptrdiff_t>(saetze.beginn[i]),
                                   saetze.nachfolger.begin() + static_cast<std::ptrdiff_t>(saetze.beginn[i + 1]));
    }
    return true;
}

// One flag, 0 or 1.
bool schalter_lesen(ladevorgang& vorgang, bool& schalter, const char* was)
{
    int zahl = 0;
    if (!zahl_lesen(vorgang, zahl, {was}, 0, 1))
        return false;
    schalter = zahl == 1;
    return true;
}

// The line of node k in the details: its number, which must be k, its pitch class, mark and
// beginning.
bool knotenangabe_lesen(ladevorgang& vorgang, int k, graphendaten& daten)
{
    int nummer = 0;
    if (!zahl_lesen(vorgang, nummer, {"die Knotennummer der Knotenangabe", " ", k}))
        return false;
    if (nummer != k) {
        melden(vorgang, "Die Knotenangaben stehen in der Reihenfolge der Knoten; erwartet wurde die Knotennummer " +
                            std::to_string(k) + ", gelesen " + std::to_string(nummer) + ".");
        return false;
    }
    const char* const des_knotens = " des Knotens ";
    int tonklasse = 0;
    int schluss = 0;
    int anfang = 0;
    const bool tonal = daten.tonal;
    if (!zahl_lesen(vorgang, tonklasse, {tonal ? "die Tonklasse" : "die Tonklasse (ohne tonal: -1)", des_knotens, k},
                    tonal ? 0 : -1, tonal ? 6 : -1) ||
        !zahl_lesen(
            vorgang, schluss,
            {daten.schlussmarken ? "die Schlussmarke" : "die Schlussmarke (ohne Schlussmarken: 1)", des_knotens, k},
            daten.schlussmarken ? 0 : 1, 1) ||
        !zahl_lesen(vorgang, anfang, {"die Anfangsmarke", des_knotens, k}, 0, 1))
        return false;
    daten.tonklasse.push_back(tonklasse);
    daten.schluss.push_back(static_cast<char>(schluss));
    daten.anfang.push_back(static_cast<char>(anfang));
    return true;
}

// The one-note verdicts: seven on a tonal graph, one else; 1 only on a graph without marks.
bool einton_lesen(ladevorgang& vorgang, graphendaten& daten)
{
    const char* const tonnamen = "cdefgah";
    const int anzahl = daten.tonal ? 7 : 1;
    for (int i = 0; i < anzahl; ++i) {
        const std::string fuer = daten.tonal ? std::string(" fuer den Grundton ") + tonnamen[i] : std::string();
        const std::string was =
            "das Urteil ueber den einen Ton" + fuer + (daten.schlussmarken ? "" : " (ohne Schlussmarken: 1)");
        int urteil = 0;
        if (!zahl_lesen(vorgang, urteil, {was.c_str()}, daten.schlussmarken ? 0 : 1, 1))
            return false;
        daten.einton.push_back(static_cast<char>(urteil));
    }
    return true;
}

// After the records: a file written before the node details existed may hold anything there,
// and it is not read, as always; the number 1 opens the node details, read strictly, and only
// the end of the file may follow them.
bool knotenangaben_lesen(ladevorgang& vorgang, graphendaten& daten)
{
    int art = 0;
    vorgang.leser >> art;
    if (!vorgang.leser.zahl_gelesen() || art != 1)
        return true;
    if (!schalter_lesen(vorgang, daten.tonal, "der Schalter tonal der Knotenangaben") ||
        !schalter_lesen(vorgang, daten.schlussmarken, "der Schalter Schlussmarken der Knotenangaben") ||
        !einton_lesen(vorgang, daten))
        return false;
    const int anzahl = static_cast<int>(daten.schritt.size());
    for (int k = 0; k < anzahl; ++k)
        if (!knotenangabe_lesen(vorgang, k, daten))
            return false;
    int mehr = 0;
    vorgang.leser >> mehr;
    if (!vorgang.leser.zahl_gelesen() && vorgang.leser.ende())
        return true;
    melden(vorgang,
           "Nach den Knotenangaben der " + std::to_string(anzahl) + " Knoten erwartet wurde das Ende der Datei.");
    return false;
}

} // namespace

bool graphendaten_lesen(std::istream& eingabe, const std::string& dateiname, graphendaten& daten,
                        std::ostream& meldungen)
{
    daten = graphendaten();
    lesen leser(eingabe);
    ladevorgang vorgang{eingabe, leser, dateiname, meldungen};
    return stimmen_lesen(vorgang, daten) && knoten_lesen(vorgang, daten) && knotenangaben_lesen(vorgang, daten);
}
