// Counting on threads: the builder's counts and growth rate, on 1 to 8 threads, against counts
// pushed along the merged graph's edges in big integers and against the power iteration done
// edge by edge on one thread, on random schemas, plain, tonal and with end marks, with lengths
// whose counts pass 2^128 by far.
#include "bauplatz.h"
#include "faltung.h"
#include "schlichte_suche.h"
#include "schluss.h"
#include "suche.h"
#include "zaehlung.h"

#include <array>
#include <gtest/gtest.h>
#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

// The merged graph as the count sees it: the representatives in pool order, each with the
// numbers of its successors' representatives, and the start nodes.
struct graph {
    std::vector<std::vector<int>> nach;
    std::vector<char> marke; // whether a melody may end there
    std::vector<int> anfang;
    bool marken = false;
};

graph graph_lesen(const bauplatz& platz, int grundklasse)
{
    std::map<const knoten*, int> nummer;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        if (k.vertreter == &k) {
            nummer.emplace(&k, static_cast<int>(nummer.size()));
        }
    }
    graph g;
    g.marken = platz.art().schlussmarken;
    g.nach.resize(nummer.size());
    g.marke.resize(nummer.size());
    for (const auto& [k, i] : nummer) {
        g.marke[static_cast<std::size_t>(i)] = static_cast<char>(!g.marken || k->schluss != 0);
        for (const listenelement* e = k->wohin; e != nullptr; e = e->naechstes) {
            g.nach[static_cast<std::size_t>(i)].push_back(nummer.at(e->kn->vertreter));
        }
    }
    for (const listenelement* e = platz.wurzel().wohin; e != nullptr; e = e->naechstes) {
        if (e->kn != nullptr && (!platz.art().tonal || e->kn->tonklasse == grundklasse)) {
            g.anfang.push_back(nummer.at(e->kn->vertreter));
        }
    }
    return g;
}

// The counts of 2 to bis notes: paths from a start node, pushed one edge after another.
std::vector<mpz_class> geschoben(const graph& g, int bis)
{
    std::vector<mpz_class> jetzt(g.nach.size());
    for (int k : g.anfang) {
        ++jetzt[static_cast<std::size_t>(k)];
    }
    std::vector<mpz_class> zahlen;
    for (int noten = 2; noten <= bis; ++noten) {
        mpz_class summe;
        std::vector<mpz_class> danach(g.nach.size());
        for (std::size_t k = 0; k < jetzt.size(); ++k) {
            summe += g.marke[k] != 0 ? jetzt[k] : mpz_class(0);
            for (int w : g.nach[k]) {
                danach[static_cast<std::size_t>(w)] += jetzt[k];
            }
        }
        zahlen.push_back(summe);
        jetzt.swap(danach);
    }
    return zahlen;
}

// The nodes reached from `von` along the edges of `nach`.
std::vector<char> erreicht(const std::vector<std::vector<int>>& nach, std::vector<int> offen)
{
    std::vector<char> da(nach.size(), 0);
    for (int k : offen) {
        da[static_cast<std::size_t>(k)] = 1;
    }
    while (!offen.empty()) {
        const int k = offen.back();
        offen.pop_back();
        for (int w : nach[static_cast<std::size_t>(k)]) {
            if (da[static_cast<std::size_t>(w)] == 0) {
                da[static_cast<std::size_t>(w)] = 1;
                offen.push_back(w);
            }
        }
    }
    return da;
}

// The largest spectral radius over the strongly connected components (found by a reachability
// from every node) of the nodes that lie on a counted path, by power iteration on A + I with the
// edges taken one after another, stopped when the Collatz-Wielandt bounds agree. `kreise`, when
// given, receives the number of components with a cycle.
double wachstum(const graph& g, int* kreise = nullptr)
{
    const std::size_t n = g.nach.size();
    std::vector<char> teil = erreicht(g.nach, g.anfang);
    if (g.marken) {
        std::vector<std::vector<int>> zurueck(n);
        std::vector<int> marken;
        for (std::size_t k = 0; k < n; ++k) {
            for (int w : g.nach[k]) {
                zurueck[static_cast<std::size_t>(w)].push_back(static_cast<int>(k));
            }
            if (teil[k] != 0 && g.marke[k] != 0) {
                marken.push_back(static_cast<int>(k));
            }
        }
        const std::vector<char> zur_marke = erreicht(zurueck, marken);
        for (std::size_t k = 0; k < n; ++k) {
            teil[k] = static_cast<char>(teil[k] != 0 && zur_marke[k] != 0);
        }
    }
    std::vector<std::vector<char>> von(n);
    for (std::size_t k = 0; k < n; ++k) {
        von[k] = teil[k] != 0 ? erreicht(g.nach, {static_cast<int>(k)}) : std::vector<char>(n, 0);
    }
    double groesste = 0;
    std::vector<char> erledigt(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        if (teil[k] == 0 || erledigt[k] != 0) {
            continue;
        }
        std::vector<int> glieder;
        for (std::size_t w = 0; w < n; ++w) {
            if (teil[w] != 0 && von[k][w] != 0 && von[w][k] != 0) {
                glieder.push_back(static_cast<int>(w));
                erledigt[w] = 1;
            }
        }
        // A node reaches itself here even without a loop; a component of one node needs one.
        const std::vector<int>& eigene = g.nach[k];
        if (glieder.size() == 1 && std::find(eigene.begin(), eigene.end(), static_cast<int>(k)) == eigene.end()) {
            continue;
        }
        if (kreise != nullptr) {
            ++*kreise;
        }
        std::vector<int> stelle(n, -1);
        for (std::size_t i = 0; i < glieder.size(); ++i) {
            stelle[static_cast<std::size_t>(glieder[i])] = static_cast<int>(i);
        }
        std::vector<double> x(glieder.size(), 1.0);
        double unten = 0;
        double oben = 0;
        for (int runde = 0; runde < 100000; ++runde) {
            std::vector<double> y = x;
            for (std::size_t i = 0; i < glieder.size(); ++i) {
                for (int w : g.nach[static_cast<std::size_t>(glieder[i])]) {
                    const int ort = stelle[static_cast<std::size_t>(w)];
                    if (ort >= 0) {
                        y[static_cast<std::size_t>(ort)] += x[i];
                    }
                }
            }
            unten = HUGE_VAL;
            oben = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                unten = std::min(unten, y[i] / x[i]);
                oben = std::max(oben, y[i] / x[i]);
            }
            if (oben - unten <= 1e-12 * oben) {
                break;
            }
            const double groesstes = *std::max_element(y.begin(), y.end());
            for (std::size_t i = 0; i < x.size(); ++i) {
                x[i] = std::max(y[i] / groesstes, 1e-300);
            }
        }
        groesste = std::max(groesste, (unten + oben) / 2 - 1);
    }
    return groesste;
}

// A growth rate with the six decimals the listing shows: the product's iteration stops once its
// bounds show alike, the one above only once they agree to 12 digits.
std::string sechs_stellen(double rate)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", rate);
    return text;
}

// A schema of one or two voices after the leader, each 1 to 4 notes later and -9 to 9 steps
// higher, either fourth rule and a leap of `sprung_von` to `sprung_bis`, drawn in that order.
einsatz kleines_schema(std::mt19937& zufall, int sprung_von, int sprung_bis)
{
    einsatz schema;
    for (int v = wuerfeln(zufall, 1, 2); v > 0; --v) {
        schema.stimmen.emplace_back(wuerfeln(zufall, 1, 4), wuerfeln(zufall, -9, 9));
    }
    schema.quart = wuerfeln(zufall, 1, 2);
    schema.sprung = wuerfeln(zufall, sprung_von, sprung_bis);
    return schema;
}

// The opening tree of e searched into platz, its end marks set where closing bars are checked,
// then linked, merged and rewritten; false when the pool did not hold the tree.
bool gefaltet(const einstellungen& e, bauplatz& platz)
{
    fenster_suchen(e, platz);
    if (!platz.pools_intakt()) {
        return false;
    }
    if (e.schluss_geprueft()) {
        schlussmarken_setzen(e, platz);
    }
    fenster_verknuepfen(e, platz);
    verschmelzen(e, platz);
    alle_umschreiben(platz);
    return true;
}

// Random schemas of two or three voices whose merged graphs fit a small pool, a third tonal from a random pitch class
// and a third with end marks, counted to 3, 150 or 600 notes (the growth rate starts from the
// last length's counts, which after 3 notes have reached few of a cycle's nodes).
TEST(Zaehlungsvergleich, ZufaelligeSchemataAufEinemBisAchtThreads)
{
    std::mt19937 zufall(20261226);
    int gezaehlt = 0;
    int ueber_128_bit = 0;
    int mit_kreis = 0;
    for (int n = 0; n < 40 && gezaehlt < 14; ++n) {
        const einsatz schema = kleines_schema(zufall, 2, 5);
        einstellungen e = einsatz_setzen(schema);
        const int art = wuerfeln(zufall, 0, 2);
        e.tonal = art == 1;
        e.schluss_pruefen = art == 2 || wuerfeln(zufall, 0, 3) == 0;
        const int grundklasse = e.tonal ? wuerfeln(zufall, 0, 6) : 0;
        const int bis = std::array<int, 3>{3, 150, 600}[static_cast<std::size_t>(wuerfeln(zufall, 0, 2))];
        std::ostringstream still;
        bauplatz platz(60000, still);
        if (!gefaltet(e, platz)) {
            continue;
        }
        const graph g = graph_lesen(platz, grundklasse);
        if (g.anfang.empty() || g.nach.size() > 3000) {
            continue;
        }
        SCOPED_TRACE(beschreibung(schema) + " Art " + std::to_string(art) + " Grundklasse " +
                     std::to_string(grundklasse) + " bis " + std::to_string(bis));
        ++gezaehlt;
        const std::vector<mpz_class> erwartet = geschoben(g, bis);
        const double rate = wachstum(g);
        ueber_128_bit += mpz_sizeinbase(erwartet.back().get_mpz_t(), 2) > 200 ? 1 : 0;
        mit_kreis += rate > 0 ? 1 : 0;
        for (int faeden = 1; faeden <= 8; ++faeden) {
            SCOPED_TRACE(std::to_string(faeden) + " Threads");
            const kanonzahlen z = kanons_zaehlen(platz, bis, grundklasse, faeden);
            ASSERT_EQ(z.kanons.size(), static_cast<std::size_t>(bis));
            EXPECT_EQ(std::vector<mpz_class>(z.kanons.begin() + 1, z.kanons.end()), erwartet);
            EXPECT_EQ(sechs_stellen(z.wachstumsrate), sechs_stellen(rate));
        }
    }
    // The seed gives enough schemas, counts of several limbs and graphs with cycles.
    EXPECT_GE(gezaehlt, 10) << gezaehlt << " " << ueber_128_bit << " " << mit_kreis;
    EXPECT_GE(ueber_128_bit, 3);
    EXPECT_GE(mit_kreis, 5) << gezaehlt << " " << ueber_128_bit << " " << mit_kreis;
}

// Counts far beyond 128 bits, which the count keeps in several planes of 64 and 128 bits with
// the carries passed upwards: random schemas, some with end marks, counted to 1500 notes against
// the pushed big integers on 1 to 8 threads, among them counts of more than five planes.
TEST(Zaehlungsvergleich, VieleEbenenAufEinemBisAchtThreads)
{
    std::mt19937 zufall(20261227);
    int gezaehlt = 0;
    int ueber_fuenf_ebenen = 0;
    for (int n = 0; n < 40 && gezaehlt < 6; ++n) {
        const einsatz schema = kleines_schema(zufall, 3, 6);
        einstellungen e = einsatz_setzen(schema);
        e.schluss_pruefen = wuerfeln(zufall, 0, 2) == 0;
        std::ostringstream still;
        bauplatz platz(60000, still);
        if (!gefaltet(e, platz)) {
            continue;
        }
        const graph g = graph_lesen(platz, 0);
        if (g.anfang.empty() || g.nach.size() > 2000) {
            continue;
        }
        SCOPED_TRACE(beschreibung(schema) + (e.schluss_geprueft() ? " mit Schlussmarken" : ""));
        ++gezaehlt;
        const std::vector<mpz_class> erwartet = geschoben(g, 1500);
        ueber_fuenf_ebenen += mpz_sizeinbase(erwartet.back().get_mpz_t(), 2) > 5 * 128 ? 1 : 0;
        for (int faeden = 1; faeden <= 8; ++faeden) {
            SCOPED_TRACE(std::to_string(faeden) + " Threads");
            const kanonzahlen z = kanons_zaehlen(platz, 1500, 0, faeden);
            EXPECT_EQ(std::vector<mpz_class>(z.kanons.begin() + 1, z.kanons.end()), erwartet);
        }
    }
    EXPECT_GE(gezaehlt, 4) << gezaehlt << " " << ueber_fuenf_ebenen;
    EXPECT_GE(ueber_fuenf_ebenen, 2) << gezaehlt << " " << ueber_fuenf_ebenen;
}

// Plain graphs without end marks, where the growth rate looks at every component of the whole
// graph: the counts and the rate against the oracles on 1 to 8 threads, among them graphs with
// several components that hold a cycle.
TEST(Zaehlungsvergleich, MehrereKreiseOhneSchlussmarken)
{
    std::mt19937 zufall(20261224);
    int gezaehlt = 0;
    int mehrere_kreise = 0;
    for (int n = 0; n < 60 && gezaehlt < 12; ++n) {
        const einsatz schema = kleines_schema(zufall, 2, 5);
        const einstellungen e = einsatz_setzen(schema);
        std::ostringstream still;
        bauplatz platz(60000, still);
        if (!gefaltet(e, platz)) {
            continue;
        }
        const graph g = graph_lesen(platz, 0);
        if (g.anfang.empty() || g.nach.size() > 3000) {
            continue;
        }
        SCOPED_TRACE(beschreibung(schema));
        ++gezaehlt;
        const std::vector<mpz_class> erwartet = geschoben(g, 150);
        int kreise = 0;
        const double rate = wachstum(g, &kreise);
        mehrere_kreise += kreise > 1 ? 1 : 0;
        for (int faeden = 1; faeden <= 8; ++faeden) {
            SCOPED_TRACE(std::to_string(faeden) + " Threads");
            const kanonzahlen z = kanons_zaehlen(platz, 150, 0, faeden);
            EXPECT_EQ(std::vector<mpz_class>(z.kanons.begin() + 1, z.kanons.end()), erwartet);
            EXPECT_EQ(sechs_stellen(z.wachstumsrate), sechs_stellen(rate));
        }
    }
    EXPECT_GE(gezaehlt, 8) << gezaehlt << " " << mehrere_kreise;
    EXPECT_GE(mehrere_kreise, 2) << gezaehlt << " " << mehrere_kreise;
}

// Graphs of thousands of nodes, where the stages start a thread for every 4,096 of them: the
// counts against the pushed ones and the growth rate the same on 1 to 8 threads, one graph with
// end marks.
TEST(Zaehlungsvergleich, GrosseGraphenAufMehrerenThreads)
{
    for (const einsatz& schema : {einsatz{{{6, 11}}, 1, 2}, einsatz{{{5, -12}}, 2, 3}}) {
        SCOPED_TRACE(beschreibung(schema));
        einstellungen e = einsatz_setzen(schema);
        e.schluss_pruefen = schema.sprung == 3;
        std::ostringstream still;
        bauplatz platz(2000000, still);
        ASSERT_TRUE(gefaltet(e, platz));
        const graph g = graph_lesen(platz, 0);
        ASSERT_GT(g.nach.size(), 4096u);
        const std::vector<mpz_class> erwartet = geschoben(g, 120);
        ASSERT_GT(mpz_sizeinbase(erwartet.back().get_mpz_t(), 2), 130u);
        const kanonzahlen einer = kanons_zaehlen(platz, 120, 0, 1);
        EXPECT_EQ(std::vector<mpz_class>(einer.kanons.begin() + 1, einer.kanons.end()), erwartet);
        for (const int faeden : {2, 3, 8}) {
            SCOPED_TRACE(std::to_string(faeden) + " Threads");
            const kanonzahlen z = kanons_zaehlen(platz, 120, 0, faeden);
            EXPECT_EQ(z.kanons, einer.kanons);
            EXPECT_EQ(z.wachstumsrate, einer.wachstumsrate);
        }
    }
}

} // namespace
