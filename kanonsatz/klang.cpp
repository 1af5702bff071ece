// Rendering lilypond's MIDI file with fluidsynth into WAV or FLAC.
#include "klang.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "ausgabeziele.h"
#include "dateiziel.h"
#include "programmstart.h"

namespace kanonsatz {

namespace {

// Debian's General MIDI soundfonts, in the order they are preferred.
const char* const soundfonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};

bool ist_datei(const std::string& pfad)
{
    // stat follows symbolic links, so a link to a regular file counts; a folder or a path that
    // cannot be examined does not.
    struct stat angaben;
    return ::stat(pfad.c_str(), &angaben) == 0 && S_ISREG(angaben.st_mode);
}

// A new empty file of a unique name beside ziel with the permissions an ordinary new file gets
// (0666 less the umask), or empty when none can be made.
std::string zwischendatei_anlegen(const std::string& ziel)
{
    // mkstemp replaces the six X in place, so muster holds the real name afterwards. Lying beside
    // ziel, the file can later be renamed onto it within one file system.
    std::string muster = ziel + ".XXXXXX";
    const int datei = ::mkstemp(&muster[0]);
    if (datei < 0)
        return "";
    // The umask can only be read by setting it, so it is put back at once. mkstemp creates the
    // file with 0600; under a umask of 022 fchmod makes that 0644.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    ::fchmod(datei, 0666 & ~maske);
    ::close(datei);
    return muster;
}

// The path of `datei` as seen from the folder `ordner`.
std::string im_ordner(const std::string& ordner, const std::string& datei)
{
    // An absolute path stays as it is; "b.wav" in the folder "a" becomes "a/b.wav".
    return datei.empty() || datei[0] == '/' || ordner == "." ? datei : ordner + "/" + datei;
}

// The MIDI file lilypond wrote beside the score, or empty.
std::string midi_der_partitur(const std::string& partitur)
{
    // Entry 0 is passed over; of the others the first that exists as a regular file wins.
    const std::vector<std::string> dateien = notensatzdateien(partitur);
    for (std::size_t i = 1; i < dateien.size(); ++i) {
        if (ist_datei(dateien[i]))
            return dateien[i];
    }
    return "";
}

} // namespace

// The ending counts in either case but needs a name before it: "Lied.WAV" gives "wav", while
// ".wav" and "a/.wav" give the empty string.
std::string audioformat(const std::string& dateiname)
{
    std::string klein(dateiname);
    std::transform(klein.begin(), klein.end(), klein.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* format : {"wav", "flac"}) {
        const std::string endung = std::string(".") + format;
        if (klein.size() > endung.size() && klein.compare(klein.size() - endung.size(), endung.size(), endung) == 0 &&
            klein[klein.size() - endung.size() - 1] != '/')
            return format;
    }
    return "";
}

std::string soundfont_finden()
{
    for (const char* soundfont : soundfonts) {
        if (ist_datei(soundfont))
            return soundfont;
    }
    return "";
}

std::vector<std::string> fluidsynth_aufruf(const std::string& midi, const std::string& datei, const std::string& format,
                                           const std::string& soundfont)
{
    // -n and -i keep fluidsynth from opening a MIDI input and its shell, so it ends once -F has
    // rendered the file.
    return {"fluidsynth", "-n", "-i", "-q", "-r", "44100", "-T", format, "-F", datei, soundfont, midi};
}

// Returns the empty string on success, otherwise a German message. Unless ziel is written
// directly, the sound goes to a temporary file that replaces ziel only after fluidsynth has
// finished, so a failed run leaves an older ziel intact.
std::string klang_rendern(const std::string& midi, const std::string& ziel, const std::string& ordner,
                          std::chrono::milliseconds zeitgrenze)
{
    const std::string nicht_erzeugt = "die Audiodatei \"" + ziel + "\" wurde nicht erzeugt.";
    const std::string soundfont = soundfont_finden();
    if (soundfont.empty())
        return std::string("Kein General-MIDI-Soundfont gefunden (") + soundfonts[0] +
               ", Debian-Paket fluid-soundfont-gm); " + nicht_erzeugt;
    const bool direkt = direkt_schreiben(im_ordner(ordner, ziel));
    const std::string zwischen = direkt ? ziel : zwischendatei_anlegen(im_ordner(ordner, ziel));
    if (zwischen.empty())
        return "Die Audiodatei \"" + ziel + "\" kann nicht geschrieben werden (" + fehlergrund(errno) + ").";
    // fluidsynth writes the temporary file by its name as the folder sees it.
    const std::string zwischen_im_ordner =
        direkt || ordner == "." ? zwischen : zwischen.substr(zwischen.rfind('/') + 1);
    // The format comes from ziel, because the temporary name ends in random characters instead of
    // the ending.
    const programmende ende = programm_ausfuehren(
        fluidsynth_aufruf(midi, zwischen_im_ordner, audioformat(ziel), soundfont), ordner, zeitgrenze);
    if (ende.art == programmende::fertig &&
        (direkt || std::rename(zwischen.c_str(), im_ordner(ordner, ziel).c_str()) == 0))
        return "";
    // Saved before unlink can overwrite it; the last message needs the reason why rename failed.
    const int fehlernummer = errno;
    if (!direkt)
        ::unlink(zwischen.c_str());
    if (ende.art == programmende::nicht_gestartet && ende.fehlernummer == ENOENT)
        return "fluidsynth fehlt (Debian-Paket fluidsynth); " + nicht_erzeugt;
    // Joins two sentences: the "d" of "die Audiodatei" is cut off and a capital one put in its
    // place.
    if (ende.art != programmende::fertig)
        return "Klangerzeugung durch fluidsynth fehlgeschlagen: " + ende.grund() + " D" + nicht_erzeugt.substr(1);
    return "Die Audiodatei \"" + ziel + "\" kann nicht ersetzt werden (" + fehlergrund(fehlernummer) + ").";
}

bool klang_anfertigen(const satz_einstellungen& einstellungen, bool gesetzt, std::ostream& meldungen)
{
    if (einstellungen.audio.empty())
        return true;
    // Without a successful typesetting no MIDI file is looked for, so one left from an earlier run
    // is not rendered.
    const std::string midi = gesetzt ? midi_der_partitur(einstellungen.ausgabe) : "";
    const std::string fehler =
        midi.empty()
            ? "Keine MIDI-Datei von lilypond; die Audiodatei \"" + einstellungen.audio + "\" wurde nicht erzeugt."
            : klang_rendern(midi, einstellungen.audio, ".", std::chrono::milliseconds(0));
    if (!fehler.empty())
        meldungen << "kanonsatz: " << fehler << std::endl;
    return fehler.empty();
}

} // namespace kanonsatz
