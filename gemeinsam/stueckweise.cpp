// The parts of the piece-wise writer that need to know the file buffer.
#include "stueckweise.h"

#include "dateipuffer.h"

stueckweise::stueckweise(std::ostream& aus)
    : m_aus(aus), m_puffer_von_aus(dynamic_cast<const dateipuffer*>(aus.rdbuf()))
{
}

bool stueckweise::offen() const
{
    return m_aus.good() && (m_puffer_von_aus == nullptr || !m_puffer_von_aus->geschlossen());
}
