// The limits of a melody, followed note by note.
#include "melodievorgaben.h"

#include <algorithm>
#include <cstdlib>

namespace kanonsatz {

melodievorgaben::melodievorgaben(int umfang, int wiederholungen, bool schluss_auf_anfang)
    : m_umfang(umfang), m_wiederholungen(wiederholungen), m_schluss_auf_anfang(schluss_auf_anfang)
{
}

bool melodievorgaben::weiter(stand& s, int schritt) const
{
    s.ton += schritt;
    s.tiefster = std::min(s.tiefster, s.ton);
    s.hoechster = std::max(s.hoechster, s.ton);
    s.lauf = schritt == 0 ? s.lauf + 1 : 1;
    return (m_umfang < 0 || s.hoechster - s.tiefster <= m_umfang) &&
           (m_wiederholungen < 0 || s.lauf <= m_wiederholungen);
}

bool melodievorgaben::erreichbar(const stand& s, int rest) const
{
    return !m_schluss_auf_anfang || static_cast<long>(std::abs(s.ton)) <= 7L * rest;
}

bool melodievorgaben::am_ziel(const stand& s) const
{
    return !m_schluss_auf_anfang || s.ton == 0;
}

// Only what a limit looks at goes into the key: the pitch itself only for the ending, the
// distances to the lowest and highest pitch only for the range, the run only for repetitions.
std::uint64_t melodievorgaben::schluessel(const stand& s) const
{
    std::uint64_t schluessel = 0;
    if (m_schluss_auf_anfang)
        schluessel = static_cast<std::uint64_t>(static_cast<std::int64_t>(s.ton) + (std::int64_t{1} << 31));
    schluessel <<= 8;
    if (m_umfang >= 0)
        schluessel |= static_cast<std::uint64_t>(s.ton - s.tiefster);
    schluessel <<= 8;
    if (m_umfang >= 0)
        schluessel |= static_cast<std::uint64_t>(s.hoechster - s.ton);
    schluessel <<= 8;
    if (m_wiederholungen >= 0)
        schluessel |= static_cast<std::uint64_t>(s.lauf);
    return schluessel;
}

std::string melodievorgaben::beschreibung() const
{
    std::string text;
    if (m_umfang >= 0)
        text += "--umfang " + std::to_string(m_umfang);
    if (m_wiederholungen >= 0)
        text += std::string(text.empty() ? "" : " ") + "--wiederholungen " + std::to_string(m_wiederholungen);
    if (m_schluss_auf_anfang)
        text += std::string(text.empty() ? "" : " ") + "--schluss-auf-anfang";
    return text;
}

} // namespace kanonsatz
