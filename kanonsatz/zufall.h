// Zufallsquelle des Spaziergangs: eine duenne Schicht ueber srand/rand der Standardbibliothek.
#ifndef KANONSATZ_ZUFALL_H
#define KANONSATZ_ZUFALL_H

// Ohne eigene Daten; der Generator gehoert dem ganzen Prozess. Jede Konstruktion setzt ihn
// mit der Kalenderzeit in ganzen Sekunden neu auf, zwei Spaziergaenge derselben Sekunde gleichen sich.
class zufall
{
public:
    zufall();

    int zufallszahl() const;
    // Naechste Zahl modulo n, also 0 bis n - 1. REQUIRES: n >= 1.
    int zufallszahl_bis(int n) const;
};

#endif
