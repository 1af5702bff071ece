// Times the walk of rounds (--rund, with and without --kadenz): the ordinary walk and the exact
// count of distinct rounds, each figure in a child process of its own so that peaks do not mix.
//   rund_bench GRAPHDATEI...   lengths 8, 16, 32 and 48
// The graphs of the figures in the README: kanongraph --ohne-liste --datei F with
// --stimme 2:4 --stimme 4:-7 --sprung 3 (107 nodes) and --stimme 3:4 (137 nodes).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "kanondaten.h"
#include "melodiezaehlung.h"

using namespace kanonsatz;

namespace {

struct vorgabe {
    const char* name;
    bool kadenz;
};

// One walk or count, in seconds, and the child's peak memory in MiB.
void messen(const kanondaten& daten, const vorgabe& v, melodiezaehlung::art wie, int laenge)
{
    melodievorgaben::stimmen stimmen;
    for (int i = 0; v.kadenz && i < daten.schema->get_anzahl_stimmen(); ++i)
        stimmen.emplace_back(daten.schema->get_stimme_rhythmischer_abstand(i),
                             daten.schema->get_stimme_intervallischer_abstand(i));
    const auto anfang = std::chrono::steady_clock::now();
    const melodiezaehlung weg(*daten.kanongraph, melodievorgaben().mit_schluss(true, stimmen), laenge, wie);
    std::string anzahl = weg.vollstaendig() ? weg.anzahl().get_str() : "zu gross";
    if (weg.vollstaendig() && wie == melodiezaehlung::art::wege)
        anzahl = sgn(weg.anzahl()) == 0 ? "keine Melodie" : "gezogen";
    if (weg.vollstaendig() && sgn(weg.anzahl()) != 0) {
        zufall quelle(1);
        weg.ziehen(quelle);
    }
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - anfang;
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("%7d %-16s %-10s %6d %9.3f %10.1f  %s\n", daten.kanongraph->get_anzahl_knoten(), v.name,
                wie == melodiezaehlung::art::wege ? "Weg" : "Melodien", laenge, dauer.count(),
                static_cast<double>(nutzung.ru_maxrss) / 1024, anzahl.c_str());
}

} // namespace

int main(int argc, char* argv[])
{
    const vorgabe vorgaben[] = {{"--rund", false}, {"--rund --kadenz", true}};
    std::printf("%7s %-16s %-10s %6s %9s %10s  %s\n", "Knoten", "Vorgaben", "Art", "Noten", "Sekunden", "Spitze MiB",
                "Ergebnis");
    for (int i = 1; i < argc; ++i) {
        std::ifstream datei(argv[i]);
        kanondaten daten;
        if (!graphendatei_laden(datei, argv[i], daten, std::cerr))
            return 2;
        for (const vorgabe& v : vorgaben)
            for (const auto wie : {melodiezaehlung::art::wege, melodiezaehlung::art::melodien})
                for (int laenge : {8, 16, 32, 48}) {
                    std::fflush(stdout);
                    const pid_t kind = fork();
                    if (kind == 0) {
                        messen(daten, v, wie, laenge);
                        std::fflush(stdout);
                        _exit(0);
                    }
                    int status = 0;
                    waitpid(kind, &status, 0);
                }
    }
    return 0;
}
