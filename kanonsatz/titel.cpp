// Checking and cleaning the title's characters.
#include "titel.h"

namespace kanonsatz {

namespace {

// Decodes the character at text[i]; returns its length in bytes, or 0 when it is malformed.
std::size_t zeichen_lesen(const std::string& text, std::size_t i, unsigned long& wert)
{
    const unsigned char erstes = static_cast<unsigned char>(text[i]);
    std::size_t laenge = 0;
    unsigned long kleinster = 0;
    if (erstes < 0x80) {
        wert = erstes;
        return 1;
    } else if (erstes >= 0xC2 && erstes <= 0xDF) {
        // 0xC0 and 0xC1 are left out of this range because they could only start overlong forms of
        // values below 0x80.
        laenge = 2;
        wert = erstes & 0x1Fu;
        kleinster = 0x80;
    } else if (erstes >= 0xE0 && erstes <= 0xEF) {
        laenge = 3;
        wert = erstes & 0x0Fu;
        kleinster = 0x800;
    } else if (erstes >= 0xF0 && erstes <= 0xF4) {
        laenge = 4;
        wert = erstes & 0x07u;
        kleinster = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so that text[i + k] stays inside the string when the last character
    // is cut off.
    if (i + laenge > text.size())
        return 0;
    for (std::size_t k = 1; k < laenge; ++k) {
        const unsigned char folgebyte = static_cast<unsigned char>(text[i + k]);
        if ((folgebyte & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: for C3 A4 the first byte leaves 3, and 3 * 64 +
        // 0x24 gives 0xE4.
        wert = (wert << 6) | (folgebyte & 0x3Fu);
    }
    // The first byte's range alone does not rule these out: E0 80 80 decodes to 0, below 0x800, ED
    // A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (wert < kleinster || wert > 0x10FFFFul || (wert >= 0xD800ul && wert <= 0xDFFFul))
        return 0;
    return laenge;
}

bool ist_steuerzeichen(unsigned long wert)
{
    return wert < 0x20 || (wert >= 0x7F && wert <= 0x9F) || wert == 0xFFFE || wert == 0xFFFF;
}

} // namespace

bool ist_utf8(const std::string& text)
{
    unsigned long wert = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t laenge = zeichen_lesen(text, i, wert);
        if (laenge == 0)
            return false;
        i += laenge;
    }
    return true;
}

std::string titel_bereinigt(const std::string& text)
{
    std::string ergebnis;
    // No character grows, since a blank replaces one to three bytes, so the result fits this
    // reservation.
    ergebnis.reserve(text.size());
    unsigned long wert = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t laenge = zeichen_lesen(text, i, wert);
        if (laenge == 0) {
            ergebnis += text[i++]; // outside the contract; passed on byte by byte
            continue;
        }
        if (ist_steuerzeichen(wert))
            ergebnis += ' ';
        else
            ergebnis.append(text, i, laenge);
        i += laenge;
    }
    return ergebnis;
}

} // namespace kanonsatz
