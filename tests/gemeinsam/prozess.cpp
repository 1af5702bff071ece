// Child processes for the tests: fork, redirect, exec, and collect the result.
#include "prozess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

const uid_t niemand = 65534;

// An already deleted temporary file holding `inhalt`; the descriptor is inherited and readable.
int anonyme_datei(const std::string& inhalt)
{
    char muster[] = "/tmp/kanon_eingabe_XXXXXX";
    const int fd = mkostemp(muster, O_CLOEXEC);
    if (fd < 0)
        return -1;
    unlink(muster);
    std::size_t geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = write(fd, inhalt.data() + geschrieben, inhalt.size() - geschrieben);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// The test's environment with PATH and the given variables replaced, as "NAME=wert" texts.
std::vector<std::string> umgebung_des_kindes(const aufruf& wie)
{
    std::vector<std::pair<std::string, std::string>> neu = wie.umgebung;
    if (!wie.suchpfad.empty())
        neu.emplace_back("PATH", wie.suchpfad);
    std::vector<std::string> texte;
    for (char** eintrag = environ; *eintrag != nullptr; ++eintrag) {
        const std::string text = *eintrag;
        bool ersetzt = false;
        for (const auto& variable : neu)
            ersetzt = ersetzt || text.compare(0, variable.first.size() + 1, variable.first + "=") == 0;
        if (!ersetzt)
            texte.push_back(text);
    }
    for (const auto& variable : neu)
        texte.push_back(variable.first + "=" + variable.second);
    return texte;
}

// Pointers into `texte` for exec, ending in a null pointer.
std::vector<char*> zeiger(std::vector<std::string>& texte)
{
    std::vector<char*> ergebnis;
    for (std::string& text : texte)
        ergebnis.push_back(&text[0]);
    ergebnis.push_back(nullptr);
    return ergebnis;
}

// A file for one stream of the child, opened in the child.
int ausgabe_oeffnen(const std::string& datei)
{
    return open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// In the child after fork: set up streams, folder, limits and user, then run the program; never
// returns. `aus` and `fehler` are the write ends of the captured streams, or -1.
[[noreturn]] void kind_starten(const aufruf& wie, int ein, int aus, int fehler, char** argv, char** umgebung)
{
    if (!wie.ausgabedatei.empty())
        aus = ausgabe_oeffnen(wie.ausgabedatei);
    if (wie.fehler_zur_ausgabe)
        fehler = aus;
    else if (!wie.fehlerdatei.empty())
        fehler = ausgabe_oeffnen(wie.fehlerdatei);
    if (ein < 0 || aus < 0 || fehler < 0 || dup2(ein, 0) < 0 || dup2(aus, 1) < 0 || dup2(fehler, 2) < 0)
        _exit(120);
    if (!wie.arbeitsordner.empty() && chdir(wie.arbeitsordner.c_str()) != 0)
        _exit(120);
    if (wie.groesste_datei >= 0) {
        // Without SIGXFSZ a write at the limit ends with EFBIG, as on a full disk.
        std::signal(SIGXFSZ, wie.dateigrenze_als_signal ? SIG_DFL : SIG_IGN);
        const rlimit grenze{static_cast<rlim_t>(wie.groesste_datei), static_cast<rlim_t>(wie.groesste_datei)};
        if (setrlimit(RLIMIT_FSIZE, &grenze) != 0)
            _exit(121);
    }
    if (wie.groesster_speicher >= 0) {
        const rlimit grenze{static_cast<rlim_t>(wie.groesster_speicher), static_cast<rlim_t>(wie.groesster_speicher)};
        if (setrlimit(RLIMIT_AS, &grenze) != 0)
            _exit(123);
    }
    if (wie.ausgabe_zeilen >= 0)
        std::signal(SIGPIPE, SIG_DFL);
    if (wie.ohne_rechte && laeuft_als_root()) {
        if (setgroups(0, nullptr) != 0 || setgid(niemand) != 0 || setuid(niemand) != 0)
            _exit(122);
    }
    environ = umgebung;
    execvp(argv[0], argv);
    _exit(127);
}

// A user without rights cannot always reach the build folder (a clone below a folder of mode
// 700, say); such a child starts a copy of the program from an open folder instead.
std::string fuer_jeden_startbar(const std::string& programm, const temp_ordner& ordner)
{
    namespace fs = std::filesystem;
    const std::string kopie = ordner.datei(fs::path(programm).filename().string());
    fs::copy_file(programm, kopie);
    fs::permissions(kopie, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    return kopie;
}

// The text up to and with its zeilen-th line end, or the whole text when it has fewer lines.
std::string::size_type nach_zeilen(const std::string& text, long zeilen)
{
    std::string::size_type ende = 0;
    for (long i = 0; i < zeilen; ++i) {
        ende = text.find('\n', ende);
        if (ende == std::string::npos)
            return ende;
        ++ende;
    }
    return ende;
}

// Reads the open pipes until the child closes them; a file-size limit does not bind pipes.
// Standard output is closed once it holds `ausgabe_zeilen` lines (-1: never).
void rohre_lesen(int aus, int fehler, long ausgabe_zeilen, std::string& ausgabe, std::string& meldungen)
{
    pollfd offen[2] = {{aus, POLLIN, 0}, {fehler, POLLIN, 0}};
    std::string* ziele[2] = {&ausgabe, &meldungen};
    int noch_offen = (aus >= 0 ? 1 : 0) + (fehler >= 0 ? 1 : 0);
    char puffer[4096];
    while (noch_offen > 0 && poll(offen, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (offen[i].fd < 0 || offen[i].revents == 0)
                continue;
            const ssize_t n = read(offen[i].fd, puffer, sizeof puffer);
            if (n > 0 && ziele[i]->size() < groesste_gelesene_datei)
                ziele[i]->append(puffer, static_cast<std::size_t>(n));
            const std::string::size_type genug =
                i == 0 && ausgabe_zeilen >= 0 ? nach_zeilen(ausgabe, ausgabe_zeilen) : std::string::npos;
            if (genug != std::string::npos)
                ausgabe.resize(genug);
            if (n <= 0 || genug != std::string::npos) {
                close(offen[i].fd);
                offen[i].fd = -1;
                --noch_offen;
            }
        }
    }
}

// A pseudo-terminal as a pair like pipe2 gives: [0] the side the test reads, [1] the terminal
// the child writes to; both closed on exec.
bool terminal_oeffnen(int enden[2])
{
    if (openpty(&enden[0], &enden[1], nullptr, nullptr, nullptr) != 0)
        return false;
    fcntl(enden[0], F_SETFD, FD_CLOEXEC);
    fcntl(enden[1], F_SETFD, FD_CLOEXEC);
    return true;
}

} // namespace

bool laeuft_als_root()
{
    return geteuid() == 0;
}

kindprozess::kindprozess(const aufruf& wie) : m_wie(wie)
{
    if (m_wie.ohne_rechte && laeuft_als_root()) {
        m_programmordner = std::make_unique<temp_ordner>("kanon_programm");
        m_wie.programm = fuer_jeden_startbar(m_wie.programm, *m_programmordner);
    }
    std::vector<std::string> woerter{m_wie.programm};
    woerter.insert(woerter.end(), m_wie.argumente.begin(), m_wie.argumente.end());
    std::vector<char*> argv = zeiger(woerter);
    std::vector<std::string> variablen = umgebung_des_kindes(m_wie);
    std::vector<char*> umgebung = zeiger(variablen);

    const bool aus_fangen = m_wie.ausgabedatei.empty();
    const bool fehler_fangen = m_wie.fehlerdatei.empty() && !m_wie.fehler_zur_ausgabe;
    int aus[2] = {-1, -1};
    int fehler[2] = {-1, -1};
    const int ein = anonyme_datei(m_wie.eingabe);
    if (ein < 0 || (aus_fangen && pipe2(aus, O_CLOEXEC) != 0) ||
        (fehler_fangen && (m_wie.fehler_am_terminal ? !terminal_oeffnen(fehler) : pipe2(fehler, O_CLOEXEC) != 0))) {
        for (int fd : {ein, aus[0], aus[1], fehler[0], fehler[1]})
            if (fd >= 0)
                close(fd);
        throw std::runtime_error("keine Ein- und Ausgabe fuer den Kindprozess " + m_wie.programm);
    }
    m_kind = fork();
    if (m_kind == 0)
        kind_starten(m_wie, ein, aus[1], fehler[1], argv.data(), umgebung.data());
    for (int fd : {ein, aus[1], fehler[1]})
        if (fd >= 0)
            close(fd);
    m_ausgabe = aus[0];
    m_fehler = fehler[0];
    if (m_wie.ausgabe_zeilen == 0 && m_ausgabe >= 0) {
        close(m_ausgabe);
        m_ausgabe = -1;
    }
    if (m_kind < 0) {
        for (int fd : {m_ausgabe, m_fehler})
            if (fd >= 0)
                close(fd);
        throw std::runtime_error("Kindprozess nicht gestartet: " + m_wie.programm);
    }
}

kindprozess::~kindprozess()
{
    if (m_kind <= 0)
        return;
    for (int fd : {m_ausgabe, m_fehler})
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(m_kind, &status, 0);
}

ergebnis kindprozess::abwarten()
{
    ergebnis e;
    rohre_lesen(m_ausgabe, m_fehler, m_wie.ausgabe_zeilen, e.ausgabe, e.meldungen);
    m_ausgabe = -1;
    m_fehler = -1;
    int status = 0;
    rusage verbrauch{};
    const pid_t kind = m_kind;
    m_kind = -1;
    if (wait4(kind, &status, 0, &verbrauch) != kind)
        throw std::runtime_error("Kindprozess verloren: " + m_wie.programm);
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.speicher_kib = verbrauch.ru_maxrss;
    if (!m_wie.ausgabedatei.empty() && std::filesystem::is_regular_file(m_wie.ausgabedatei))
        e.ausgabe = datei_lesen(m_wie.ausgabedatei);
    if (!m_wie.fehlerdatei.empty() && !m_wie.fehler_zur_ausgabe && std::filesystem::is_regular_file(m_wie.fehlerdatei))
        e.meldungen = datei_lesen(m_wie.fehlerdatei);
    return e;
}

ergebnis starten(const aufruf& wie)
{
    return kindprozess(wie).abwarten();
}
