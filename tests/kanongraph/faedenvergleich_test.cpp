// The builder on several threads against the builder on one: for random schemas the opening
// tree must be the same record for record, and the transcript (stage lines, pool messages,
// listing) and the graph file byte for byte, with 2 to 8 threads; also where the pool runs out.
// The listing formatted once in pieces must be the text that kgraph writes as it goes.
#include "ablauf.h"
#include "ausgabe.h"
#include "bauplatz.h"
#include "einstellungen.h"
#include "fortschritt.h"
#include "optionen.h"
#include "schlichte_suche.h"
#include "suche.h"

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
          << ' ' << index_in(platz, k.woher) << ' ' << index_in(platz, k.vertreter) << '\n';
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
    g.baum = pools_als_text(platz);
    platz.zuruecksetzen();
    mitschrift.str("");
    optionen opt;
    opt.faeden = faeden;
    opt.knoten = knoten;
    const std::string datei = ordner.datei("graphendatei.txt");
    if (suchen_und_auflisten(e, platz, &fenster_suchen_parallel, opt, meldungen) == stufenende::aufgelistet) {
        g.graphendatei = speichern(e, platz, datei, meldungen) ? datei_lesen(datei) : "<nicht gespeichert>";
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
    for (int n = 0; n < 40; ++n) {
        einsatz schema = zufallsschema(zufall);
        schema.sackgassen = wuerfeln(zufall, 0, 1) == 1;
        einstellungen e = einsatz_setzen(schema);
        const int art = wuerfeln(zufall, 0, 5);
        e.tonal = art == 0;
        e.schluss_pruefen = art == 1;
        const gebaut g = vergleichen(e, 20000, beschreibung(schema) + " Art " + std::to_string(art));
        ++(g.graphendatei.empty() ? erschoepfte : gebaute);
    }
    // The seed gives both outcomes, so both paths are compared.
    EXPECT_GT(gebaute, 10);
    EXPECT_GT(erschoepfte, 3);
}

// One tree of about 60,000 nodes whose branches share subtrees, on pools that run out at its
// first records, inside it and at its very last record, and on one just large enough.
TEST(Faedenvergleich, PoolLaeuftAnJederStelleAus)
{
    const einstellungen e = einsatz_setzen({{{5, -12}}, 2, 3, true});
    const temp_ordner ordner("faedenvergleich");
    std::ostringstream still;
    bauplatz gross(1000000, still);
    fenster_suchen(e, gross);
    const int baum = gross.knoten_vergeben();
    ASSERT_GT(baum, 20000);
    for (const int knoten : {5, baum / 3 + 7, baum - 1, baum}) {
        const gebaut g = vergleichen(e, knoten, "5:-12 Q2 S3");
        EXPECT_EQ(g.graphendatei.empty(), knoten < baum);
    }
}

} // namespace
