// The program's folding on the compact tree against the stages on the whole opening tree: for
// random schemas and pool limits the whole transcript (stage lines, listing, counts, pool
// messages), the graph file and the picture byte for byte, on 1 to 8 threads.
#include "ablauf.h"
#include "ausgabe.h"
#include "bauplatz.h"
#include "bild.h"
#include "einstellungen.h"
#include "fortschritt.h"
#include "optionen.h"
#include "schlichte_suche.h"
#include "suche.h"
#include "verdichtung.h"

#include "ordner.h"
#include "umgebung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

using namespace kanongraph;

namespace {

// What one build leaves: the transcript, the hints beside it, the graph file and the picture
// (empty when not written), and how many node records it held against the tree's.
struct gebaut {
    std::string mitschrift;
    std::string meldungen;
    std::string graphendatei;
    std::string bild;
    int gehalten = 0;
    long long baumknoten = 0;
};

std::string lesen_falls_da(const std::string& datei)
{
    std::ifstream ein(datei);
    std::ostringstream text;
    text << ein.rdbuf();
    return text.str();
}

// The options of a run with the pool, counts and threads given.
optionen optionen_mit(long long knoten, int zaehlen, int faeden)
{
    optionen opt;
    opt.knoten = knoten;
    opt.zaehlen = zaehlen;
    opt.faeden = faeden;
    return opt;
}

// The stages on the whole tree: the search filling the tree, then linking, merging and rewriting
// on it, the graph saved and drawn afterwards as the command line does.
gebaut auf_dem_baum(const einstellungen& e, long long knoten, int zaehlen, int faeden, const temp_ordner& ordner)
{
    std::ostringstream mitschrift;
    std::ostringstream meldungen;
    bauplatz platz(knoten, mitschrift);
    const optionen opt = optionen_mit(knoten, zaehlen, faeden);
    gebaut g;
    if (suchen_und_auflisten(e, platz, &fenster_suchen_parallel, opt, meldungen) == stufenende::aufgelistet) {
        const std::string datei = ordner.datei("baum.txt");
        const std::string bild = ordner.datei("baum.dot");
        EXPECT_TRUE(speichern(e, platz, datei, meldungen, faeden));
        EXPECT_TRUE(bild_speichern(e, platz, bild, meldungen));
        g.graphendatei = lesen_falls_da(datei);
        g.bild = lesen_falls_da(bild);
    }
    g.mitschrift = mitschrift.str();
    g.meldungen = meldungen.str();
    g.gehalten = platz.knoten_vergeben();
    g.baumknoten = platz.knoten_insgesamt();
    return g;
}

// The command line's run of the same schema, which folds on the compact tree.
gebaut im_programm(const einstellungen& e, long long knoten, int zaehlen, int faeden, const temp_ordner& ordner)
{
    std::ostringstream mitschrift;
    std::ostringstream meldungen;
    bauplatz platz(knoten, mitschrift);
    optionen opt = optionen_mit(knoten, zaehlen, faeden);
    opt.schema = e;
    opt.schema_gegeben = true;
    opt.datei = ordner.datei("kompakt.txt");
    opt.bild = ordner.datei("kompakt.dot");
    std::remove(opt.datei.c_str());
    std::remove(opt.bild.c_str());
    kanon_ohne_dialog(opt, platz, meldungen);
    gebaut g;
    g.mitschrift = mitschrift.str();
    g.meldungen = meldungen.str();
    const std::string gespeichert = "Graph gespeichert in " + opt.datei;
    const std::size_t stelle = g.meldungen.find(gespeichert);
    if (stelle != std::string::npos) {
        g.meldungen.erase(stelle); // the command line names the file it saved; the last line
    }
    g.graphendatei = lesen_falls_da(opt.datei);
    g.bild = lesen_falls_da(opt.bild);
    g.gehalten = platz.knoten_vergeben();
    g.baumknoten = platz.knoten_insgesamt();
    return g;
}

void vergleichen(const gebaut& kompakt, const gebaut& baum)
{
    EXPECT_EQ(erster_unterschied(kompakt.mitschrift, baum.mitschrift), "");
    EXPECT_EQ(erster_unterschied(kompakt.meldungen, baum.meldungen), "");
    EXPECT_EQ(erster_unterschied(kompakt.graphendatei, baum.graphendatei), "");
    EXPECT_EQ(erster_unterschied(kompakt.bild, baum.bild), "");
}

// A schema whose windows have at least five steps: one voice at a distance of 4 to 9 at least.
einsatz faltbares_schema(std::mt19937& zufall)
{
    einsatz schema = zufallsschema(zufall);
    schema.stimmen[0].first = std::max(schema.stimmen[0].first, wuerfeln(zufall, 4, 9));
    schema.sackgassen = wuerfeln(zufall, 0, 1) == 1;
    return schema;
}

// One random comparison: the schema e (called `name`) on a pool of `knoten`, counted or not and
// on 1 to 8 threads as drawn; whether it built. The run keeps no more records than the tree has.
bool zufaellig_vergleichen(const einstellungen& e, const std::string& name, long long knoten, std::mt19937& zufall,
                           const temp_ordner& ordner)
{
    const int zaehlen = wuerfeln(zufall, 0, 1) == 1 ? 25 : 0;
    const int faeden = wuerfeln(zufall, 1, 8);
    SCOPED_TRACE(name + " Zaehlen " + std::to_string(zaehlen) + ", " + std::to_string(faeden) + " Threads");
    const gebaut baum = auf_dem_baum(e, knoten, zaehlen, 1, ordner);
    const gebaut kompakt = im_programm(e, knoten, zaehlen, faeden, ordner);
    vergleichen(kompakt, baum);
    if (baum.graphendatei.empty()) {
        return false;
    }
    EXPECT_EQ(kompakt.baumknoten, baum.baumknoten);
    EXPECT_LE(kompakt.gehalten, baum.gehalten);
    return true;
}

// Random schemas on pools that hold the tree, some counted.
TEST(Verdichtungsvergleich, ZufaelligeSchemata)
{
    std::mt19937 zufall(20261224);
    const temp_ordner ordner("verdichtungsvergleich");
    int gebaute = 0;
    for (int n = 0; n < 40; ++n) {
        const einsatz schema = faltbares_schema(zufall);
        const einstellungen e = einsatz_setzen(schema);
        ASSERT_TRUE(verdichtet_faltbar(e));
        gebaute += zufaellig_vergleichen(e, beschreibung(schema), 300000, zufall, ordner) ? 1 : 0;
    }
    EXPECT_GT(gebaute, 15);
}

// A schema whose windows have at least five steps, on alternate draws tonal or with checked
// closing bars, so that the nodes carry pitch classes and end marks.
einstellungen markiertes_schema(std::mt19937& zufall, int n, std::string& name)
{
    const einsatz schema = faltbares_schema(zufall);
    einstellungen e = einsatz_setzen(schema);
    e.tonal = n % 2 == 0;
    e.schluss_pruefen = !e.tonal;
    name = beschreibung(schema) + (e.tonal ? " tonal" : " Schluss");
    return e;
}

// The same with pitch classes and end marks: full windows whose end mark differs from that of
// their continuation, dead ends of each class and mark.
TEST(Verdichtungsvergleich, ZufaelligeSchemataMitMarken)
{
    std::mt19937 zufall(20261225);
    const temp_ordner ordner("verdichtungsvergleich");
    int gebaute = 0;
    for (int n = 0; n < 30; ++n) {
        std::string name;
        const einstellungen e = markiertes_schema(zufall, n, name);
        gebaute += zufaellig_vergleichen(e, name, 1000000, zufall, ordner) ? 1 : 0;
    }
    EXPECT_GT(gebaute, 10);
}

// Pools around the tree's size: a few records, a third of the tree, the tree less one, the tree
// exactly, on one thread and several; where the pool runs out the transcripts end alike.
TEST(Verdichtungsvergleich, PoolGrenzen)
{
    const temp_ordner ordner("verdichtungsvergleich");
    for (const einsatz& schema : {einsatz{{{5, -12}}, 2, 3, true}, einsatz{{{4, 2}, {6, -7}}, 1, 4, false}}) {
        const einstellungen e = einsatz_setzen(schema);
        const long long baumknoten = auf_dem_baum(e, 1000000, 0, 1, ordner).baumknoten;
        ASSERT_GT(baumknoten, 10000) << beschreibung(schema);
        for (const long long knoten : {5LL, baumknoten / 3, baumknoten - 1, baumknoten}) {
            for (const int faeden : {1, 4}) {
                SCOPED_TRACE(beschreibung(schema) + ", " + std::to_string(knoten) + " Knoten, " +
                             std::to_string(faeden) + " Threads");
                const gebaut baum = auf_dem_baum(e, knoten, 10, faeden, ordner);
                const gebaut kompakt = im_programm(e, knoten, 10, faeden, ordner);
                vergleichen(kompakt, baum);
                EXPECT_EQ(baum.graphendatei.empty(), knoten < baumknoten);
            }
        }
    }
}

// The graph a compact folding leaves in its pool: every representative's step and successors by
// pool index, the root's list, and the figures of the tree not held.
std::string pool_als_text(const bauplatz& platz)
{
    std::ostringstream text;
    text << platz.knoten_vergeben() << " " << platz.knoten_insgesamt() << " " << platz.listenelemente_insgesamt()
         << "\n";
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        text << k.intervall << " " << k.tonklasse << " " << k.schluss << (k.vertreter == &k ? ":" : "?");
        for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
            text << " " << platz.index_von(el->kn);
        }
        text << "\n";
    }
    for (const listenelement* el = platz.wurzel().wohin; el != nullptr; el = el->naechstes) {
        text << platz.index_von(el->kn) << " ";
    }
    text << "\n" << platz.art().tonal << platz.art().schlussmarken;
    for (const bool einton : platz.art().einton) {
        text << einton;
    }
    return text.str();
}

// The tree searched in parts, three notes deep and cut finer down to single nodes, gives the
// very same pool as the tree searched whole; with pitch classes and end marks the parts' branches
// and subtrees are marked on their own.
void feinere_teile_vergleichen(const einstellungen& e, int& verglichen)
{
    std::ostringstream still;
    fortschritt ohne(nullptr, "", "");
    bauplatz ganz(300000, still);
    verdichtet_falten(e, ganz, 2, ohne, nullptr);
    if (!ganz.pools_intakt()) {
        return;
    }
    ++verglichen;
    const std::string erwartet = pool_als_text(ganz);
    for (const long long teil : {1LL, 500LL, 1LL << 20}) {
        bauplatz fein(300000, still);
        verdichtet_falten(e, fein, 3, ohne, nullptr, teilung{0, teil});
        EXPECT_TRUE(fein.pools_intakt());
        EXPECT_EQ(pool_als_text(fein), erwartet) << teil;
        // One record less than the tree has: exhausted, with the search's one line.
        if (ganz.knoten_insgesamt() < 2) {
            continue;
        }
        std::ostringstream mitschrift;
        bauplatz knapp(ganz.knoten_insgesamt() - 1, mitschrift);
        verdichtet_falten(e, knapp, 3, ohne, nullptr, teilung{0, teil});
        EXPECT_TRUE(knapp.knotenpool_erschoepft());
        EXPECT_EQ(knapp.knoten_vergeben(), 0);
        EXPECT_EQ(mitschrift.str(), "Arbeitsspeicher reicht nicht!\n");
    }
}

TEST(Verdichtungsvergleich, FeinereTeile)
{
    std::mt19937 zufall(1224);
    int verglichen = 0;
    for (int n = 0; n < 30; ++n) {
        const einsatz schema = faltbares_schema(zufall);
        SCOPED_TRACE(beschreibung(schema));
        feinere_teile_vergleichen(einsatz_setzen(schema), verglichen);
    }
    EXPECT_GT(verglichen, 15);
}

TEST(Verdichtungsvergleich, FeinereTeileMitMarken)
{
    std::mt19937 zufall(1225);
    int verglichen = 0;
    for (int n = 0; n < 30; ++n) {
        std::string name;
        const einstellungen e = markiertes_schema(zufall, n, name);
        SCOPED_TRACE(name);
        feinere_teile_vergleichen(e, verglichen);
    }
    EXPECT_GT(verglichen, 10);
}

} // namespace
