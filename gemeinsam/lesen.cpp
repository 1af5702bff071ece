// Number reader of the graph file: look-ahead, white space, comments and 32-bit numbers.
#include "lesen.h"

lesen::lesen(std::istream& eingabe)
    : m_eingabe(eingabe), m_zeichen('\0'), m_ende(false), m_fehler(false), m_zahl_gelesen(false), m_zeile(1)
{
    m_eingabe.unsetf(std::ios::skipws);
    zeichen_lesen();
}

// The only place where characters come from the stream; both flags follow the stream. It takes
// the character straight from the stream's buffer and leaves the stream in the state its
// formatted single-character extraction would (failbit on a stream that is not good, eofbit
// and failbit at the end, badbit when the buffer fails, as on a folder), at a fraction of the
// cost per character.
void lesen::zeichen_lesen()
{
    using zeichenart = std::char_traits<char>;
    const char vorher = m_zeichen;
    if (!m_eingabe.good()) {
        m_eingabe.setstate(std::ios::failbit);
    } else {
        zeichenart::int_type zeichen = zeichenart::eof();
        bool gelesen = true;
        try {
            zeichen = m_eingabe.rdbuf()->sbumpc();
        } catch (...) {
            gelesen = false;
        }
        if (!gelesen)
            m_eingabe.setstate(std::ios::badbit);
        else if (zeichenart::eq_int_type(zeichen, zeichenart::eof()))
            m_eingabe.setstate(std::ios::eofbit | std::ios::failbit);
        else
            m_zeichen = zeichenart::to_char_type(zeichen);
    }
    m_ende = m_eingabe.eof();
    m_fehler = m_eingabe.fail();
    if (!m_fehler && vorher == '\n')
        ++m_zeile;
}

bool lesen::ist_ziffer(char zeichen)
{
    return zeichen >= '0' && zeichen <= '9';
}

bool lesen::ist_zahlzeichen(char zeichen)
{
    return ist_ziffer(zeichen) || zeichen == '-' || zeichen == '+';
}

bool lesen::ist_weiss(char zeichen)
{
    return zeichen == '\t' || zeichen == '\n' || zeichen == '\r' || zeichen == ' ';
}

void lesen::operator>>(char& zeichen)
{
    zeichen = m_zeichen;
    zeichen_lesen();
}

void lesen::operator>>(int& zahl)
{
    m_zahl_gelesen = false;
    while (existiert()) {
        if (ist_weiss(m_zeichen)) {
            weiss();
        } else if (m_zeichen == '#') {
            kommentar();
        } else {
            zahlein(zahl);
            return;
        }
    }
}

void lesen::weiss()
{
    zeichen_lesen();
}

void lesen::kommentar()
{
    zeichen_lesen();
    while (existiert() && m_zeichen != '\n')
        zeichen_lesen();
}

// Builds the number digit by digit in its own sign, so that untergrenze stays reachable; a digit
// that would carry it beyond a bound stays as look-ahead and makes the number malformed.
void lesen::zahlein(int& zahl)
{
    zahl = 0;
    bool negativ = false;
    bool ziffer_gelesen = false;
    if (m_zeichen == '-') {
        negativ = true;
        zeichen_lesen();
    } else if (m_zeichen == '+') {
        zeichen_lesen();
    }
    while (existiert() && ist_ziffer(m_zeichen)) {
        const int ziffer = m_zeichen - '0';
        if (negativ ? zahl < (untergrenze + ziffer) / 10 : zahl > (obergrenze - ziffer) / 10)
            break;
        zahl = negativ ? 10 * zahl - ziffer : 10 * zahl + ziffer;
        ziffer_gelesen = true;
        zeichen_lesen();
    }
    if (!ziffer_gelesen || ist_zahlzeichen(m_zeichen))
        m_fehler = true;
    m_zahl_gelesen = ziffer_gelesen && (m_ende || !m_fehler);
}
