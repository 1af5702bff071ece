// Eine Folge von ganzen Zahlen mit Wertsemantik: die Melodie als Tonhoehen ab 0.
#ifndef KANONSATZ_FOLGE_H
#define KANONSATZ_FOLGE_H

// Besitzt ihr Feld allein und kopiert es tief; bei Laenge 0 gibt es kein Feld.
// Positionen werden nicht geprueft: REQUIRES: 0 <= position < get_laenge().
class folge
{
public:
    // Laenge 0 ohne Feld, sonst laenge Werte: aus werte kopiert oder, bei nullptr, alle 0.
    folge(int laenge, const int* werte);
    folge(const folge& andere);
    folge& operator=(const folge& andere);
    ~folge();

    int get_laenge() const { return m_laenge; }
    int get_wert(int position) const { return m_werte[position]; }
    void setze(int wert, int position) { m_werte[position] = wert; }
    // (groesster + kleinster Wert) / 2, gegen null abgeschnitten; die leere Folge ergibt 0.
    int get_mittelposition() const;

private:
    void uebernehmen(int laenge, const int* werte);

    int m_laenge;
    int* m_werte;
};

#endif
