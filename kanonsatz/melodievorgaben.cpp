// The limits of a melody, followed note by note.
#include "melodievorgaben.h"

#include <algorithm>
#include <cstdlib>

namespace kanonsatz {

namespace {

// The floor remainder modulo 7: the pitch class of a pitch relative to the first note.
int klasse_von(int ton)
{
    return ((ton % 7) + 7) % 7;
}

} // namespace

melodievorgaben::melodievorgaben(int umfang, int wiederholungen, bool schluss_auf_anfang)
    : m_umfang(umfang), m_wiederholungen(wiederholungen), m_schluss_auf_anfang(schluss_auf_anfang)
{
}

melodievorgaben melodievorgaben::mit_schluss(bool rund, const stimmen& kadenz) const
{
    melodievorgaben vorgaben = *this;
    vorgaben.m_rund = rund;
    vorgaben.m_kadenz = kadenz;
    vorgaben.m_gedaechtnis = 1; // the last step at least, for the second that reaches the final
    for (const auto& [rhythmisch, intervallisch] : kadenz)
        vorgaben.m_gedaechtnis = std::max(vorgaben.m_gedaechtnis, rhythmisch);
    return vorgaben;
}

bool melodievorgaben::weiter(stand& s, int schritt) const
{
    s.ton += schritt;
    s.tiefster = std::min(s.tiefster, s.ton);
    s.hoechster = std::max(s.hoechster, s.ton);
    s.lauf = schritt == 0 ? s.lauf + 1 : 1;
    ++s.noten;
    if (!m_kadenz.empty()) {
        const std::uint64_t maske =
            m_gedaechtnis >= 16 ? ~std::uint64_t{0} : (std::uint64_t{1} << (4 * m_gedaechtnis)) - 1;
        s.letzte = ((s.letzte << 4) | static_cast<std::uint64_t>(schritt + 7)) & maske;
    }
    return (m_umfang < 0 || s.hoechster - s.tiefster <= m_umfang) &&
           (m_wiederholungen < 0 || s.lauf <= m_wiederholungen);
}

// A round still needs the step back to its first pitch after the last note.
bool melodievorgaben::erreichbar(const stand& s, int rest) const
{
    const long schritte = rest + (m_rund ? 1L : 0L);
    return !(m_schluss_auf_anfang || m_rund) || static_cast<long>(std::abs(s.ton)) <= 7L * schritte;
}

bool melodievorgaben::am_ziel(const stand& s) const
{
    return (!m_schluss_auf_anfang || s.ton == 0) && (!m_rund || std::abs(s.ton) <= 7) &&
           (m_kadenz.empty() || kadenz_erfuellt(s));
}

// The final chord: each voice on the note its rhythmic distance earlier, raised by its
// intervallic distance; the leader's last note is the first note's pitch class, reached by a
// second, and the chord's lowest note is that pitch class with every note in its triad.
bool melodievorgaben::kadenz_erfuellt(const stand& s) const
{
    const int letzter_schritt = static_cast<int>(s.letzte & 15) - 7;
    if (klasse_von(s.ton) != 0 || s.noten <= m_gedaechtnis || std::abs(letzter_schritt) != 1)
        return false;
    std::vector<int> akkord;
    for (const auto& [rhythmisch, intervallisch] : m_kadenz) {
        int ton = s.ton;
        for (int i = 0; i < rhythmisch; ++i)
            ton -= static_cast<int>((s.letzte >> (4 * i)) & 15) - 7;
        const int klasse = klasse_von(ton + intervallisch);
        if (klasse != 0 && klasse != 2 && klasse != 4)
            return false;
        akkord.push_back(ton + intervallisch);
    }
    return klasse_von(*std::min_element(akkord.begin(), akkord.end())) == 0;
}

// Only what a limit looks at goes into the key: the pitch itself only for the ending or a
// round, the distances to the lowest and highest pitch only for the range, the run only for
// repetitions.
std::uint64_t melodievorgaben::schluessel(const stand& s) const
{
    std::uint64_t schluessel = 0;
    if (m_schluss_auf_anfang || m_rund)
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

std::uint64_t melodievorgaben::schluss_schluessel(const stand& s) const
{
    if (m_kadenz.empty())
        return 0;
    return (s.letzte << 3) | static_cast<std::uint64_t>(klasse_von(s.ton));
}

std::string melodievorgaben::beschreibung() const
{
    std::string text;
    const auto hinzu = [&text](const std::string& option) { text += (text.empty() ? "" : " ") + option; };
    if (m_umfang >= 0)
        hinzu("--umfang " + std::to_string(m_umfang));
    if (m_wiederholungen >= 0)
        hinzu("--wiederholungen " + std::to_string(m_wiederholungen));
    if (m_schluss_auf_anfang)
        hinzu("--schluss-auf-anfang");
    if (m_rund)
        hinzu("--rund");
    if (!m_kadenz.empty())
        hinzu("--kadenz");
    return text;
}

} // namespace kanonsatz
