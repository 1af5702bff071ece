// A sequence of integers: its values and the middle of its range.
#include "folge.h"

namespace kanonsatz {

folge::folge(int laenge, const int* werte)
{
    if (laenge <= 0)
        return;
    if (werte != nullptr)
        m_werte.assign(werte, werte + laenge);
    else
        m_werte.assign(static_cast<std::size_t>(laenge), 0);
}

int folge::get_mittelposition() const
{
    if (m_werte.empty())
        return 0;
    int groesster = m_werte[0];
    int kleinster = m_werte[0];
    for (std::size_t i = 1; i < m_werte.size(); ++i) {
        if (m_werte[i] < kleinster)
            kleinster = m_werte[i];
        else if (m_werte[i] > groesster)
            groesster = m_werte[i];
    }
    return (groesster + kleinster) / 2;
}

} // namespace kanonsatz
