// The builder's state of one canon: pools, root, matrix, figures.
#include "bauplatz.h"

#include <cstddef>
#include <new>
#include <ostream>

namespace kanongraph {

bauplatz::bauplatz(int knoten_kapazitaet, std::ostream& mitschrift)
    : m_knoten_kapazitaet(knoten_kapazitaet), m_listen_kapazitaet(2 * knoten_kapazitaet), m_mitschrift(mitschrift)
{
    m_listenpool.reserve(static_cast<std::size_t>(m_listen_kapazitaet));
    m_knotenpool.reserve(static_cast<std::size_t>(m_knoten_kapazitaet));
    satz_leeren(m_satz);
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
    m_listenpool.clear();
    m_knotenpool.clear();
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
