// Results by key, made once even when several requests ask for one at the same time, and kept
// in memory up to a size, the least recently used going first.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kanonweb {

// T has `std::size_t groesse() const` (bytes it holds) and `bool behalten() const` (false for a
// result of the moment, such as "busy", which is not kept).
template <class T>
class ergebnisspeicher
{
public:
    explicit ergebnisspeicher(std::size_t hoechstens_bytes) : m_hoechstens(hoechstens_bytes) {}

    // The result of `schluessel`: kept, being made by another request (then waited for), or made by `machen` now.
    std::shared_ptr<const T> holen(const std::string& schluessel,
                                   const std::function<std::shared_ptr<const T>()>& machen)
    {
        std::promise<std::shared_ptr<const T>> versprechen;
        std::shared_future<std::shared_ptr<const T>> zukunft;
        {
            const std::lock_guard<std::mutex> sperre(m_sperre);
            const auto gehalten = m_gehalten.find(schluessel);
            if (gehalten != m_gehalten.end()) {
                m_reihenfolge.splice(m_reihenfolge.end(), m_reihenfolge, gehalten->second.stelle);
                return gehalten->second.ergebnis;
            }
            const auto laufend = m_laufend.find(schluessel);
            if (laufend != m_laufend.end())
                zukunft = laufend->second;
            else
                m_laufend.emplace(schluessel, versprechen.get_future().share());
        }
        if (zukunft.valid())
            return zukunft.get();
        std::shared_ptr<const T> ergebnis;
        try {
            ergebnis = machen();
        } catch (...) {
            abschliessen(schluessel, nullptr);
            versprechen.set_exception(std::current_exception());
            throw;
        }
        abschliessen(schluessel, ergebnis);
        versprechen.set_value(ergebnis);
        return ergebnis;
    }

    // The bytes held now.
    std::size_t belegt() const
    {
        const std::lock_guard<std::mutex> sperre(m_sperre);
        return m_belegt;
    }

private:
    struct eintrag {
        std::shared_ptr<const T> ergebnis;
        typename std::list<std::string>::iterator stelle;
    };

    void abschliessen(const std::string& schluessel, const std::shared_ptr<const T>& ergebnis)
    {
        const std::lock_guard<std::mutex> sperre(m_sperre);
        m_laufend.erase(schluessel);
        if (ergebnis == nullptr || !ergebnis->behalten() || ergebnis->groesse() > m_hoechstens)
            return;
        m_belegt += ergebnis->groesse();
        m_gehalten[schluessel] = eintrag{ergebnis, m_reihenfolge.insert(m_reihenfolge.end(), schluessel)};
        while (m_belegt > m_hoechstens) {
            const auto aeltester = m_gehalten.find(m_reihenfolge.front());
            m_belegt -= aeltester->second.ergebnis->groesse();
            m_gehalten.erase(aeltester);
            m_reihenfolge.pop_front();
        }
    }

    mutable std::mutex m_sperre;
    std::size_t m_hoechstens;
    std::size_t m_belegt = 0;
    std::map<std::string, eintrag> m_gehalten;
    std::list<std::string> m_reihenfolge; // least recently used first
    std::map<std::string, std::shared_future<std::shared_ptr<const T>>> m_laufend;
};

} // namespace kanonweb
