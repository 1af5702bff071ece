// Hilfen der Fehlerfalltests: Ordner, Dateien und Kindprozesse.
#include "prozess.h"

#include <fcntl.h>
#include <poll.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

const uid_t niemand = 65534;

// Eine schon geloeschte Zwischendatei; der Deskriptor wird vererbt und bleibt lesbar.
int anonyme_datei(const std::string& inhalt)
{
    char muster[] = "/tmp/fehlerfaelle_XXXXXX";
    const int fd = mkstemp(muster);
    if (fd < 0)
        return -1;
    unlink(muster);
    std::size_t geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = write(fd, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (n <= 0)
            break;
        geschrieben += static_cast<std::size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Liest beide Rohre, bis das Kind sie schliesst; eine Grenze der Dateigroesse gilt fuer Rohre nicht.
void rohre_lesen(int aus, int fehler, std::string& ausgabe, std::string& meldungen)
{
    pollfd offen[2] = {{aus, POLLIN, 0}, {fehler, POLLIN, 0}};
    std::string* ziele[2] = {&ausgabe, &meldungen};
    int noch_offen = 2;
    char puffer[4096];
    while (noch_offen > 0 && poll(offen, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (offen[i].fd < 0 || offen[i].revents == 0)
                continue;
            const ssize_t n = read(offen[i].fd, puffer, sizeof puffer);
            if (n > 0 && ziele[i]->size() < groesste_gelesene_datei) {
                ziele[i]->append(puffer, static_cast<std::size_t>(n));
            } else if (n <= 0) {
                close(offen[i].fd);
                offen[i].fd = -1;
                --noch_offen;
            }
        }
    }
}

// Im Kind nach fork: Umgebung herrichten und das Programm starten; kehrt nie zurueck.
[[noreturn]] void kind_starten(const aufruf& wie, int ein, int aus, int fehler)
{
    if (dup2(ein, 0) < 0 || dup2(aus, 1) < 0 || dup2(fehler, 2) < 0 || chdir(wie.arbeitsordner.c_str()) != 0)
        _exit(120);
    if (wie.groesste_datei >= 0) {
        // Ohne SIGXFSZ endet ein write an der Grenze mit EFBIG wie auf einer vollen Platte.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit grenze{static_cast<rlim_t>(wie.groesste_datei), static_cast<rlim_t>(wie.groesste_datei)};
        if (setrlimit(RLIMIT_FSIZE, &grenze) != 0)
            _exit(121);
    }
    if (wie.ohne_rechte && laeuft_als_root()) {
        if (setgroups(0, nullptr) != 0 || setgid(niemand) != 0 || setuid(niemand) != 0)
            _exit(122);
    }
    setenv("PATH", wie.suchpfad.c_str(), 1);
    execl(wie.programm.c_str(), wie.programm.c_str(), static_cast<char*>(nullptr));
    _exit(123);
}

}  // namespace

bool laeuft_als_root()
{
    return geteuid() == 0;
}

// Ein Benutzer ohne Rechte erreicht den Bauordner nicht immer (etwa in einem Klon unter einem
// Ordner mit Modus 700); er startet darum eine Kopie des Programms aus einem offenen Ordner.
static std::string fuer_jeden_startbar(const aufruf& wie, const temp_ordner& ordner)
{
    if (!wie.ohne_rechte || !laeuft_als_root())
        return wie.programm;
    const std::string kopie = ordner.datei(std::filesystem::path(wie.programm).filename().string());
    std::error_code fehler;
    std::filesystem::copy_file(wie.programm, kopie, fehler);
    std::filesystem::permissions(kopie, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec,
                                 fehler);
    if (fehler)
        ADD_FAILURE() << "Programm nicht kopiert: " << wie.programm;
    return kopie;
}

ergebnis starten(const aufruf& gewuenscht)
{
    const temp_ordner programmordner;
    aufruf wie = gewuenscht;
    wie.programm = fuer_jeden_startbar(gewuenscht, programmordner);
    ergebnis e{-1, "", "", 0};
    const int ein = anonyme_datei(wie.eingabe);
    int aus[2];
    int fehler[2];
    if (ein < 0 || pipe(aus) != 0 || pipe(fehler) != 0) {
        ADD_FAILURE() << "keine Ein- und Ausgabe fuer den Kindprozess";
        return e;
    }
    const pid_t kind = fork();
    if (kind == 0) {
        close(aus[0]);
        close(fehler[0]);
        kind_starten(wie, ein, aus[1], fehler[1]);
    }
    close(ein);
    close(aus[1]);
    close(fehler[1]);
    rohre_lesen(aus[0], fehler[0], e.ausgabe, e.meldungen);
    int status = 0;
    rusage verbrauch{};
    if (kind < 0 || wait4(kind, &status, 0, &verbrauch) != kind) {
        ADD_FAILURE() << "Kindprozess nicht gestartet";
        return e;
    }
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.speicher_kib = verbrauch.ru_maxrss;
    return e;
}
