// Engraving the score with lilypond: started through the command interpreter or directly, its
// wait status put into words, and the PDF and MIDI of an earlier score removed when it fails.
#include "notensatz.h"

#include "dateiziel.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>

#include "ausgabeziele.h"

extern char** environ;

namespace kanonsatz {

namespace {

const char* const notensatzbefehl = "lilypond kanon.ly";
const char* const notensatzprogramm = "lilypond";
// The signals the composer ignores (laufzeit_einrichten) and its children must not.
const int kindersignale[] = {SIGPIPE, SIGXFSZ};

// While it lives, the signals of kindersignale have their default actions, so that a child
// started through the command interpreter does not inherit them ignored.
class standardsignale
{
public:
    standardsignale()
    {
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (std::size_t i = 0; i < anzahl; ++i)
            sigaction(kindersignale[i], &standard, &m_vorher[i]);
    }
    ~standardsignale()
    {
        for (std::size_t i = 0; i < anzahl; ++i)
            sigaction(kindersignale[i], &m_vorher[i], nullptr);
    }
    standardsignale(const standardsignale&) = delete;
    standardsignale& operator=(const standardsignale&) = delete;

private:
    static constexpr std::size_t anzahl = sizeof kindersignale / sizeof kindersignale[0];
    struct sigaction m_vorher[anzahl];
};

// posix_spawnp with the signals of kindersignale back at their default actions in the child.
int mit_standardsignalen_starten(pid_t& kind, const posix_spawn_file_actions_t& aktionen, char* const argumente[])
{
    posix_spawnattr_t eigenschaften;
    int fehlernummer = posix_spawnattr_init(&eigenschaften);
    if (fehlernummer != 0)
        return fehlernummer;
    sigset_t signale;
    sigemptyset(&signale);
    for (int signal : kindersignale)
        sigaddset(&signale, signal);
    fehlernummer = posix_spawnattr_setsigdefault(&eigenschaften, &signale);
    if (fehlernummer == 0)
        fehlernummer = posix_spawnattr_setflags(&eigenschaften, POSIX_SPAWN_SETSIGDEF);
    if (fehlernummer == 0)
        fehlernummer = posix_spawnp(&kind, notensatzprogramm, &aktionen, &eigenschaften, argumente, environ);
    posix_spawnattr_destroy(&eigenschaften);
    return fehlernummer;
}

// Starts lilypond with an argument list in the score's folder and waits for it. The score is
// named "./" and its file name, so that no name is taken for an option and no character of
// it reaches a command interpreter; SIGPIPE and SIGXFSZ are back at their default actions in
// lilypond. Returns the wait status, or -1 with fehlernummer set when lilypond could not be
// started.
int lilypond_direkt(const std::string& partitur, int& fehlernummer)
{
    const std::string::size_type schraegstrich = partitur.rfind('/');
    const std::string ordner = ordner_von(partitur);
    std::string programm = notensatzprogramm;
    std::string name = "./" + partitur.substr(schraegstrich + 1);
    char* const argumente[] = {&programm[0], &name[0], nullptr};

    posix_spawn_file_actions_t aktionen;
    fehlernummer = posix_spawn_file_actions_init(&aktionen);
    if (fehlernummer != 0)
        return -1;
    pid_t kind = -1;
    fehlernummer = posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
    if (fehlernummer == 0)
        fehlernummer = mit_standardsignalen_starten(kind, aktionen, argumente);
    posix_spawn_file_actions_destroy(&aktionen);
    if (fehlernummer != 0)
        return -1;
    int status = 0;
    while (waitpid(kind, &status, 0) == -1) {
        if (errno != EINTR) {
            fehlernummer = errno;
            return -1;
        }
    }
    return status;
}

// True when the time a is later than the time b.
bool juenger(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Removes the PDF and MIDI files of `partitur` (notensatzdateien) that are regular files older
// than the score itself: they belong to an earlier score. Files newer than the score, links and
// anything else stay. Best effort: a file that cannot be removed stays.
void alte_notensatzdateien_entfernen(const std::string& partitur)
{
    struct stat angaben_partitur;
    if (::stat(partitur.c_str(), &angaben_partitur) != 0)
        return;
    for (const std::string& datei : notensatzdateien(partitur)) {
        struct stat angaben;
        if (::lstat(datei.c_str(), &angaben) == 0 && S_ISREG(angaben.st_mode) &&
            juenger(angaben_partitur.st_mtim, angaben.st_mtim))
            ::unlink(datei.c_str());
    }
}

// Engraves the score einstellungen.ausgabe: without options through the command interpreter as
// "lilypond kanon.ly", with options as lilypond started directly in the score's folder. When
// engraving failed, removes the PDF and MIDI files older than the score (an earlier score's)
// and says so on meldungen. The status of system and waitpid is a wait status: an exit status
// or the ending signal. The command interpreter starts with the default actions of SIGPIPE and
// SIGXFSZ, as lilypond does. True when lilypond succeeded.
bool notensatz_starten(const satz_einstellungen& einstellungen, std::ostream& meldungen)
{
    int fehlernummer = 0;
    int status = 0;
    if (einstellungen.mit_optionen) {
        status = lilypond_direkt(einstellungen.ausgabe, fehlernummer);
    } else {
        const standardsignale fuer_die_shell;
        status = std::system(notensatzbefehl);
    }
    std::string grund;
    if (status == -1)
        grund = std::string("Befehl \"") + (einstellungen.mit_optionen ? notensatzprogramm : notensatzbefehl) +
                "\" kann nicht gestartet werden.";
    else if (WIFSIGNALED(status))
        grund = "beendet durch Signal " + std::to_string(WTERMSIG(status)) + ".";
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        grund = "Exit-Status " + std::to_string(WEXITSTATUS(status)) + ".";
    if (grund.empty())
        return true;
    alte_notensatzdateien_entfernen(einstellungen.ausgabe);
    meldungen << "Notensatz durch Lilypond fehlgeschlagen: " << grund << " Es wurden keine PDF- und MIDI-Datei erzeugt."
              << std::endl;
    return false;
}

// Engraving thousands of bars takes lilypond minutes; the user hears why before it starts.
void langen_notensatz_ankuendigen(const satz_einstellungen& einstellungen, std::ostream& meldungen)
{
    if (einstellungen.laenge > 2000)
        meldungen << "Hinweis: Der Notensatz von " << einstellungen.laenge << " Noten durch Lilypond dauert lange; mit "
                  << "--ohne-lilypond entfaellt er, mit --musicxml laesst sich der Kanon in einem Notenprogramm "
                  << "oeffnen." << std::endl;
}

} // namespace

bool notensatz_anfertigen(const satz_einstellungen& einstellungen, std::ostream& aus, std::ostream& meldungen)
{
    if (einstellungen.ohne_lilypond)
        return false;
    if (!mit_notensatz(einstellungen)) {
        meldungen << "Die Notensatzdatei \"" << einstellungen.ausgabe
                  << "\" ist keine gewoehnliche Datei; lilypond wird nicht gestartet." << std::endl;
        return false;
    }
    langen_notensatz_ankuendigen(einstellungen, meldungen);
    aus << "Konvertierung durch Lilypond" << std::endl;
    return notensatz_starten(einstellungen, meldungen);
}

} // namespace kanonsatz
