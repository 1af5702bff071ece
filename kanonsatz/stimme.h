// Eine Stimme des Kanons: ihr rhythmischer und ihr intervallischer Einsatzabstand zur ersten Stimme.
#ifndef KANONSATZ_STIMME_H
#define KANONSATZ_STIMME_H

// Werttyp; wird feldweise kopiert. operator< ist die Reihenfolge der Notensysteme:
// die tiefere Stimme ist kleiner, bei gleicher Lage die spaeter einsetzende.
class stimme
{
public:
    // Die erste Stimme (0, 0); so steht ein nie gefuellter Platz eines Schemas.
    stimme() : stimme(0, 0) {}
    stimme(int rhythmischer_abstand, int intervallischer_abstand);

    int get_rhythmischer_abstand() const { return m_rhythmischer_abstand; }
    int get_intervallischer_abstand() const { return m_intervallischer_abstand; }
    bool operator<(const stimme& andere) const;

private:
    int m_rhythmischer_abstand;
    int m_intervallischer_abstand;
};

#endif
