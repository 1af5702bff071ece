// Das Einsatzschema des Kanons: besitzt das Feld seiner Stimmen, sortiert sie in die
// Reihenfolge der Notensysteme und liefert groessten Abstand und Mitte der Lagen.
#ifndef KANONSATZ_EINSATZSCHEMA_H
#define KANONSATZ_EINSATZSCHEMA_H

#include "stimme.h"

// Haelt genau m_anzahl_stimmen Stimmen; ein nie gefuellter Platz ist die Stimme (0, 0).
// Wird nie kopiert (zwei Besitzer eines Feldes). Kein Index wird geprueft:
// REQUIRES: 0 <= index < get_anzahl_stimmen().
class einsatzschema
{
public:
    // REQUIRES: anzahl_stimmen >= 0.
    explicit einsatzschema(int anzahl_stimmen);
    ~einsatzschema();
    einsatzschema(const einsatzschema&) = delete;
    einsatzschema& operator=(const einsatzschema&) = delete;

    int get_anzahl_stimmen() const { return m_anzahl_stimmen; }
    void einfuegen(int index, const stimme& neue_stimme);
    int get_stimme_rhythmischer_abstand(int index) const;
    int get_stimme_intervallischer_abstand(int index) const;

    // Hoechste Stimme zuerst, bei gleicher Lage die frueher einsetzende.
    void sortieren();
    // Groesster rhythmischer Abstand, nie kleiner als 0.
    int get_max_abstand() const;
    // (hoechste + tiefste Lage) / 2, gegen null abgeschnitten; ein leeres Schema ergibt 0.
    int get_mitte() const;

private:
    int m_anzahl_stimmen;
    stimme* m_stimmen;
};

#endif
