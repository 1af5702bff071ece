// Record pools of the builder.
#include "speicher.h"

#include "konsole.h"

#include <cstddef>
#include <new>

namespace kanongraph {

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

// Hands out the next record of a pool, emptied, or reports the exhausted pool once per request.
template <typename T>
static T* aus_dem_pool(T* pool, int kapazitaet, int& anzahl, int& kont)
{
    if (anzahl >= kapazitaet) {
        kont = 0;
        zeile("Arbeitsspeicher reicht nicht!");
        return nullptr;
    }
    T* satz = &pool[anzahl++];
    *satz = T{};
    return satz;
}

knoten* g_knt()
{
    return aus_dem_pool(kntr, knoten_kapazitaet, anz_knt, kont_knt);
}

listenelement* g_lst()
{
    return aus_dem_pool(lstr, listen_kapazitaet, anz_lst, kont_lst);
}

} // namespace kanongraph
