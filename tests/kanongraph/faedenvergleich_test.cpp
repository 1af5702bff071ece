// The builder on several threads against the builder on one: for random schemas the opening
// tree must be the same record for record where it fits the pool, and the transcript (stage
// lines, pool messages, listing) and the graph file byte for byte, with 2 to 8 threads; also
// where the pool runs out.
// The listing formatted once in pieces must be the text that kgraph writes as it goes.
#include "ablauf.h"
#include "ausgabe.h"
#include "bauplatz.h"
#include "einstellungen.h"
#include "faeden.h"
#include "fortschritt.h"
#include "optionen.h"
#include "schlichte_suche.h"
#include "suche.h"
#include "umgebung.h"

#include "ordner.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

// Pool index of a record, -1 for none.
template <typename T>
int index_in(const bauplatz& platz, const T* r)
{
    return r == nullptr ? -1 : platz.index_von(r);
}

// The pools after a search as one line per record, with the counters and the flags.
std::string pools_als_text(const bauplatz& platz)
{
    std::ostringstream s;
    s << platz.knoten_vergeben() << ' ' << platz.listenelemente_vergeben() << ' ' << platz.knotenpool_erschoepft()
      << platz.listenpool_erschoepft() << " Wurzel " << index_in(platz, platz.wurzel().wohin) << '\n';
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        s << 'k' << i << ' ' << k.intervall << ' ' << k.tonklasse << ' ' << k.schluss << ' ' << index_in(platz, k.wohin)
          << ' ' << index_in(platz, k.vertreter) << '\n';
    }
    for (int i = 0; i < platz.listenelemente_vergeben(); ++i) {
        const listenelement& l = platz.element_bei(i);
        s << 'l' << i << ' ' << index_in(platz, l.kn) << ' ' << index_in(platz, l.naechstes) << '\n';
    }
    return s.str();
}

// What one build leaves: the pools right after the search, the transcript and the graph file.
struct gebaut {
    std::string baum;
    std::string mitschrift;
    std::string graphendatei;
};

// Builds e on `faeden` threads in a pool of `knoten` records, its graph file in `ordner`.
gebaut bauen(const einstellungen& e, int knoten, int faeden, const temp_ordner& ordner)
{
    gebaut g;
    std::ostringstream mitschrift;
    std::ostringstream meldungen;
    bauplatz platz(knoten, mitschrift);
    fortschritt still(nullptr, "", "");
    fenster_suchen_parallel(e, platz, faeden, still);
    // A tree that does not fit the pool is filled only on one thread; on several it is counted,
    // and the pool is left empty. Both ways only the flags are left to compare.
    g.baum = platz.pools_intakt()
                 ? pools_als_text(platz)
                 : std::to_string(platz.knotenpool_erschoepft()) + std::to_string(platz.listenpool_erschoepft());
    if (!platz.pools_intakt() && faeden_fuer(faeden, knoten) > 1) {
        EXPECT_EQ(platz.knoten_vergeben(), 0);
    }
    platz.zuruecksetzen();
    mitschrift.str("");
    optionen opt;
    opt.faeden = faeden;
    opt.knoten = knoten;
    const std::string datei = ordner.datei("graphendatei.txt");
    if (suchen_und_auflisten(e, platz, &fenster_suchen_parallel, opt, meldungen) == stufenende::aufgelistet) {
        g.graphendatei = speichern(e, platz, datei, meldungen, faeden) ? datei_lesen(datei) : "<nicht gespeichert>";
        // The text formatted once in pieces is that of the listing written as it goes.
        std::ostringstream zeilen;
        kgra_kopf(e, zeilen);
        kgraph(platz, zeilen);
        std::string stuecke;
        for (const std::string& stueck : graph_formatieren(e, platz, faeden)) {
            stuecke += stueck;
        }
        EXPECT_EQ(stuecke, zeilen.str());
    }
    g.mitschrift = mitschrift.str() + meldungen.str();
    return g;
}

// Builds e on one thread and on 2 to 8; every build must equal the first. Returns the first.
gebaut vergleichen(const einstellungen& e, int knoten, const std::string& fall)
{
    SCOPED_TRACE(fall + " Knoten " + std::to_string(knoten));
    const temp_ordner ordner("faedenvergleich");
    const gebaut einer = bauen(e, knoten, 1, ordner);
    for (int faeden = 2; faeden <= 8; ++faeden) {
        SCOPED_TRACE(std::to_string(faeden) + " Threads");
        const gebaut mehrere = bauen(e, knoten, faeden, ordner);
        EXPECT_EQ(mehrere.baum, einer.baum);
        EXPECT_EQ(mehrere.mitschrift, einer.mitschrift);
        EXPECT_EQ(mehrere.graphendatei, einer.graphendatei);
    }
    return einer;
}

// Random schemas over every voice count and distance, both fourth rules, with and without dead
// ends, some tonal or with checked closing bars; trees beyond the pool run out in the search.
TEST(Faedenvergleich, ZufaelligeSchemata)
{
    std::mt19937 zufall(20261224);
    int gebaute = 0;
    int erschoepfte = 0;
    int grosse = 0;
    for (int n = 0; n < 25; ++n) {
        einsatz schema = zufallsschema(zufall);
        schema.sackgassen = wuerfeln(zufall, 0, 1) == 1;
        einstellungen e = einsatz_setzen(schema);
        const int art = wuerfeln(zufall, 0, 5);
        e.tonal = art == 0;
        e.schluss_pruefen = art == 1;
        const gebaut g = vergleichen(e, 50000, beschreibung(schema) + " Art " + std::to_string(art));
        ++(g.graphendatei.empty() ? erschoepfte : gebaute);
        // The stages start a thread for every 4,096 records.
        grosse += !g.graphendatei.empty() && std::stoi(g.baum) >= 2 * 4096 ? 1 : 0;
    }
    // The seed gives both outcomes, and trees that several threads fold, so every path is compared.
    EXPECT_GT(gebaute, 10);
    EXPECT_GT(erschoepfte, 3);
    EXPECT_GE(grosse, 3) << gebaute << " " << erschoepfte << " " << grosse;
}

// Trees of 20,000 to 100,000 nodes whose branches share subtrees, one of them tonal with end
// marks, on pools that run out at their first records, inside them and at their very last
// record, and on pools just large enough.
TEST(Faedenvergleich, PoolLaeuftAnJederStelleAus)
{
    struct fall {
        einsatz schema;
        bool tonal;
    };
    for (const fall& f : {fall{{{{5, -12}}, 2, 3, true}, false}, fall{{{{4, -4}}, 2, 3, false}, true}}) {
        einstellungen e = einsatz_setzen(f.schema);
        e.tonal = f.tonal;
        std::ostringstream still;
        bauplatz gross(1000000, still);
        fenster_suchen(e, gross);
        const int baum = gross.knoten_vergeben();
        ASSERT_GT(baum, 20000);
        for (const int knoten : {5, baum / 3 + 7, baum - 1, baum}) {
            const gebaut g = vergleichen(e, knoten, beschreibung(f.schema) + (f.tonal ? " tonal" : ""));
            EXPECT_EQ(g.graphendatei.empty(), knoten < baum);
        }
    }
}

// The program itself: the listing, the messages and the graph file with --threads 1 and 4, also
// where the node pool runs out, in the dialogue as on the command line.
TEST(Faedenvergleich, ProgrammMitThreads)
{
    const std::vector<std::string> schema = {"--stimme", "5:-12", "--sprung", "3", "--quarte-dissonant"};
    for (const char* knoten : {"100000", "30000"}) {
        SCOPED_TRACE(knoten);
        std::vector<lauf> laeufe;
        for (const char* faeden : {"1", "4"}) {
            std::vector<std::string> argumente = schema;
            argumente.insert(argumente.end(), {"--knoten", knoten, "--threads", faeden});
            laeufe.push_back(programm_aufrufen(argumente));
            laeufe.push_back(programm_aufrufen({"--knoten", knoten, "--threads", faeden}, "5 -12 n j 3 j j n"));
        }
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(laeufe[i + 2].status, laeufe[i].status);
            EXPECT_EQ(laeufe[i + 2].ausgabe, laeufe[i].ausgabe);
            EXPECT_EQ(laeufe[i + 2].meldungen, laeufe[i].meldungen);
            EXPECT_EQ(laeufe[i + 2].graphendatei, laeufe[i].graphendatei);
        }
        EXPECT_EQ(laeufe[0].datei_da, std::string(knoten) == "100000");
    }
}

} // namespace
