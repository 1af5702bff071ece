// Character reader of the graph file: delivers signed 32-bit numbers and skips white space and
// "#" comments; end and error live in two flags, never in a message. The records it reads are
// stated in graphendatei.h.
#pragma once

#include <istream>

// Reads with one character of look-ahead from a stream that the caller opens and keeps; the
// stream must outlive every use of the reader. Once existiert() is false, every
// operator>>(int&) leaves its target unchanged.
class lesen
{
public:
    // The whole range of the int target, so that node numbers of large graphs can be read.
    static const int obergrenze = 2147483647;
    static const int untergrenze = -2147483647 - 1;

    explicit lesen(std::istream& eingabe);
    ~lesen() = default;
    lesen(const lesen&) = delete;
    lesen& operator=(const lesen&) = delete;

    bool ende() const { return m_ende; }
    bool fehler() const { return m_fehler; }
    bool existiert() const { return !m_ende && !m_fehler; }
    char naechstes_zeichen() const { return m_zeichen; }

    // True when the last operator>>(int&) stored a complete, well-formed number; tells a number
    // at the end of the file (both flags set) from a missing one.
    bool zahl_gelesen() const { return m_zahl_gelesen; }
    // Line (from 1) of the look-ahead; at the end of the file the line of the last character.
    long zeile() const { return m_zeile; }

    void operator>>(char& zeichen);
    void operator>>(int& zahl);

private:
    void zeichen_lesen();
    static bool ist_ziffer(char zeichen);
    static bool ist_zahlzeichen(char zeichen);
    static bool ist_weiss(char zeichen);
    void weiss();
    void kommentar();
    void zahlein(int& zahl);

    std::istream& m_eingabe;
    char m_zeichen;
    bool m_ende;
    bool m_fehler;
    bool m_zahl_gelesen;
    long m_zeile;
};
