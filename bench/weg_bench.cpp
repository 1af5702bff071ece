// Times the composer's walk with options (only successors that can still finish) and its peak
// memory, each figure in a child process of its own so that peaks do not mix.
//   weg_bench GRAPHDATEI...   lengths 100, 10,000 and 100,000 under a few sets of limits
// The graphs of the figures in the README: kanongraph --ohne-liste --knoten 5000000 --datei F with
// --stimme 2:4 --stimme 4:-7 --sprung 3 (107 nodes), --stimme 6:11 --sprung 2 (7,480),
// --stimme 5:4 --stimme 8:-3 --sprung 3 (75,304) and --stimme 7:10 --sprung 3 (337,815).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "erreichbarkeit.h"
#include "main.h"

using namespace kanonsatz;

namespace {

struct vorgabe {
    const char* name;
    melodievorgaben vorgaben;
};

// One walk: tables and draw, in seconds, and the child's peak memory in MiB.
void messen(const graph& g, const vorgabe& v, int laenge)
{
    const auto anfang = std::chrono::steady_clock::now();
    const erreichbarkeit weg(g, v.vorgaben, laenge);
    int noten = 0;
    if (weg.vollstaendig() && weg.moeglich()) {
        zufall quelle(1);
        noten = weg.ziehen(quelle).get_laenge();
    }
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - anfang;
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("%9d %-46s %8d %6d %9.3f %9.1f%s\n", g.get_anzahl_knoten(), v.name, laenge, weg.gespeicherte_ebenen(),
                dauer.count(), static_cast<double>(nutzung.ru_maxrss) / 1024,
                weg.vollstaendig() ? (noten == laenge ? "" : "  keine Melodie") : "  zu gross");
}

} // namespace

int main(int argc, char* argv[])
{
    const vorgabe vorgaben[] = {
        {"(keine, mit Optionen)", melodievorgaben()},
        {"--umfang 9", melodievorgaben(9, -1, false)},
        {"--umfang 9 --wiederholungen 2 --schluss-auf-anfang", melodievorgaben(9, 2, true)},
        {"--schluss-auf-anfang", melodievorgaben(-1, -1, true)},
        {"--wiederholungen 2 --schluss-auf-anfang", melodievorgaben(-1, 2, true)},
    };
    std::printf("%9s %-46s %8s %6s %9s %9s\n", "Knoten", "Vorgaben", "Noten", "Ebenen", "Sekunden", "Spitze MiB");
    for (int i = 1; i < argc; ++i) {
        std::ifstream datei(argv[i]);
        kanondaten daten;
        if (!graphendatei_laden(datei, argv[i], daten, std::cerr))
            return 2;
        for (const vorgabe& v : vorgaben)
            for (int laenge : {100, 10000, 100000}) {
                std::fflush(stdout);
                const pid_t kind = fork();
                if (kind == 0) {
                    messen(*daten.kanongraph, v, laenge);
                    std::fflush(stdout);
                    _exit(0);
                }
                int status = 0;
                waitpid(kind, &status, 0);
            }
    }
    return 0;
}
