// Ein Knoten des Kanongraphen: ein melodischer Schritt und die Nummern seiner Nachfolger.
#ifndef KANONSATZ_KNOTEN_H
#define KANONSATZ_KNOTEN_H

// Besitzt sein Nachfolgerfeld allein und kopiert es tief; ohne Nachfolger gibt es kein Feld.
// REQUIRES fuer get_adjazenz_nummer: 0 <= position < get_anzahl_adjazenzen().
class knoten
{
public:
    knoten();
    // Kopiert anzahl_adjazenzen Nummern aus adjazenzen; der Aufrufer behaelt sein Feld.
    knoten(int wert, int anzahl_adjazenzen, const int* adjazenzen);
    knoten(const knoten& anderer);
    knoten& operator=(const knoten& anderer);
    ~knoten();

    int get_wert() const { return m_wert; }
    int get_anzahl_adjazenzen() const { return m_anzahl_adjazenzen; }
    int get_adjazenz_nummer(int position) const { return m_adjazenzen[position]; }

private:
    void uebernehmen(int wert, int anzahl_adjazenzen, const int* adjazenzen);

    int m_wert;
    int m_anzahl_adjazenzen;
    int* m_adjazenzen;
};

#endif
