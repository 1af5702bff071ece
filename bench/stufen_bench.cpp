// Times every stage of one canon (search, linking, merging, rewriting with the pages given back,
// dead ends, counting, predecessor lists, numbering, the listing formatted once and that text
// written into /dev/null) on trees from about 2,000 to 20,000,000 nodes, with the peak memory of each, the line-by-line
// listing into /dev/null beside the listing in pieces, and the pairwise merging against the
// signature merging where the pairwise one can be expected to finish within a minute. Each schema runs in a child process
// of its own, so that its peak memory is its own.
//   stufen_bench                    the table of fixed schemas
//   stufen_bench bis N              only the schemas of at most N tree nodes
//   stufen_bench eins KNOTEN SPRUNG QUARTE R:I [R:I ...]
//                                   one schema on a node pool of KNOTEN records
//                                   (QUARTE 2 dissonant, 1 consonant)
//   stufen_bench --tonal ...        the same with the tonal rules and checked closing bars,
//                                   the end marks timed in the column "Schluss"
//   stufen_bench --threads N ...    the stages that run on several threads on N of them (default 1)
#include "ausgabe.h"
#include "bauplatz.h"
#include "einstellungen.h"
#include "faltung.h"
#include "fortschritt.h"
#include "paarweise_faltung.h"
#include "schlichte_suche.h"
#include "schluss.h"
#include "suche.h"
#include "zeilenweise_liste.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace kanongraph;

namespace {

struct schema {
    long knoten; // node pool, a little above the tree's size
    einsatz e;   // dead ends are removed
    bool tonal;  // the tonal rules, closing bars checked
    int faeden;  // threads of the stages that use several
};

// Figures that a child hands back to the parent, which decides on the pairwise merging of the
// next, larger schema from them.
struct rueckmeldung {
    int knoten;
    double paarweise; // seconds, below 0 when not run
};

// A stream buffer that counts the bytes and forgets them.
class nullpuffer : public std::streambuf
{
public:
    long long bytes = 0;

protected:
    int_type overflow(int_type c) override
    {
        ++bytes;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += n;
        return n;
    }
};

double jetzt()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <typename F>
double messen(F stufe)
{
    const double anfang = jetzt();
    stufe();
    return jetzt() - anfang;
}

void kopf()
{
    std::printf("%-24s %9s %8s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %8s %8s %10s %10s\n", "Schema", "Baum",
                "Graph", "Suche", "Schluss", "Verkn.", "Versch.", "Umschr.", "Sackg.", "Zaehlen", "Inzid.", "Nummern",
                "Liste", "Datei", "zeilenw.", "MiB", "paarweise", "Signatur");
}

// One schema, all stages in the program's order; prints one line. `paarweise` also runs the
// pairwise merging first (on the same linked tree) and checks that both give the same classes.
rueckmeldung ein_schema(const schema& s, bool paarweise)
{
    rueckmeldung r{0, -1};
    std::ostringstream still;
    const std::unique_ptr<bauplatz> platz_da = bauplatz::anlegen(static_cast<int>(s.knoten), still);
    if (!platz_da) {
        std::printf("%-24s Arbeitsspeicher reicht nicht!\n", beschreibung(s.e).c_str());
        return r;
    }
    bauplatz& platz = *platz_da;
    einstellungen e = einsatz_setzen(s.e);
    e.tonal = s.tonal;

    fortschritt ohne_zeile(nullptr, "", "");
    const double suche = messen([&] { fenster_suchen_parallel(e, platz, s.faeden, ohne_zeile); });
    r.knoten = platz.knoten_vergeben();
    if (!platz.pools_intakt()) {
        std::printf("%-24s Pool von %ld Knoten zu klein\n", beschreibung(s.e).c_str(), s.knoten);
        return r;
    }
    const double schluss = messen([&] {
        if (e.schluss_geprueft()) {
            schlussmarken_setzen(e, platz);
        }
    });
    const double verknuepfen = messen([&] { fenster_verknuepfen(e, platz, s.faeden); });
    bool gleich = true;
    if (paarweise) {
        r.paarweise = messen([&] { paarweise_verschmelzen(e, platz); });
        std::vector<knoten*> klassen(static_cast<std::size_t>(platz.knoten_vergeben()));
        for (int i = 0; i < platz.knoten_vergeben(); ++i) {
            klassen[static_cast<std::size_t>(i)] = platz.knoten_bei(i).vertreter;
            platz.knoten_bei(i).vertreter = nullptr;
        }
        verschmelzen(e, platz);
        for (int i = 0; i < platz.knoten_vergeben(); ++i) {
            gleich = gleich && platz.knoten_bei(i).vertreter == klassen[static_cast<std::size_t>(i)];
            platz.knoten_bei(i).vertreter = nullptr;
        }
    }
    const double verschmelzen_s = messen([&] { verschmelzen(e, platz, ohne_zeile, s.faeden); });
    const double umschreiben = messen([&] { umschreiben_und_freigeben(platz, s.faeden); });
    const double sackgassen = messen([&] { sackgassen_loeschen(platz); });
    const double zaehlen_s = messen([&] { graphknoten_zaehlen(platz, s.faeden); });
    int genug = 1;
    const double inzidenzen = messen([&] { genug = inzidenzlisten_erstellen(platz, s.faeden); });
    const double nummern = messen([&] { umnummerieren(platz, s.faeden); });
    nullpuffer puffer;
    std::ostream nirgends(&puffer);
    graphtext text;
    const double liste = messen([&] { text = graph_formatieren(e, platz, s.faeden); });
    const double datei = messen([&] {
        std::ofstream dev_null("/dev/null");
        text_schreiben(text, dev_null);
    });
    text_schreiben(text, nirgends);
    const double zeilenweise = messen([&] {
        std::ofstream dev_null("/dev/null");
        zeilenweise_kgra_kopf(e, dev_null);
        zeilenweise_kgraph(platz, dev_null);
    });
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    char vergleich[32] = "-";
    if (paarweise) {
        std::snprintf(vergleich, sizeof vergleich, "%.3f%s", r.paarweise, gleich ? "" : " UNGLEICH");
    }
    std::printf(
        "%-24s %9d %8d %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %8.3f %8.1f %10s %10.3f\n",
        beschreibung(s.e).c_str(), platz.knoten_vergeben(), platz.graphknoten(), suche, schluss, verknuepfen,
        verschmelzen_s, umschreiben, sackgassen, zaehlen_s, inzidenzen, nummern, liste, datei, zeilenweise,
        static_cast<double>(nutzung.ru_maxrss) / 1024.0, vergleich, verschmelzen_s);
    if (genug == 0) {
        std::printf("  Listenpool zu klein fuer die Vorgaengerlisten\n");
    }
    std::printf("  %lld Bytes Liste, %d Listenelemente\n", puffer.bytes, platz.listenelemente_vergeben());
    std::fflush(stdout);
    return r;
}

// Runs ein_schema in a child process and returns what it reports.
rueckmeldung im_kindprozess(const schema& s, bool paarweise)
{
    void* geteilt = mmap(nullptr, sizeof(rueckmeldung), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto* antwort = static_cast<rueckmeldung*>(geteilt);
    *antwort = {0, -1};
    std::fflush(stdout);
    const pid_t kind = fork();
    if (kind == 0) {
        *antwort = ein_schema(s, paarweise);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    const rueckmeldung r = *antwort;
    munmap(geteilt, sizeof(rueckmeldung));
    return r;
}

// Schemas whose opening trees have about 2,000 / 20,000 / 200,000 / 2,000,000 / 20,000,000 nodes.
const schema tabelle[] = {
    {3000, {{{4, 8}}, 1, 2, true}, false, 1},      {30000, {{{4, -4}}, 2, 4, true}, false, 1},
    {300000, {{{5, -12}}, 2, 4, true}, false, 1},  {2500000, {{{8, -7}, {1, -12}}, 2, 5, true}, false, 1},
    {25000000, {{{6, 10}}, 2, 6, true}, false, 1},
};

int alle(long bis, bool tonal, int faeden)
{
    kopf();
    double paarweise = -1; // seconds of the last pairwise merging
    int knoten = 0;        // its tree nodes
    for (const schema& s : tabelle) {
        if (s.knoten > bis) {
            continue;
        }
        // The pairwise merging grows with the square of the nodes; the pool size stands in for
        // the tree's.
        const double erwartet =
            paarweise < 0 ? 0 : paarweise * (double(s.knoten) / knoten) * (double(s.knoten) / knoten);
        const bool mit_paarweise = !tonal && (knoten == 0 || (paarweise >= 0 && erwartet < 60));
        const rueckmeldung r = im_kindprozess({s.knoten, s.e, tonal, faeden}, mit_paarweise);
        if (r.paarweise >= 0) {
            paarweise = r.paarweise;
            knoten = r.knoten;
        } else {
            paarweise = -1;
        }
    }
    return 0;
}

int eins(int argc, char** argv, bool tonal, int faeden)
{
    schema s{std::atol(argv[2]), {{}, std::atoi(argv[4]), std::atoi(argv[3]), true}, tonal, faeden};
    for (int k = 5; k < argc; ++k) {
        int r = 0;
        int i = 0;
        if (std::sscanf(argv[k], "%d:%d", &r, &i) != 2) {
            std::fprintf(stderr, "Stimme \"%s\" ist nicht R:I\n", argv[k]);
            return 2;
        }
        s.e.stimmen.emplace_back(r, i);
    }
    kopf();
    im_kindprozess(s, std::getenv("PAARWEISE") != nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool tonal = false;
    int faeden = 1;
    while (argc >= 2 && (std::strcmp(argv[1], "--tonal") == 0 || std::strcmp(argv[1], "--threads") == 0)) {
        if (std::strcmp(argv[1], "--tonal") == 0) {
            tonal = true;
            --argc;
            ++argv;
        } else if (argc >= 3) {
            faeden = std::atoi(argv[2]);
            argc -= 2;
            argv += 2;
        } else {
            break;
        }
    }
    if (argc >= 6 && std::strcmp(argv[1], "eins") == 0) {
        return eins(argc, argv, tonal, faeden);
    }
    if (argc >= 3 && std::strcmp(argv[1], "bis") == 0) {
        return alle(std::atol(argv[2]), tonal, faeden);
    }
    return alle(1L << 40, tonal, faeden);
}
