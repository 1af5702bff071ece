// The stages of the program, which give back the pool pages that no later stage reads, against
// the same stages written out one by one without giving anything back: for random schemas the listing (with counts) and the graph file byte for byte, on one
// thread and on four.
#include "ablauf.h"
#include "ausgabe.h"
#include "bauplatz.h"
#include "einstellungen.h"
#include "faltung.h"
#include "optionen.h"
#include "schlichte_suche.h"
#include "schluss.h"
#include "suche.h"
#include "zaehlung.h"

#include "ordner.h"
#include "umgebung.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

using namespace kanongraph;

namespace {

// What one build leaves: the listing, the graph file, and how many node records read as empty.
struct gebaut {
    std::string liste;
    std::string graphendatei;
    int leere_knoten = 0;
};

// Node records without step, pitch class, representative or lists: what a page given back
// leaves. Every node of the tree gets a representative in merging, and only a representative
// loses it, with its list, when it is a dead end.
int leere_knoten(const bauplatz& platz)
{
    int leer = 0;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        leer += k.intervall == 0 && k.tonklasse == 0 && k.vertreter == nullptr && k.wohin == nullptr ? 1 : 0;
    }
    return leer;
}

// The folding as the stages were first put together, nothing given back; empty when the tree
// does not fit the pool.
gebaut einzeln(const einstellungen& e, int knoten, int zaehlen, const temp_ordner& ordner)
{
    std::ostringstream mitschrift;
    std::ostringstream meldungen;
    bauplatz platz(knoten, mitschrift);
    fenster_suchen(e, platz);
    if (!platz.pools_intakt()) {
        return {};
    }
    if (e.schluss_geprueft()) {
        schlussmarken_setzen(e, platz);
    }
    fenster_verknuepfen(e, platz);
    verschmelzen(e, platz);
    alle_umschreiben(platz);
    const kanonzahlen zahlen = zaehlen > 0 ? kanons_zaehlen(platz, zaehlen) : kanonzahlen{};
    if (e.sackgassen_entfernen) {
        sackgassen_loeschen(platz);
    }
    graphknoten_zaehlen(platz);
    EXPECT_EQ(inzidenzlisten_erstellen(platz), 1);
    umnummerieren(platz);
    gebaut g;
    std::ostringstream liste;
    kgra_kopf(e, liste);
    kgraph(platz, liste);
    if (zaehlen > 0) {
        kanonzahlen_ausgeben(zahlen, liste);
    }
    g.liste = liste.str();
    const std::string datei = ordner.datei("einzeln.txt");
    g.graphendatei = speichern(e, platz, datei, meldungen, 1) ? datei_lesen(datei) : "<nicht gespeichert>";
    g.leere_knoten = leere_knoten(platz);
    return g;
}

// The program's stages on `faeden` threads, the listing as the transcript holds it after its
// stage lines.
gebaut im_ablauf(const einstellungen& e, int knoten, int zaehlen, int faeden, const temp_ordner& ordner)
{
    std::ostringstream mitschrift;
    std::ostringstream meldungen;
    bauplatz platz(knoten, mitschrift);
    optionen opt;
    opt.knoten = knoten;
    opt.zaehlen = zaehlen;
    opt.faeden = faeden;
    gebaut g;
    if (suchen_und_auflisten(e, platz, &fenster_suchen_parallel, opt, meldungen) != stufenende::aufgelistet) {
        ADD_FAILURE() << meldungen.str();
        return g;
    }
    const std::string vor = "Umnummerieren\n";
    g.liste = mitschrift.str().substr(mitschrift.str().find(vor) + vor.size());
    const std::string datei = ordner.datei("ablauf.txt");
    g.graphendatei = speichern(e, platz, datei, meldungen, faeden) ? datei_lesen(datei) : "<nicht gespeichert>";
    g.leere_knoten = leere_knoten(platz);
    return g;
}

// Random schemas over every voice count and distance, both fourth rules, with and without dead
// ends, some tonal or with checked closing bars, some counted.
TEST(Freigabevergleich, ZufaelligeSchemata)
{
    std::mt19937 zufall(20261225);
    const temp_ordner ordner("freigabevergleich");
    int gebaute = 0;
    int freigegeben = 0;
    for (int n = 0; n < 40; ++n) {
        einsatz schema = zufallsschema(zufall);
        schema.sackgassen = wuerfeln(zufall, 0, 1) == 1;
        einstellungen e = einsatz_setzen(schema);
        const int art = wuerfeln(zufall, 0, 5);
        e.tonal = art == 0;
        e.schluss_pruefen = art == 1;
        const int zaehlen = wuerfeln(zufall, 0, 1) == 1 ? 20 : 0;
        SCOPED_TRACE(beschreibung(schema) + " Art " + std::to_string(art) + " Zaehlen " + std::to_string(zaehlen));
        const gebaut vorher = einzeln(e, 200000, zaehlen, ordner);
        if (vorher.liste.empty()) {
            continue;
        }
        ++gebaute;
        for (const int faeden : {1, 4}) {
            SCOPED_TRACE(std::to_string(faeden) + " Threads");
            const gebaut jetzt = im_ablauf(e, 200000, zaehlen, faeden, ordner);
            EXPECT_EQ(erster_unterschied(jetzt.liste, vorher.liste), "");
            EXPECT_EQ(erster_unterschied(jetzt.graphendatei, vorher.graphendatei), "");
            EXPECT_GE(jetzt.leere_knoten, vorher.leere_knoten);
            freigegeben += jetzt.leere_knoten > vorher.leere_knoten ? 1 : 0;
        }
    }
    // The seed gives some trees large enough that whole pages of them are given back.
    EXPECT_GT(gebaute, 20);
    EXPECT_GE(freigegeben, 8) << gebaute;
}

// Trees of 20,000 to 100,000 nodes whose branches share subtrees, one of them tonal with end
// marks, counted, with and without dead ends.
TEST(Freigabevergleich, GrosseBaeume)
{
    const temp_ordner ordner("freigabevergleich");
    for (const bool tonal : {false, true}) {
        for (const bool sackgassen : {false, true}) {
            const einsatz schema = tonal ? einsatz{{{4, -4}}, 2, 3, sackgassen} : einsatz{{{5, -12}}, 2, 3, sackgassen};
            einstellungen e = einsatz_setzen(schema);
            e.tonal = tonal;
            SCOPED_TRACE(beschreibung(schema) + (tonal ? " tonal" : ""));
            const gebaut vorher = einzeln(e, 1000000, 30, ordner);
            ASSERT_FALSE(vorher.liste.empty());
            for (const int faeden : {1, 4}) {
                SCOPED_TRACE(std::to_string(faeden) + " Threads");
                const gebaut jetzt = im_ablauf(e, 1000000, 30, faeden, ordner);
                EXPECT_EQ(erster_unterschied(jetzt.liste, vorher.liste), "");
                EXPECT_EQ(erster_unterschied(jetzt.graphendatei, vorher.graphendatei), "");
                EXPECT_GE(jetzt.leere_knoten, vorher.leere_knoten);
            }
        }
    }
}

} // namespace
