// A voice of the canon and its rank in the score.
#include "stimme.h"

namespace kanonsatz {

stimme::stimme(int rhythmischer_abstand, int intervallischer_abstand)
    : m_rhythmischer_abstand(rhythmischer_abstand), m_intervallischer_abstand(intervallischer_abstand)
{
}

bool stimme::operator<(const stimme& andere) const
{
    if (m_intervallischer_abstand != andere.m_intervallischer_abstand)
        return m_intervallischer_abstand < andere.m_intervallischer_abstand;
    return m_rhythmischer_abstand > andere.m_rhythmischer_abstand;
}

} // namespace kanonsatz
