// Helper programs started with posix_spawnp in a folder of their own, waited for with a time limit.
#include "programmstart.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program; passing it on gives the child the caller's
// environment.
extern char** environ;

namespace {

// Prepared spawn settings, released again when they go.
struct startvorgaben {
    posix_spawn_file_actions_t aktionen;
    posix_spawnattr_t eigenschaften;
    int fehlernummer = 0;

    // Each step runs only while fehlernummer is 0, so the first failure is kept and
    // programm_ausfuehren reports it without starting anything.
    explicit startvorgaben(const std::string& ordner)
    {
        posix_spawn_file_actions_init(&aktionen);
        posix_spawnattr_init(&eigenschaften);
        for (int strom = 0; strom <= 2 && fehlernummer == 0; ++strom)
            fehlernummer =
                posix_spawn_file_actions_addopen(&aktionen, strom, "/dev/null", strom == 0 ? O_RDONLY : O_WRONLY, 0);
        if (fehlernummer == 0)
            fehlernummer = posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
        // Ignored signals stay ignored across exec, so without this set the child would inherit
        // what laufzeit_einrichten ignores.
        sigset_t signale;
        sigemptyset(&signale);
        sigaddset(&signale, SIGPIPE);
        sigaddset(&signale, SIGXFSZ);
        if (fehlernummer == 0)
            fehlernummer = posix_spawnattr_setsigdefault(&eigenschaften, &signale);
        // Group 0 makes the child's own process number its group number, which abwarten relies on
        // when it kills -kind.
        if (fehlernummer == 0)
            fehlernummer = posix_spawnattr_setpgroup(&eigenschaften, 0);
        // The signal set and the group take effect only through these flags.
        if (fehlernummer == 0)
            fehlernummer = posix_spawnattr_setflags(&eigenschaften, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~startvorgaben()
    {
        posix_spawnattr_destroy(&eigenschaften);
        posix_spawn_file_actions_destroy(&aktionen);
    }
    startvorgaben(const startvorgaben&) = delete;
    startvorgaben& operator=(const startvorgaben&) = delete;
};

// Waits for the child; past the deadline (when there is one) kills its group first.
int abwarten(pid_t kind, std::chrono::milliseconds zeitgrenze, bool& abgelaufen)
{
    const auto frist = std::chrono::steady_clock::now() + zeitgrenze;
    int status = 0;
    for (;;) {
        // With a limit the call returns 0 at once while the child runs; without one it blocks, so
        // the deadline branches below are not reached.
        const pid_t fertig = ::waitpid(kind, &status, zeitgrenze.count() > 0 ? WNOHANG : 0);
        if (fertig == kind)
            return status;
        // An interrupted wait (EINTR) matches no branch and simply goes round again.
        if (fertig == -1 && errno != EINTR)
            return -1;
        if (fertig == 0 && std::chrono::steady_clock::now() >= frist) {
            abgelaufen = true;
            ::kill(-kind, SIGKILL);
            // A limit of 0 turns the next waitpid into a blocking one, which collects the killed
            // child so that no zombie remains.
            zeitgrenze = std::chrono::milliseconds(0);
        } else if (fertig == 0) {
            // Polling every 10 ms keeps the wait cheap; the end of the child or the deadline is
            // noticed about that much late.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

} // namespace

std::string programmende::grund() const
{
    switch (art) {
    case fertig:
        return "";
    case nicht_gestartet:
        return std::string("kann nicht gestartet werden (") + std::strerror(fehlernummer) + ").";
    case zeit_abgelaufen:
        return "Zeitgrenze ueberschritten.";
    case fehlgeschlagen:
        break;
    }
    if (WIFSIGNALED(status))
        return "beendet durch Signal " + std::to_string(WTERMSIG(status)) + ".";
    return "Exit-Status " + std::to_string(WEXITSTATUS(status)) + ".";
}

programmende programm_ausfuehren(const std::vector<std::string>& argumente, const std::string& ordner,
                                 std::chrono::milliseconds zeitgrenze)
{
    programmende ende;
    // posix_spawnp takes pointers to non-const characters, so they point into these copies, which
    // must stay unchanged until the call is done.
    std::vector<std::string> kopien(argumente);
    std::vector<char*> zeiger;
    for (std::string& argument : kopien)
        zeiger.push_back(&argument[0]);
    zeiger.push_back(nullptr);
    const startvorgaben vorgaben(ordner);
    pid_t kind = -1;
    // posix_spawnp returns its error number instead of setting errno; kind is valid only when the
    // result is 0.
    ende.fehlernummer = vorgaben.fehlernummer != 0 ? vorgaben.fehlernummer
                                                   : posix_spawnp(&kind, zeiger[0], &vorgaben.aktionen,
                                                                  &vorgaben.eigenschaften, zeiger.data(), environ);
    if (ende.fehlernummer != 0) {
        ende.art = programmende::nicht_gestartet;
        return ende;
    }
    bool abgelaufen = false;
    ende.status = abwarten(kind, zeitgrenze, abgelaufen);
    // The time limit is tested first, since a killed child also reports signal 9 and would
    // otherwise count as fehlgeschlagen.
    if (abgelaufen)
        ende.art = programmende::zeit_abgelaufen;
    else if (ende.status == -1 || !WIFEXITED(ende.status) || WEXITSTATUS(ende.status) != 0)
        ende.art = programmende::fehlgeschlagen;
    return ende;
}
