// Times the search with look-ahead and the plain exhaustive search on fixed schemas, or looks
// for the schemas on which the search with look-ahead is slowest.
//   kanon_bench [sekunden]          table for the fixed schemas; the plain search gives up
//                                   after about `sekunden` (default 60)
//   kanon_bench suche N [saat]      N random schemas, the 10 slowest for the look-ahead search
//   kanon_bench eins r2 i2 [r3 i3 ...] quarte sprung [sekunden]
//                                   one schema, both searches
//   kanon_bench gross [sekunden]    trees of about 2,000 to 20,000,000 nodes on pools sized for
//                                   them: the search alone, in seconds and ns per tree node
//   kanon_bench knoten N r2 i2 [r3 i3 ...] quarte sprung [laeufe]
//                                   one schema on a node pool of N records, the look-ahead search;
//                                   with `laeufe`, the fastest of that many runs
#include "bauplatz.h"
#include "einstellungen.h"
#include "schlichte_suche.h"
#include "suche.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace kanongraph;

namespace {

// What every measurement works on: a bauplatz whose transcript (the pool message) is dropped, and
// one search object kept from search to search, as a program run keeps it for its canons.
struct werkbank {
    std::ostringstream still;
    std::unique_ptr<bauplatz> platz;
    fenstersuche suche;

    // A bauplatz of `knoten` records in place of the current one; false when the memory is not there.
    bool pools_neu(int knoten)
    {
        platz.reset();
        platz = bauplatz::anlegen(knoten, still);
        if (platz) {
            return true;
        }
        std::printf("kein Speicher fuer %d Knoten\n", knoten);
        return false;
    }
};

struct messung {
    double sekunden;
    long long kandidaten;
    int knoten;
    bool fertig;
};

// One search of e on the bauplatz of w, reset first.
template <typename F>
messung messen(werkbank& w, const einsatz& e, F suchen)
{
    w.platz->zuruecksetzen();
    const einstellungen s = einsatz_setzen(e);
    const auto anfang = std::chrono::steady_clock::now();
    const bool fertig = suchen(s, *w.platz);
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - anfang;
    return {dauer.count(), 0, w.platz->knoten_vergeben(), fertig};
}

// The search with look-ahead, once.
messung einmal_vorausschauend(werkbank& w, const einsatz& e)
{
    return messen(w, e, [&w](const einstellungen& s, bauplatz& platz) {
        w.suche.suchen(s, platz);
        return true;
    });
}

// The pruned search, repeated until it has run for a tenth of a second, for a steady figure.
messung vorausschauend(werkbank& w, const einsatz& e)
{
    int laeufe = 0;
    double gesamt = 0;
    messung m{};
    while (gesamt < 0.1 && laeufe < 1000) {
        m = einmal_vorausschauend(w, e);
        gesamt += m.sekunden;
        ++laeufe;
    }
    m.sekunden = gesamt / laeufe;
    m.kandidaten = w.platz->statistik().gepruefte_kandidaten;
    return m;
}

messung schlicht(werkbank& w, const einsatz& e, long long grenze)
{
    messung m =
        messen(w, e, [grenze](const einstellungen& s, bauplatz& platz) { return schlicht_suchen(s, platz, grenze); });
    m.kandidaten = schlicht_gepruefte_kandidaten;
    return m;
}

void zeile_ausgeben(const einsatz& e, const messung& v, const messung& s, double sekunden)
{
    if (s.fertig) {
        std::printf("%-22s %7d %12.6f %14lld %12.6f %14lld %10.2f\n", beschreibung(e).c_str(), v.knoten, s.sekunden,
                    s.kandidaten, v.sekunden, v.kandidaten, s.sekunden / v.sekunden);
        if (s.knoten != v.knoten) {
            std::printf("  Abweichung: schlicht %d Knoten\n", s.knoten);
        }
        return;
    }
    std::printf("%-22s %7d %12s %14s %12.6f %14lld %10s\n", beschreibung(e).c_str(), v.knoten, "abgebrochen",
                ("> " + std::to_string(s.kandidaten)).c_str(), v.sekunden, v.kandidaten,
                ("> " + std::to_string(static_cast<long long>(s.sekunden / v.sekunden))).c_str());
    std::printf("  schlichte Suche nach %lld Kandidaten (%.0f s, etwa %.0f s vorgesehen) abgebrochen\n", s.kandidaten,
                s.sekunden, sekunden);
}

void kopf_ausgeben()
{
    std::printf("%-22s %7s %12s %14s %12s %14s %10s\n", "Schema", "Knoten", "schlicht s", "Kandidaten", "Vorausschau s",
                "Kandidaten", "Verhaeltnis");
}

// Candidates the plain search tests in about `sekunden`, measured on a schema it finishes quickly.
long long kandidaten_in(werkbank& w, double sekunden)
{
    const messung probe = schlicht(w, {{{5, 0}, {5, 1}}, 1, 5}, 0);
    return static_cast<long long>(static_cast<double>(probe.kandidaten) / probe.sekunden * sekunden);
}

int tabelle(werkbank& w, double sekunden)
{
    const einsatz schemata[] = {
        {{{9, 0}, {9, 1}}, 1, 7},
        {{{9, 0}, {9, 8}}, 1, 7},
        {{{8, 0}, {8, 1}}, 1, 7},
        {{{2, 4}, {4, -7}}, 1, 3},
        {{{2, 4}, {4, -7}}, 2, 3},
        {{{3, 7}}, 1, 7},
        {{{9, 2}, {1, 4}}, 2, 1},
        {{{8, 20}, {4, -14}, {8, 18}, {0, 2}}, 2, 6},
        {{{8, 21}, {4, -9}, {8, -31}}, 1, 6},
        {{{9, 11}, {6, 3}, {3, -26}}, 1, 7},
    };
    const long long grenze = kandidaten_in(w, sekunden);
    kopf_ausgeben();
    for (const einsatz& e : schemata) {
        const messung v = vorausschauend(w, e);
        zeile_ausgeben(e, v, schlicht(w, e, grenze), sekunden);
    }
    return 0;
}

// Random schemas over voice counts, distances, both fourth rules and leaps; prints the
// slowest ones for the search with look-ahead, timed again for a steady figure.
int suchlauf(werkbank& w, int anzahl, unsigned saat)
{
    std::mt19937 zufall(saat);
    std::vector<std::pair<double, einsatz>> zeiten;
    for (int n = 0; n < anzahl; ++n) {
        const einsatz e = zufallsschema(zufall);
        const auto m = einmal_vorausschauend(w, e);
        zeiten.emplace_back(m.sekunden, e);
    }
    std::sort(zeiten.begin(), zeiten.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::size_t langsame = zeiten.size() < 10 ? zeiten.size() : 10;
    for (std::size_t k = 0; k < langsame; ++k) {
        zeiten[k].first = vorausschauend(w, zeiten[k].second).sekunden;
    }
    std::sort(zeiten.begin(), zeiten.begin() + static_cast<std::ptrdiff_t>(langsame),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; k < langsame; ++k) {
        std::printf("%10.6f s  %s\n", zeiten[k].first, beschreibung(zeiten[k].second).c_str());
    }
    return 0;
}

// The look-ahead search on trees of growing size, each on a pool a little larger than its tree:
// the first run on the fresh pool (as in the program, with the pages it touches for the first
// time), a second run on the same pool, and the plain search for comparison.
int gross(werkbank& w, double sekunden)
{
    const struct {
        einsatz e;
        int knoten;
    } baeume[] = {
        {{{{4, 12}, {7, -17}, {5, 29}}, 1, 4}, 2500},
        {{{{2, -14}, {7, -4}, {1, -20}}, 1, 4}, 25000},
        {{{{6, -5}, {7, 15}, {4, 8}}, 1, 6}, 250000},
        {{{{1, 10}, {4, -28}, {9, -20}}, 1, 5}, 2500000},
        {{{{7, 10}}, 1, 3}, 5000000},
        {{{{1, 6}, {8, -30}}, 1, 5}, 25000000},
        {{{{7, 10}}, 1, 4}, 30000000},
    };
    const long long grenze = kandidaten_in(w, sekunden);
    std::printf("%-24s %9s %9s %12s %10s %12s %10s %12s\n", "Schema", "Knoten", "Pool", "Vorausschau s", "ns/Knoten",
                "wiederholt s", "ns/Knoten", "schlicht s");
    for (const auto& b : baeume) {
        if (!w.pools_neu(b.knoten)) {
            return 1;
        }
        const messung erst = einmal_vorausschauend(w, b.e);
        const messung wieder = einmal_vorausschauend(w, b.e);
        const messung s = schlicht(w, b.e, grenze);
        const double knoten = erst.knoten > 0 ? erst.knoten : 1;
        const std::string plain = s.fertig ? std::to_string(s.sekunden).substr(0, 8) : "abgebrochen";
        std::printf("%-24s %9d %9d %12.3f %10.1f %12.3f %10.1f %12s%s\n", beschreibung(b.e).c_str(), erst.knoten,
                    b.knoten, erst.sekunden, erst.sekunden * 1e9 / knoten, wieder.sekunden,
                    wieder.sekunden * 1e9 / knoten, plain.c_str(),
                    w.platz->knotenpool_erschoepft() ? "  (Pool voll)" : "");
        if (s.fertig && s.knoten != erst.knoten) {
            std::printf("  Abweichung: schlicht %d Knoten\n", s.knoten);
        }
    }
    return w.pools_neu(standard_knoten) ? 0 : 1;
}

// The schema in argv[von] to argv[argc - 1]: pairs R I of the voices, then quarte and sprung;
// one number more after them goes to `rest`, which is null otherwise.
einsatz schema_lesen(int argc, char** argv, int von, const char*& rest)
{
    const bool mit_rest = (argc - von) % 2 == 1;
    const int ende = mit_rest ? argc - 1 : argc;
    einsatz e;
    int k = von;
    for (; k + 2 < ende; k += 2) {
        e.stimmen.emplace_back(std::atoi(argv[k]), std::atoi(argv[k + 1]));
    }
    e.quart = std::atoi(argv[k]);
    e.sprung = std::atoi(argv[k + 1]);
    rest = mit_rest ? argv[argc - 1] : nullptr;
    return e;
}

// One schema on a pool of argv[2] records, for profiling the search on large trees.
int ein_baum(werkbank& w, int argc, char** argv)
{
    const int knoten = std::atoi(argv[2]);
    const char* rest = nullptr;
    const einsatz e = schema_lesen(argc, argv, 3, rest);
    const int laeufe = rest != nullptr ? std::atoi(rest) : 1;
    if (knoten < 1 || !w.pools_neu(knoten)) {
        return 1;
    }
    messung v = einmal_vorausschauend(w, e);
    for (int lauf = 1; lauf < laeufe; ++lauf) {
        const messung m = einmal_vorausschauend(w, e);
        v.sekunden = m.sekunden < v.sekunden ? m.sekunden : v.sekunden;
    }
    std::printf("%s: %d Knoten%s, %.4f s, %.1f ns/Knoten, %lld Kandidaten\n", beschreibung(e).c_str(), v.knoten,
                w.platz->knotenpool_erschoepft() ? " (Pool voll)" : "", v.sekunden,
                v.sekunden * 1e9 / (v.knoten > 0 ? v.knoten : 1), w.platz->statistik().gepruefte_kandidaten);
    return w.pools_neu(standard_knoten) ? 0 : 1;
}

int eins(werkbank& w, int argc, char** argv)
{
    const char* rest = nullptr;
    const einsatz e = schema_lesen(argc, argv, 2, rest);
    const double sekunden = rest != nullptr ? std::atof(rest) : 60.0;
    kopf_ausgeben();
    const messung v = vorausschauend(w, e);
    zeile_ausgeben(e, v, schlicht(w, e, kandidaten_in(w, sekunden)), sekunden);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    werkbank w;
    if (!w.pools_neu(standard_knoten)) {
        return 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "gross") == 0) {
        return gross(w, argc >= 3 ? std::atof(argv[2]) : 10.0);
    }
    if (argc >= 7 && std::strcmp(argv[1], "knoten") == 0) {
        return ein_baum(w, argc, argv);
    }
    if (argc >= 6 && std::strcmp(argv[1], "eins") == 0) {
        return eins(w, argc, argv);
    }
    if (argc >= 3 && std::strcmp(argv[1], "suche") == 0) {
        return suchlauf(w, std::atoi(argv[2]), argc >= 4 ? static_cast<unsigned>(std::atoi(argv[3])) : 1u);
    }
    return tabelle(w, argc >= 2 ? std::atof(argv[1]) : 60.0);
}
