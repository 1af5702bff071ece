// WAV and FLAC headers read byte by byte.
#include "klangdatei.h"

#include <cstdint>

namespace {

// Starts at the last byte, the most significant one, so 44 AC 00 00 (hex) gives 44100. The caller
// must make sure that all the bytes exist; the cast keeps bytes above 127 from being
// sign-extended.
std::uint64_t klein_endig(const std::string& bytes, std::size_t stelle, int laenge)
{
    std::uint64_t wert = 0;
    for (int i = laenge - 1; i >= 0; --i)
        wert = wert << 8 | static_cast<unsigned char>(bytes[stelle + static_cast<std::size_t>(i)]);
    return wert;
}

std::uint64_t gross_endig(const std::string& bytes, std::size_t stelle, int laenge)
{
    std::uint64_t wert = 0;
    for (int i = 0; i < laenge; ++i)
        wert = wert << 8 | static_cast<unsigned char>(bytes[stelle + static_cast<std::size_t>(i)]);
    return wert;
}

bool wav_lesen(const std::string& bytes, klangangaben& angaben, std::string& fehler)
{
    long bytes_je_abtastung = 0;
    // Chunks begin after the 12 bytes of the RIFF header; each has a four-byte name and a
    // four-byte size, so at least 8 bytes must remain.
    for (std::size_t stelle = 12; stelle + 8 <= bytes.size();) {
        const std::string name = bytes.substr(stelle, 4);
        const std::uint64_t groesse = klein_endig(bytes, stelle + 4, 4);
        if (name == "fmt " && groesse >= 16 && stelle + 24 <= bytes.size()) {
            angaben.kanaele = static_cast<int>(klein_endig(bytes, stelle + 10, 2));
            angaben.abtastrate = static_cast<long>(klein_endig(bytes, stelle + 12, 4));
            bytes_je_abtastung = static_cast<long>(klein_endig(bytes, stelle + 20, 2));
        } else if (name == "data") {
            // The format must come before the data, since the length is computed from it; zero
            // values would divide by zero.
            if (bytes_je_abtastung == 0 || angaben.abtastrate == 0 || stelle + 8 + groesse > bytes.size()) {
                fehler = "WAV ohne Format vor den Daten oder mit abgeschnittenen Daten";
                return false;
            }
            // For example, 176400 bytes at 4 bytes per sample frame and 44100 frames per second
            // give 1 second.
            angaben.sekunden = static_cast<double>(groesse) / static_cast<double>(bytes_je_abtastung) /
                               static_cast<double>(angaben.abtastrate);
            return true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        stelle += 8 + groesse + (groesse & 1);
    }
    fehler = "WAV ohne Datenblock";
    return false;
}

bool flac_lesen(const std::string& bytes, klangangaben& angaben, std::string& fehler)
{
    // 42 bytes are the marker (4), the block header (4) and STREAMINFO (34). The mask drops the
    // last-block flag, leaving block type 0.
    if (bytes.size() < 42 || (bytes[4] & 0x7f) != 0) {
        fehler = "FLAC ohne STREAMINFO";
        return false;
    }
    // From the top, these 64 bits hold the sample rate (20), channels minus one (3), bits per
    // sample minus one (5) and the number of samples (36).
    const std::uint64_t feld = gross_endig(bytes, 18, 8);
    angaben.abtastrate = static_cast<long>(feld >> 44);
    angaben.kanaele = static_cast<int>((feld >> 41) & 7) + 1;
    const std::uint64_t abtastungen = feld & ((std::uint64_t{1} << 36) - 1);
    if (angaben.abtastrate == 0) {
        fehler = "FLAC mit Abtastrate 0";
        return false;
    }
    angaben.sekunden = static_cast<double>(abtastungen) / static_cast<double>(angaben.abtastrate);
    return true;
}

} // namespace

bool klangangaben_lesen(const std::string& bytes, klangangaben& angaben, std::string& fehler)
{
    angaben = klangangaben{};
    // The size check comes first because compare at position 8 throws on a shorter string.
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0) {
        angaben.format = "wav";
        return wav_lesen(bytes, angaben, fehler);
    }
    if (bytes.compare(0, 4, "fLaC") == 0) {
        angaben.format = "flac";
        return flac_lesen(bytes, angaben, fehler);
    }
    fehler = "weder WAV noch FLAC";
    return false;
}
