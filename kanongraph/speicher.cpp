// Record pools of the builder.
#include "speicher.h"

#include "konsole.h"

#include <cstddef>
#include <new>

int knoten_kapazitaet = 0;
int listen_kapazitaet = 0;
knoten* kntr = nullptr;
listenelement* lstr = nullptr;
int anz_knt = 0;
int anz_lst = 0;
int kont_knt = 1;
int kont_lst = 1;
knoten wurzel = {0, 0, nullptr, nullptr, nullptr};

bool pools_anlegen(int anzahl_knoten)
{
    knoten_kapazitaet = anzahl_knoten;
    listen_kapazitaet = 2 * anzahl_knoten;
    lstr = new (std::nothrow) listenelement[static_cast<std::size_t>(listen_kapazitaet)];
    kntr = new (std::nothrow) knoten[static_cast<std::size_t>(knoten_kapazitaet)];
    if (lstr == nullptr || kntr == nullptr) {
        pools_freigeben();
        return false;
    }
    return true;
}

void pools_freigeben()
{
    delete[] kntr;
    delete[] lstr;
    kntr = nullptr;
    lstr = nullptr;
    knoten_kapazitaet = 0;
    listen_kapazitaet = 0;
}

void pools_zuruecksetzen()
{
    anz_lst = 0;
    anz_knt = 0;
    kont_lst = 1;
    kont_knt = 1;
    wurzel.wohin = nullptr;
}

knoten* g_knt()
{
    if (anz_knt >= knoten_kapazitaet) {
        kont_knt = 0;
        zeile("Arbeitsspeicher reicht nicht!");
        return nullptr;
    }
    knoten* k = &kntr[anz_knt++];
    k->vertreter = nullptr;
    k->wohin = nullptr;
    k->woher = nullptr;
    return k;
}

listenelement* g_lst()
{
    if (anz_lst >= listen_kapazitaet) {
        kont_lst = 0;
        zeile("Arbeitsspeicher reicht nicht!");
        return nullptr;
    }
    listenelement* e = &lstr[anz_lst++];
    e->kn = nullptr;
    e->naechstes = nullptr;
    return e;
}
