// Zahlenleser der Graphendatei: liefert vorzeichenbehaftete 16-Bit-Zahlen und ueberspringt
// Leerraum und "#"-Kommentare; Ende und Fehler stehen in zwei Flags, nie in einer Meldung.
#ifndef KANONSATZ_LESEN_H
#define KANONSATZ_LESEN_H

#include <istream>

// Liest mit einem Zeichen Vorschau aus einem Strom, den der Aufrufer oeffnet und behaelt;
// der Strom muss leben, solange der Leser benutzt wird. Sobald existiert() falsch ist,
// laesst jedes operator>>(int&) sein Ziel unveraendert.
class lesen
{
public:
    static const int obergrenze = 32767;
    static const int untergrenze = -32768;

    explicit lesen(std::istream& eingabe);
    ~lesen() = default;
    lesen(const lesen&) = delete;
    lesen& operator=(const lesen&) = delete;

    bool ende() const { return m_ende; }
    bool fehler() const { return m_fehler; }
    bool existiert() const { return !m_ende && !m_fehler; }
    char naechstes_zeichen() const { return m_zeichen; }

    // Wahr, wenn das letzte operator>>(int&) eine vollstaendige, wohlgeformte Zahl abgelegt hat;
    // unterscheidet eine Zahl am Dateiende (beide Flags gesetzt) von einer fehlenden.
    bool zahl_gelesen() const { return m_zahl_gelesen; }
    // Zeile (ab 1) des Vorschauzeichens; am Dateiende die Zeile des letzten Zeichens.
    int zeile() const { return m_zeile; }

    void operator>>(char& zeichen);
    void operator>>(int& zahl);

private:
    void zeichen_lesen();
    static bool ist_ziffer(char zeichen);
    static bool ist_zahlzeichen(char zeichen);
    static bool ist_weiss(char zeichen);
    void weiss();
    void kommentar();
    void zahlein(int& zahl);

    std::istream& m_eingabe;
    char m_zeichen;
    bool m_ende;
    bool m_fehler;
    bool m_zahl_gelesen;
    int m_zeile;
};

#endif
