// The builder's state of one canon: pools, root, matrix, figures.
#include "bauplatz.h"

#include <cstddef>
#include <new>
#include <ostream>

namespace kanongraph {

// The records are left as they are (new without initialiser): pages are touched only when a
// record is handed out and set up, by whichever thread does so first.
bauplatz::bauplatz(int knoten_kapazitaet, std::ostream& mitschrift)
    : m_knoten_kapazitaet(knoten_kapazitaet), m_listen_kapazitaet(2 * knoten_kapazitaet),
      m_eigene_knoten(new knoten[static_cast<std::size_t>(knoten_kapazitaet)]),
      m_eigene_listen(new listenelement[2 * static_cast<std::size_t>(knoten_kapazitaet)]),
      m_knoten(m_eigene_knoten.get()), m_listen(m_eigene_listen.get()), m_mitschrift(mitschrift)
{
    satz_leeren(m_satz);
}

bauplatz::bauplatz(bauplatz& ganz, int anfang, int ende)
    : m_knoten_kapazitaet(ende), m_listen_kapazitaet(ende), m_knoten(ganz.m_knoten), m_listen(ganz.m_listen),
      m_knoten_vergeben(anfang), m_listen_vergeben(anfang), m_mitschrift(ganz.m_mitschrift)
{
    satz_leeren(m_satz);
}

std::unique_ptr<bauplatz> bauplatz::abschnitt(bauplatz& ganz, int anfang, int ende)
{
    return std::unique_ptr<bauplatz>(new bauplatz(ganz, anfang, ende));
}

std::unique_ptr<bauplatz> bauplatz::anlegen(int knoten_kapazitaet, std::ostream& mitschrift)
{
    try {
        return std::make_unique<bauplatz>(knoten_kapazitaet, mitschrift);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void bauplatz::zuruecksetzen()
{
    m_listen_vergeben = 0;
    m_knoten_vergeben = 0;
    m_listenpool_erschoepft = false;
    m_knotenpool_erschoepft = false;
    m_wurzel.wohin = nullptr;
    satz_leeren(m_satz);
    m_statistik = suchstatistik{};
    m_graphknoten = 0;
    m_art = graphart{};
}

void bauplatz::zeile(const std::string& text)
{
    m_mitschrift << text << std::endl;
}

std::nullptr_t bauplatz::erschoepft(bool& flag)
{
    flag = true;
    zeile("Arbeitsspeicher reicht nicht!");
    return nullptr;
}

} // namespace kanongraph
