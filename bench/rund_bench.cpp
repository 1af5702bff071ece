// Times the walk of rounds (--rund, with --kadenz, with --umfang 9 --wiederholungen 2): the
// ordinary walk over the tables per first node (rundweg) and the exact count with the fair draw
// per first node (rundzaehlung), each beside the level-by-level walk they replace
// (melodiezaehlung), each figure in a child process of its own so that peaks do not mix.
//   rund_bench GRAPHDATEI...   the walk at 16, 32, 64 and 128 notes, the count at 16 and 32
// The level-by-level walk is timed up to 64 notes and the level-by-level count up to 32; beyond
// they run out of their ten million states. The graphs of the figures in the README:
// kanongraph --ohne-liste --datei F with --stimme 3:4 (137 nodes), --stimme 2:4 --stimme 4:-7
// --sprung 3 (107 nodes) and --stimme 3:4 --stimme 6:-3 --knoten 1000000 (1,786 nodes).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "kanondaten.h"
#include "melodiezaehlung.h"
#include "rundweg.h"
#include "rundzaehlung.h"

using namespace kanonsatz;

namespace {

struct vorgabe {
    const char* name;
    bool kadenz;
    int umfang;
    int wiederholungen;
};

melodievorgaben vorgaben_von(const kanondaten& daten, const vorgabe& v)
{
    melodievorgaben::stimmen stimmen;
    for (int i = 0; v.kadenz && i < daten.schema->get_anzahl_stimmen(); ++i)
        stimmen.emplace_back(daten.schema->get_stimme_rhythmischer_abstand(i),
                             daten.schema->get_stimme_intervallischer_abstand(i));
    return melodievorgaben(v.umfang, v.wiederholungen, false).mit_schluss(true, stimmen);
}

// What one way of drawing gives: "gezogen", "keine Melodie", a count, or "zu gross".
using verfahren = std::function<std::string(const graph&, const melodievorgaben&, int, const randknoten&)>;

std::string mit_tabellen(const graph& g, const melodievorgaben& vorgaben, int laenge, const randknoten& rand)
{
    const rundweg weg(g, vorgaben, laenge, rand);
    if (!weg.vollstaendig())
        return "zu gross";
    if (!weg.moeglich())
        return "keine Melodie";
    zufall quelle(1);
    weg.ziehen(quelle);
    return "gezogen";
}

std::string je_anfang_gezaehlt(const graph& g, const melodievorgaben& vorgaben, int laenge, const randknoten& rand)
{
    const rundzaehlung zaehlung(g, vorgaben, laenge, rand);
    if (!zaehlung.vollstaendig())
        return "zu gross";
    if (sgn(zaehlung.anzahl()) != 0 && zaehlung.ziehbar()) {
        zufall quelle(1);
        zaehlung.ziehen(quelle);
    }
    return zaehlung.anzahl().get_str() + (zaehlung.ziehbar() ? "" : " (nur gezaehlt)");
}

verfahren stufenweise(melodiezaehlung::art wie)
{
    return [wie](const graph& g, const melodievorgaben& vorgaben, int laenge, const randknoten& rand) {
        const melodiezaehlung stufen(g, vorgaben, laenge, wie, zaehlgrenzen(), nullptr, rand);
        if (!stufen.vollstaendig())
            return std::string("zu gross");
        if (sgn(stufen.anzahl()) != 0) {
            zufall quelle(1);
            stufen.ziehen(quelle);
        }
        if (wie == melodiezaehlung::art::melodien)
            return stufen.anzahl().get_str();
        return std::string(sgn(stufen.anzahl()) == 0 ? "keine Melodie" : "gezogen");
    };
}

// One walk or count in a child process: seconds and the child's peak memory in MiB.
void messen(const kanondaten& daten, const vorgabe& v, const char* art, const char* name, const verfahren& wie,
            int laenge)
{
    std::fflush(stdout);
    const pid_t kind = fork();
    if (kind != 0) {
        int status = 0;
        waitpid(kind, &status, 0);
        return;
    }
    const randknoten rand = randknoten_von(daten, grundton_fuer(daten, -1), laenge);
    const auto anfang = std::chrono::steady_clock::now();
    const std::string ergebnis = wie(*daten.kanongraph, vorgaben_von(daten, v), laenge, rand);
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - anfang;
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("%7d %-34s %-9s %-8s %6d %9.3f %10.1f  %s\n", daten.kanongraph->get_anzahl_knoten(), v.name, art, name,
                laenge, dauer.count(), static_cast<double>(nutzung.ru_maxrss) / 1024, ergebnis.c_str());
    std::fflush(stdout);
    _exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    const vorgabe vorgaben[] = {{"--rund", false, -1, -1},
                                {"--rund --kadenz", true, -1, -1},
                                {"--rund --umfang 9 --wiederholungen 2", false, 9, 2}};
    std::printf("%7s %-34s %-9s %-8s %6s %9s %10s  %s\n", "Knoten", "Vorgaben", "Art", "Weise", "Noten", "Sekunden",
                "Spitze MiB", "Ergebnis");
    for (int i = 1; i < argc; ++i) {
        std::ifstream datei(argv[i]);
        kanondaten daten;
        if (!graphendatei_laden(datei, argv[i], daten, std::cerr))
            return 2;
        for (const vorgabe& v : vorgaben) {
            for (int laenge : {16, 32, 64, 128}) {
                messen(daten, v, "Weg", "neu", mit_tabellen, laenge);
                if (laenge <= 64)
                    messen(daten, v, "Weg", "alt", stufenweise(melodiezaehlung::art::wege), laenge);
            }
            for (int laenge : {16, 32}) {
                messen(daten, v, "Melodien", "neu", je_anfang_gezaehlt, laenge);
                messen(daten, v, "Melodien", "alt", stufenweise(melodiezaehlung::art::melodien), laenge);
            }
        }
    }
    return 0;
}
