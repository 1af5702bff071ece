// Standard MIDI file reader: chunks, variable-length delta times, running status, note pairing.
#include "midi_leser.h"

#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace {

// Byte cursor over the file; the first fault is kept and every later read yields 0.
class byte_leser
{
public:
    explicit byte_leser(const std::string& bytes) : m_bytes(bytes) {}

    bool gut() const { return m_fehler.empty(); }
    const std::string& fehler() const { return m_fehler; }
    std::size_t position() const { return m_position; }

    // Since only the first message is kept, callers may report follow-up faults freely. The offset
    // is that of the next unread byte: a wrong four-byte file signature is reported at Byte 4.
    void melde(const std::string& text)
    {
        if (gut())
            m_fehler = text + " (Byte " + std::to_string(m_position) + ")";
    }

    int byte()
    {
        if (!gut())
            return 0;
        if (m_position >= m_bytes.size()) {
            melde("Datei endet mitten in einem Block");
            return 0;
        }
        return static_cast<unsigned char>(m_bytes[m_position++]);
    }

    long gross_endian(int anzahl)
    {
        long wert = 0;
        // Most significant byte first: 0x03 0x51 0x2F becomes 3 * 65536 + 81 * 256 + 47 = 217391.
        for (int i = 0; i < anzahl; ++i)
            wert = (wert << 8) | byte();
        return wert;
    }

    // A variable-length quantity: seven bits per byte, at most four bytes.
    long variabel()
    {
        long wert = 0;
        // A set high bit announces another byte: 0x81 0x80 0x00 gives 1, then 128, then 16384.
        // After a fault byte() yields 0, whose clear high bit ends the loop at once.
        for (int i = 0; i < 4; ++i) {
            const int b = byte();
            wert = (wert << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return wert;
        }
        melde("Zahl variabler Laenge mit mehr als vier Bytes");
        return 0;
    }

    std::string text(long laenge)
    {
        std::string ergebnis;
        // Testing gut() stops the loop at the end of the data, however large a length the file
        // declares.
        for (long i = 0; i < laenge && gut(); ++i)
            ergebnis += static_cast<char>(byte());
        return ergebnis;
    }

    void ueberspringe(long laenge)
    {
        for (long i = 0; i < laenge && gut(); ++i)
            byte();
    }

private:
    // Held by reference, so the string must outlive the reader.
    const std::string& m_bytes;
    std::size_t m_position = 0;
    std::string m_fehler;
};

// Open notes of one track, keyed by channel and note number; equal keys close first in, first out.
using offene_noten = std::multimap<std::pair<int, int>, long>;

void note_an(offene_noten& offen, int kanal, int ton, long zeit)
{
    offen.emplace(std::make_pair(kanal, ton), zeit);
}

void note_aus(byte_leser& leser, offene_noten& offen, midi_spur& spur, int kanal, int ton, long zeit)
{
    const auto eintrag = offen.find(std::make_pair(kanal, ton));
    if (eintrag == offen.end()) {
        leser.melde("Note aus ohne klingende Note " + std::to_string(ton));
        return;
    }
    spur.noten.push_back(midi_note{eintrag->second, zeit, kanal, ton});
    offen.erase(eintrag);
}

// Reads type, length and payload of a meta event. Each branch must consume exactly `laenge` bytes,
// or the next delta time would be read from the wrong place. A tempo or time signature of
// unexpected length falls through to the last branch and is skipped.
void lies_meta(byte_leser& leser, midi_spur& spur, long zeit, bool& spur_zu_ende)
{
    const int typ = leser.byte();
    const long laenge = leser.variabel();
    if (typ == 0x03) {
        spur.name = leser.text(laenge);
    } else if (typ == 0x04) {
        spur.instrument = leser.text(laenge);
    } else if (typ == 0x51 && laenge == 3) {
        spur.tempi.push_back(midi_wert{zeit, -1, leser.gross_endian(3)});
    } else if (typ == 0x58 && laenge == 4) {
        const int zaehler = leser.byte();
        const int nenner = leser.byte();
        leser.ueberspringe(2);
        // 6/8 arrives as 6 and 3, since 8 is 2 to the power 3, and is stored as 603.
        spur.taktarten.push_back(midi_wert{zeit, -1, zaehler * 100L + nenner});
    } else if (typ == 0x2F) {
        leser.ueberspringe(laenge);
        spur.ende = zeit;
        spur_zu_ende = true;
    } else {
        leser.ueberspringe(laenge);
    }
}

// One channel event whose status byte is known; `erstes` is its first data byte, already read.
void lies_kanalereignis(byte_leser& leser, offene_noten& offen, midi_spur& spur, int status, int erstes, long zeit)
{
    const int art = status & 0xF0;
    const int kanal = status & 0x0F;
    if (art == 0xC0) {
        spur.programme.push_back(midi_wert{zeit, kanal, erstes});
    } else if (art == 0xD0) {
        return;
    } else {
        // Controllers, pitch bend and the like are ignored, but their second data byte must still
        // be read to keep the cursor in step.
        const int zweites = leser.byte();
        if (art == 0x90 && zweites > 0)
            note_an(offen, kanal, erstes, zeit);
        // A note on with velocity 0 counts as a note off, which lets a file end notes under
        // running status.
        if (art == 0x80 || (art == 0x90 && zweites == 0))
            note_aus(leser, offen, spur, kanal, erstes, zeit);
    }
}

void lies_spur(byte_leser& leser, long laenge, midi_spur& spur)
{
    const std::size_t schluss = leser.position() + static_cast<std::size_t>(laenge);
    offene_noten offen;
    long zeit = 0;
    int laufender_status = 0;
    bool spur_zu_ende = false;
    while (leser.gut() && !spur_zu_ende && leser.position() < schluss) {
        // Delta times count from the previous event, whatever its kind, so skipped events must add
        // theirs too.
        zeit += leser.variabel();
        const int b = leser.byte();
        if (b == 0xFF) {
            laufender_status = 0;
            lies_meta(leser, spur, zeit, spur_zu_ende);
        } else if (b == 0xF0 || b == 0xF7) {
            laufender_status = 0;
            leser.ueberspringe(leser.variabel());
        } else if (b >= 0x80) {
            laufender_status = b;
            lies_kanalereignis(leser, offen, spur, b, leser.byte(), zeit);
        } else if (laufender_status != 0) {
            // Here b is already the first data byte, unlike above, where it was the status and the
            // data byte is read next.
            lies_kanalereignis(leser, offen, spur, laufender_status, b, zeit);
        } else {
            leser.melde("Datenbyte ohne laufenden Status");
        }
    }
    // The order decides which fault is named: a track with neither an end event nor a note off for
    // its last note is reported as lacking its end.
    if (leser.gut() && !spur_zu_ende)
        leser.melde("Spur ohne Spurende");
    if (leser.gut() && leser.position() != schluss)
        leser.melde("Spurende vor dem Ende des Blocks");
    if (leser.gut() && !offen.empty())
        leser.melde("Note ohne Note aus am Spurende");
}

} // namespace

bool lies_midi(const std::string& bytes, midi_datei& datei, std::string& fehler)
{
    byte_leser leser(bytes);
    // Drops the tracks of an earlier call; after a failure `datei` may hold a partial result.
    datei = midi_datei{};
    if (leser.text(4) != "MThd" || leser.gross_endian(4) != 6)
        leser.melde("Kein MIDI-Kopfblock");
    datei.format = static_cast<int>(leser.gross_endian(2));
    const long anzahl_spuren = leser.gross_endian(2);
    datei.teilung = static_cast<int>(leser.gross_endian(2));
    // A set top bit marks SMPTE time, so only 1 to 0x7FFF passes. After a truncated header this
    // sees 0 as well, but the earlier message stands.
    if (datei.teilung <= 0 || datei.teilung >= 0x8000)
        leser.melde("Teilung nicht in Ticks je Viertel");
    for (long i = 0; i < anzahl_spuren && leser.gut(); ++i) {
        if (leser.text(4) != "MTrk")
            leser.melde("Kein Spurblock");
        const long laenge = leser.gross_endian(4);
        datei.spuren.emplace_back();
        lies_spur(leser, laenge, datei.spuren.back());
    }
    if (leser.gut() && leser.position() != bytes.size())
        leser.melde("Daten hinter der letzten Spur");
    fehler = leser.fehler();
    return leser.gut();
}

bool lies_midi_datei(const std::string& pfad, midi_datei& datei, std::string& fehler)
{
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein) {
        fehler = "MIDI-Datei " + pfad + " nicht lesbar";
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
    return lies_midi(bytes, datei, fehler);
}
