// Eine Folge von ganzen Zahlen: tiefe Kopie und Mitte des Tonumfangs.
#include "folge.h"

folge::folge(int laenge, const int* werte) : m_laenge(0), m_werte(nullptr)
{
    uebernehmen(laenge, werte);
}

folge::folge(const folge& andere) : m_laenge(0), m_werte(nullptr)
{
    uebernehmen(andere.m_laenge, andere.m_werte);
}

folge& folge::operator=(const folge& andere)
{
    if (this != &andere) {
        delete[] m_werte;
        m_werte = nullptr;
        m_laenge = 0;
        uebernehmen(andere.m_laenge, andere.m_werte);
    }
    return *this;
}

folge::~folge()
{
    delete[] m_werte;
}

// Legt ein eigenes Feld an; erwartet eine Folge ohne Feld.
void folge::uebernehmen(int laenge, const int* werte)
{
    if (laenge <= 0)
        return;
    m_werte = new int[laenge]();
    m_laenge = laenge;
    if (werte != nullptr) {
        for (int i = 0; i < laenge; ++i)
            m_werte[i] = werte[i];
    }
}

int folge::get_mittelposition() const
{
    if (m_laenge < 1)
        return 0;
    int groesster = m_werte[0];
    int kleinster = m_werte[0];
    for (int i = 1; i < m_laenge; ++i) {
        if (m_werte[i] < kleinster)
            kleinster = m_werte[i];
        else if (m_werte[i] > groesster)
            groesster = m_werte[i];
    }
    return (groesster + kleinster) / 2;
}
