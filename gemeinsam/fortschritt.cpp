// The progress line: carriage return and erase-line, so the line is rewritten in place.
#include "fortschritt.h"

#include <unistd.h>

#include <iostream>
#include <utility>

namespace {

constexpr auto wartezeit = std::chrono::seconds(2);
constexpr auto abstand = std::chrono::milliseconds(200);
const char* const zeile_loeschen = "\r\033[K";

} // namespace

fortschritt::fortschritt(std::ostream* terminal, std::string stufe, std::string einheit, long gesamt)
    : m_terminal(terminal), m_stufe(std::move(stufe)), m_einheit(std::move(einheit)), m_gesamt(gesamt),
      m_anfang(std::chrono::steady_clock::now()), m_zuletzt(m_anfang), m_geprueft(m_anfang)
{
}

fortschritt::~fortschritt()
{
    // m_sichtbar is set only in zeigen, which melden calls only with a terminal, so the pointer is
    // not null here.
    if (m_sichtbar)
        *m_terminal << zeile_loeschen << std::flush;
}

void fortschritt::zeigen(long erledigt)
{
    const auto jetzt = std::chrono::steady_clock::now();
    // Calls less than 1 ms apart widen the mask by one bit (0, 1, 3, 7 and so on), halving how
    // often the clock is read. It stops at 0xFFFF, one look per 65536 calls, and never shrinks
    // again.
    if (jetzt - m_geprueft < std::chrono::milliseconds(1) && m_maske < 0xFFFF)
        m_maske = 2 * m_maske + 1;
    m_geprueft = jetzt;
    // The 200 ms spacing applies only once a line is visible, so the first one appears as soon as
    // the two seconds are over.
    if (jetzt - m_anfang < wartezeit || (m_sichtbar && jetzt - m_zuletzt < abstand))
        return;
    m_zuletzt = jetzt;
    m_sichtbar = true;
    *m_terminal << zeile_loeschen << m_stufe << ": " << erledigt;
    if (m_gesamt > 0)
        *m_terminal << " von " << m_gesamt;
    *m_terminal << ' ' << m_einheit << std::flush;
}

std::ostream* fortschritt_terminal()
{
    return ::isatty(STDERR_FILENO) == 1 ? &std::cerr : nullptr;
}
