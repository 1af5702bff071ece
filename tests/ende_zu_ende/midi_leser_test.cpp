// Tests of the MIDI reader on hand-assembled files: events it must decode and faults it must name.
#include "midi_leser.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Appends byte by byte, so 0x00 values survive, which a plain C string would end at.
std::string bytes(std::initializer_list<int> werte)
{
    std::string ergebnis;
    for (int w : werte)
        ergebnis += static_cast<char>(w);
    return ergebnis;
}

// Starts with the highest byte: gross_endian(6, 4) gives 00 00 00 06, the inverse of what the
// reader does.
std::string gross_endian(long wert, int anzahl)
{
    std::string ergebnis;
    for (int i = anzahl - 1; i >= 0; --i)
        ergebnis += static_cast<char>((wert >> (8 * i)) & 0xFF);
    return ergebnis;
}

// A format 1 file with the given track bodies, each wrapped in its "MTrk" chunk.
std::string datei(std::initializer_list<std::string> spuren, int teilung = 96)
{
    // Header length 6, format 1, track count, division. The bodies go in unchanged and get no end
    // event added, so that a test can leave it out or misplace it.
    std::string ergebnis = "MThd" + gross_endian(6, 4) + gross_endian(1, 2) +
                           gross_endian(static_cast<long>(spuren.size()), 2) + gross_endian(teilung, 2);
    for (const std::string& spur : spuren)
        ergebnis += "MTrk" + gross_endian(static_cast<long>(spur.size()), 4) + spur;
    return ergebnis;
}

// Delta time 0, meta event 0x2F, length 0.
const std::string spurende = bytes({0x00, 0xFF, 0x2F, 0x00});

TEST(MidiLeser, LiestKopfMetaereignisseProgrammUndNoten)
{
    // Each row opens with its delta time of 0. The sysex length 3 covers the closing 0xF7 too, so
    // the reader lands right on the end event.
    const std::string kopfspur = bytes({0x00, 0xFF, 0x03, 0x03, 'a',  'b',  'c',        // track name
                                        0x00, 0xFF, 0x51, 0x03, 0x03, 0x51, 0x2F,       // tempo 217391
                                        0x00, 0xFF, 0x58, 0x04, 0x02, 0x01, 0x18, 0x08, // 2/2
                                        0x00, 0xF0, 0x03, 0x01, 0x02, 0xF7}) +          // sysex, passed over
                                 spurende;
    // The second and third note events omit their status byte and reuse 0x92. The delta times add
    // up: 0x83 0x00 is 3 * 128 = 384 and 0x81 0x80 0x00 is 16384, so the last note off and the end
    // of the track fall at 16768.
    const std::string notenspur = bytes({0x00, 0xC2, 0x30,                      // program 48, channel 2
                                         0x00, 0xFF, 0x04, 0x01, 'x',           // instrument name
                                         0x00, 0x92, 0x3C, 0x50,                // c' on
                                         0x83, 0x00, 0x3C, 0x00,                // 384 later, running status, velocity 0
                                         0x00, 0x3E, 0x50,                      // d' on, running status
                                         0x81, 0x80, 0x00, 0x82, 0x3E, 0x40}) + // 16384 later, note off
                                  spurende;
    midi_datei gelesen;
    std::string fehler;
    ASSERT_TRUE(lies_midi(datei({kopfspur, notenspur}), gelesen, fehler)) << fehler;
    EXPECT_EQ(gelesen.format, 1);
    EXPECT_EQ(gelesen.teilung, 96);
    // Fatal on mismatch, because the lines below index into the vector.
    ASSERT_EQ(gelesen.spuren.size(), 2u);
    const midi_spur& kopf = gelesen.spuren[0];
    EXPECT_EQ(kopf.name, "abc");
    ASSERT_EQ(kopf.tempi.size(), 1u);
    EXPECT_EQ(kopf.tempi[0].wert, 217391);
    ASSERT_EQ(kopf.taktarten.size(), 1u);
    // Numerator 2 times 100 plus exponent 1.
    EXPECT_EQ(kopf.taktarten[0].wert, 201);
    const midi_spur& noten = gelesen.spuren[1];
    EXPECT_EQ(noten.instrument, "x");
    ASSERT_EQ(noten.programme.size(), 1u);
    EXPECT_EQ(noten.programme[0].kanal, 2);
    EXPECT_EQ(noten.programme[0].wert, 48);
    ASSERT_EQ(noten.noten.size(), 2u);
    EXPECT_EQ(noten.noten[0].beginn, 0);
    EXPECT_EQ(noten.noten[0].ende, 384);
    EXPECT_EQ(noten.noten[0].tonhoehe, 60);
    EXPECT_EQ(noten.noten[1].beginn, 384);
    EXPECT_EQ(noten.noten[1].ende, 16768);
    EXPECT_EQ(noten.noten[1].tonhoehe, 62);
    EXPECT_EQ(noten.noten[1].kanal, 2);
    EXPECT_EQ(noten.ende, 16768);
}

TEST(MidiLeser, WiederholterTonSchliesstDieAeltereNote)
{
    // Note ons at 0 and 16, note offs at 32 and 48, all for the same key. Closing the newer note
    // first would give 16 to 32 and 0 to 48 instead.
    const std::string spur =
        bytes({0x00, 0x90, 0x40, 0x50, 0x10, 0x90, 0x40, 0x50, 0x10, 0x80, 0x40, 0x00, 0x10, 0x80, 0x40, 0x00}) +
        spurende;
    midi_datei gelesen;
    std::string fehler;
    ASSERT_TRUE(lies_midi(datei({spur}), gelesen, fehler)) << fehler;
    ASSERT_EQ(gelesen.spuren[0].noten.size(), 2u);
    EXPECT_EQ(gelesen.spuren[0].noten[0].beginn, 0);
    EXPECT_EQ(gelesen.spuren[0].noten[0].ende, 32);
    EXPECT_EQ(gelesen.spuren[0].noten[1].beginn, 16);
    EXPECT_EQ(gelesen.spuren[0].noten[1].ende, 48);
}

TEST(MidiLeser, MeldetFehlerhafteDateien)
{
    // The file with the wrong signature also has a division of 0; the expected message shows that
    // the first fault wins. The last case overwrites the track count, bytes 10 and 11, with 2
    // while only one track follows, so the reader runs off the end looking for the second.
    static const struct {
        const char* fall;
        std::string inhalt;
        const char* meldung;
    } faelle[] = {
        {"abgeschnittener Kopf", "MThd" + gross_endian(6, 4) + bytes({0x00}), "Datei endet mitten in einem Block"},
        {"falsche Kennung", "RIFF" + gross_endian(6, 4) + gross_endian(0, 6), "Kein MIDI-Kopfblock"},
        {"SMPTE-Teilung", datei({spurende}, 0xE728), "Teilung nicht in Ticks je Viertel"},
        {"Datenbyte ohne Status", datei({bytes({0x00, 0x3C, 0x50}) + spurende}), "Datenbyte ohne laufenden Status"},
        {"Metaereignis beendet laufenden Status",
         datei({bytes({0x00, 0x92, 0x3C, 0x50, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00}) + spurende}),
         "Datenbyte ohne laufenden Status"},
        {"Note aus ohne Note", datei({bytes({0x00, 0x82, 0x3C, 0x40}) + spurende}), "Note aus ohne klingende Note 60"},
        {"offene Note", datei({bytes({0x00, 0x92, 0x3C, 0x50}) + spurende}), "Note ohne Note aus am Spurende"},
        {"Zahl mit fuenf Bytes", datei({bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 0x30}) + spurende}),
         "Zahl variabler Laenge mit mehr als vier Bytes"},
        {"kein Spurende", datei({bytes({0x00, 0xC0, 0x30})}), "Spur ohne Spurende"},
        {"Spurende vor Blockende", datei({spurende + bytes({0x00})}), "Spurende vor dem Ende des Blocks"},
        {"fehlende Spur", datei({spurende}).substr(0, 10) + bytes({0x00, 0x02}) + datei({spurende}).substr(12),
         "Datei endet mitten in einem Block"},
    };
    for (const auto& f : faelle) {
        midi_datei gelesen;
        std::string fehler;
        EXPECT_FALSE(lies_midi(f.inhalt, gelesen, fehler)) << f.fall;
        // Searches rather than compares, since the reader appends the byte offset to each message;
        // non-fatal checks let the remaining cases run.
        EXPECT_NE(fehler.find(f.meldung), std::string::npos) << f.fall << ": " << fehler;
    }
}

} // namespace
