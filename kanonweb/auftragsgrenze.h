// At most so many jobs at once (as many as the machine has cores); others wait a bounded time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kanonweb {

class auftragsgrenze
{
public:
    explicit auftragsgrenze(int plaetze) : m_frei(plaetze) {}

    // Takes a place, waiting at most `wartezeit` for one; false when none became free.
    bool betreten(std::chrono::milliseconds wartezeit)
    {
        std::unique_lock<std::mutex> sperre(m_sperre);
        if (!m_frei_geworden.wait_for(sperre, wartezeit, [this] { return m_frei > 0; }))
            return false;
        --m_frei;
        return true;
    }
    void verlassen()
    {
        {
            const std::lock_guard<std::mutex> sperre(m_sperre);
            ++m_frei;
        }
        m_frei_geworden.notify_one();
    }

private:
    std::mutex m_sperre;
    std::condition_variable m_frei_geworden;
    int m_frei;
};

// A place in an auftragsgrenze while it lives, when one became free in time.
class auftragsplatz
{
public:
    auftragsplatz(auftragsgrenze& grenze, std::chrono::milliseconds wartezeit)
        : m_grenze(grenze), m_erhalten(grenze.betreten(wartezeit))
    {
    }
    ~auftragsplatz()
    {
        if (m_erhalten)
            m_grenze.verlassen();
    }
    auftragsplatz(const auftragsplatz&) = delete;
    auftragsplatz& operator=(const auftragsplatz&) = delete;

    bool erhalten() const { return m_erhalten; }

private:
    auftragsgrenze& m_grenze;
    bool m_erhalten;
};

} // namespace kanonweb
