// Record pools of the builder.
#include "speicher.h"

#include "konsole.h"

#include <new>

knoten* kntr = nullptr;
listenelement* lstr = nullptr;
int anz_knt = 0;
int anz_lst = 0;
int kont_knt = 1;
int kont_lst = 1;
knoten wurzel = {0, 0, nullptr, nullptr, nullptr};

bool pools_anlegen()
{
    lstr = new (std::nothrow) listenelement[listen_kapazitaet];
    kntr = new (std::nothrow) knoten[knoten_kapazitaet];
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
}

void pools_zuruecksetzen()
{
    anz_lst = 0;
    anz_knt = 0;
    kont_lst = 1;
    kont_knt = 1;
    for (int i = 0; i < listen_kapazitaet; ++i) {
        lstr[i].kn = nullptr;
        lstr[i].naechstes = nullptr;
    }
    for (int i = 0; i < knoten_kapazitaet; ++i) {
        kntr[i].vertreter = nullptr;
        kntr[i].wohin = nullptr;
        kntr[i].woher = nullptr;
    }
    wurzel.wohin = nullptr;
}

knoten* g_knt()
{
    if (anz_knt >= knoten_kapazitaet) {
        kont_knt = 0;
        zeile("Arbeitsspeicher reicht nicht!");
        return nullptr;
    }
    return &kntr[anz_knt++];
}

listenelement* g_lst()
{
    if (anz_lst >= listen_kapazitaet) {
        kont_lst = 0;
        zeile("Arbeitsspeicher reicht nicht!");
        return nullptr;
    }
    return &lstr[anz_lst++];
}
