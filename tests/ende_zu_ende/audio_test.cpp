// kanonsatz --audio with the real lilypond and fluidsynth: WAV and FLAC by the name's ending,
// as long as the canon in lilypond's MIDI file; other endings refused; a missing fluidsynth named
// with its Debian package.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "klangdatei.h"
#include "midi_leser.h"
#include "werkstatt.h"

namespace {

// The time of the canon's last note off in lilypond's MIDI file, in seconds.
double dauer_der_midi(const std::string& pfad)
{
    midi_datei datei;
    std::string fehler;
    EXPECT_TRUE(lies_midi_datei(pfad, datei, fehler)) << fehler;
    long ende = 0;
    long mikrosekunden_je_viertel = 500000;
    for (const midi_spur& spur : datei.spuren) {
        for (const midi_note& note : spur.noten)
            ende = std::max(ende, note.ende);
        if (!spur.tempi.empty())
            mikrosekunden_je_viertel = spur.tempi.front().wert;
    }
    return static_cast<double>(ende) / datei.teilung * static_cast<double>(mikrosekunden_je_viertel) / 1e6;
}

class Audio : public ::testing::Test
{
protected:
    void SetUp() override { ort.schreibe("graphendatei.txt", datei_lesen(GRAPH_STRASSE)); }
    werkstatt ort;
};

// Each ending gives its format: stereo at 44.1 kHz, as long as the MIDI file's music and at most
// the few seconds longer that the last notes take to fade.
TEST_F(Audio, WavUndFlacSoLangWieDerKanon)
{
    for (const std::string name : {"kanon.wav", "Kanon.FLAC"}) {
        SCOPED_TRACE(name);
        const ergebnis lauf = ort.fuehre_aus({KANONSATZ, "--startwert", "7", "--tempo", "120", "--audio", name});
        ASSERT_EQ(lauf.status, 0) << lauf.ausgabe;
        klangangaben angaben;
        std::string fehler;
        ASSERT_TRUE(klangangaben_lesen(ort.lies(name), angaben, fehler)) << fehler;
        EXPECT_EQ(angaben.format, name == "kanon.wav" ? "wav" : "flac");
        EXPECT_EQ(angaben.abtastrate, 44100);
        EXPECT_EQ(angaben.kanaele, 2);
        const double kanon = dauer_der_midi(ort.pfad() + "/kanon.midi");
        EXPECT_NEAR(kanon, 20 * 60.0 / 120, 0.01); // 16 notes and 4 bars of entries, 120 bars a minute
        EXPECT_GE(angaben.sekunden, kanon);
        EXPECT_LE(angaben.sekunden, kanon + 6);
    }
    for (const auto& eintrag : std::filesystem::directory_iterator(ort.pfad()))
        EXPECT_EQ(eintrag.path().filename().string().find(".wav."), std::string::npos) << "Zwischendatei blieb";
}

TEST_F(Audio, FalscheEndungUndOhneLilypondWerdenAbgelehnt)
{
    const ergebnis mp3 = ort.fuehre_aus({KANONSATZ, "--audio", "kanon.mp3"});
    EXPECT_EQ(mp3.status, 2);
    EXPECT_EQ(mp3.ausgabe.substr(0, mp3.ausgabe.find('\n')),
              "kanonsatz: Ungueltiger Wert \"kanon.mp3\" fuer --audio (erwartet: ein Dateiname auf .wav oder .flac).");
    const ergebnis ohne = ort.fuehre_aus({KANONSATZ, "--audio", "kanon.wav", "--ohne-lilypond"});
    EXPECT_EQ(ohne.status, 2);
    EXPECT_EQ(ohne.ausgabe.substr(0, ohne.ausgabe.find('\n')),
              "kanonsatz: --audio braucht die MIDI-Datei von lilypond und gilt nicht mit --ohne-lilypond.");
    EXPECT_FALSE(ort.gibt_es("kanon.ly"));
}

// On a search path with lilypond but without fluidsynth the score and its PDF and MIDI are made,
// the audio file is not, and the message names the package; the status is that of a failed output.
TEST_F(Audio, FehlendesFluidsynthNenntDasPaket)
{
    const std::string bin = ort.pfad() + "/bin";
    std::filesystem::create_directory(bin);
    std::filesystem::create_symlink("/usr/bin/lilypond", bin + "/lilypond");
    const ergebnis lauf = ort.fuehre_aus({KANONSATZ, "--startwert", "7", "--audio", "kanon.wav"}, "",
                                         {{"PATH", bin + ":/usr/local/bin/nicht-da"}});
    EXPECT_EQ(lauf.status, 2);
    EXPECT_NE(lauf.ausgabe.find("kanonsatz: fluidsynth fehlt (Debian-Paket fluidsynth); die Audiodatei \"kanon.wav\" "
                                "wurde nicht erzeugt.\n"),
              std::string::npos)
        << lauf.ausgabe;
    EXPECT_TRUE(ort.gibt_es("kanon.midi"));
    EXPECT_FALSE(ort.gibt_es("kanon.wav"));
}

// A lilypond that fails after writing its MIDI file (as when the disk fills while it writes the
// PDF): the run says no MIDI file was made, so no audio is rendered from the one left, and the
// status is that of a failed output.
TEST_F(Audio, MisslungenerNotensatzGibtKeinenKlang)
{
    const std::string bin = ort.pfad() + "/bin";
    std::filesystem::create_directory(bin);
    ort.schreibe("bin/lilypond", "#!/bin/sh\n/usr/bin/lilypond \"$@\" >/dev/null 2>&1\nexit 1\n");
    std::filesystem::permissions(bin + "/lilypond", std::filesystem::perms::owner_all);
    const ergebnis lauf =
        ort.fuehre_aus({KANONSATZ, "--startwert", "7", "--audio", "kanon.wav"}, "", {{"PATH", bin + ":/usr/bin:/bin"}});
    EXPECT_EQ(lauf.status, 2);
    EXPECT_NE(lauf.ausgabe.find("Notensatz durch Lilypond fehlgeschlagen: Exit-Status 1. Es wurden keine PDF- und "
                                "MIDI-Datei erzeugt.\nkanonsatz: Keine MIDI-Datei von lilypond; die Audiodatei "
                                "\"kanon.wav\" wurde nicht erzeugt.\n"),
              std::string::npos)
        << lauf.ausgabe;
    EXPECT_FALSE(ort.gibt_es("kanon.wav"));
}

} // namespace
