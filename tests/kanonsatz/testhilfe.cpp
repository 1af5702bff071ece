// Helpers of the composer's tests: fixtures and child processes.
#include "testhilfe.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

std::string vorlage(const std::string& name)
{
    return datei_lesen(std::string(KANONSATZ_TESTDATEN) + "/" + name);
}

namespace {

// In the child after fork: redirect, change folder, set the search path and start the program.
[[noreturn]] void kind_starten(const satzaufruf& wie, const std::string& ausgabe, const std::string& fehler)
{
    const int aus = open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(fehler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int ein = open("/dev/null", O_RDONLY);
    if (aus < 0 || err < 0 || ein < 0 || dup2(ein, 0) < 0 || dup2(aus, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(wie.arbeitsordner.c_str()) != 0)
        _exit(120);
    setenv("PATH", wie.suchpfad.c_str(), 1);
    std::vector<std::string> woerter{KANONSATZ_PROGRAMM};
    woerter.insert(woerter.end(), wie.argumente.begin(), wie.argumente.end());
    std::vector<char*> argv;
    for (std::string& wort : woerter)
        argv.push_back(&wort[0]);
    argv.push_back(nullptr);
    execv(KANONSATZ_PROGRAMM, argv.data());
    _exit(121);
}

}  // namespace

pid_t satz_starten(const satzaufruf& wie, const std::string& ausgabe, const std::string& fehler)
{
    const pid_t kind = fork();
    if (kind == 0)
        kind_starten(wie, ausgabe, fehler);
    EXPECT_NE(kind, -1);
    return kind;
}

lauf satz_abwarten(pid_t kind, const std::string& ausgabe, const std::string& fehler)
{
    int status = 0;
    if (kind < 0 || waitpid(kind, &status, 0) != kind) {
        ADD_FAILURE() << "kanonsatz nicht gestartet";
        return {-1, "", ""};
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, datei_lesen(ausgabe), datei_lesen(fehler)};
}

lauf satz_laufen(const satzaufruf& wie, const temp_ordner& protokolle)
{
    const std::string ausgabe = protokolle.datei("ausgabe.txt");
    const std::string fehler = protokolle.datei("fehler.txt");
    return satz_abwarten(satz_starten(wie, ausgabe, fehler), ausgabe, fehler);
}
