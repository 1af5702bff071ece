// Melodies under limits: the counts against every walk enumerated and its melody judged
// directly, the draws against the exact uniform distribution (chi-square with a fixed seed),
// and the limits kept by every drawn melody.
#include <gtest/gtest.h>

#include "testhilfe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "erreichbarkeit.h"
#include "graph.h"
#include "melodiezaehlung.h"
#include "schrittsummen.h"

using namespace kanonsatz;

namespace {

// A graph from (step, successors) per node.
struct knotenbeschreibung {
    int schritt;
    std::vector<int> nachfolger;
};

std::unique_ptr<graph> graph_aus(const std::vector<knotenbeschreibung>& knoten_liste)
{
    auto g = std::make_unique<graph>(static_cast<int>(knoten_liste.size()));
    for (std::size_t k = 0; k < knoten_liste.size(); ++k)
        g->einfuegen(static_cast<int>(k),
                     knoten(knoten_liste[k].schritt, static_cast<int>(knoten_liste[k].nachfolger.size()),
                            knoten_liste[k].nachfolger.data()));
    return g;
}

// A random graph whose nodes often share steps, also among the successors of one node, so that
// different walks spell the same melody.
// With mindestens 1 no node is a dead end.
std::vector<knotenbeschreibung> zufallsgraph(std::mt19937& erzeuger, int knoten_hoechstens = 6, int mindestens = 0)
{
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(erzeuger); };
    std::vector<knotenbeschreibung> k(static_cast<std::size_t>(wuerfel(1, knoten_hoechstens)));
    for (auto& kn : k) {
        kn.schritt = wuerfel(-2, 2);
        const int anzahl = wuerfel(mindestens, 3);
        for (int i = 0; i < anzahl; ++i)
            kn.nachfolger.push_back(wuerfel(0, static_cast<int>(k.size()) - 1));
    }
    return k;
}

// Every melody of `laenge` notes that some walk of laenge-1 nodes spells, by trying every walk.
std::set<std::vector<int>> alle_melodien(const std::vector<knotenbeschreibung>& k, int laenge, int umfang,
                                         int wiederholungen, bool schluss)
{
    std::set<std::vector<int>> melodien;
    std::vector<int> melodie{0};
    std::function<void(int)> gehe = [&](int knoten_nummer) {
        melodie.push_back(melodie.back() + k[static_cast<std::size_t>(knoten_nummer)].schritt);
        if (static_cast<int>(melodie.size()) == laenge) {
            if (haelt_vorgaben(melodie, umfang, wiederholungen, schluss))
                melodien.insert(melodie);
        } else {
            for (int w : k[static_cast<std::size_t>(knoten_nummer)].nachfolger)
                gehe(w);
        }
        melodie.pop_back();
    };
    if (laenge == 1)
        return {{0}};
    for (std::size_t v = 0; v < k.size(); ++v)
        gehe(static_cast<int>(v));
    return melodien;
}

struct vorgabensatz {
    int umfang;
    int wiederholungen;
    bool schluss;
};

const vorgabensatz vorgabensaetze[] = {
    {-1, -1, false}, {2, -1, false}, {-1, 1, false}, {-1, -1, true}, {3, 2, true}, {0, -1, false}, {4, 1, true},
};

TEST(Melodiezaehlung, AnzahlWieAbgezaehlteMelodien)
{
    std::mt19937 erzeuger(20261222);
    for (int versuch = 0; versuch < 150; ++versuch) {
        const std::vector<knotenbeschreibung> k = zufallsgraph(erzeuger);
        const auto g = graph_aus(k);
        const int laenge = std::uniform_int_distribution<int>(1, 8)(erzeuger);
        for (const vorgabensatz& v : vorgabensaetze) {
            SCOPED_TRACE("Versuch " + std::to_string(versuch) + ", Laenge " + std::to_string(laenge) + ", Umfang " +
                         std::to_string(v.umfang) + ", Wiederholungen " + std::to_string(v.wiederholungen));
            const melodievorgaben vorgaben(v.umfang, v.wiederholungen, v.schluss);
            const std::set<std::vector<int>> erwartet = alle_melodien(k, laenge, v.umfang, v.wiederholungen, v.schluss);
            const melodiezaehlung melodien(*g, vorgaben, laenge, melodiezaehlung::art::melodien);
            ASSERT_TRUE(melodien.vollstaendig());
            EXPECT_EQ(melodien.anzahl(), mpz_class(static_cast<unsigned long>(erwartet.size())));
            const melodiezaehlung wege(*g, vorgaben, laenge, melodiezaehlung::art::wege);
            EXPECT_EQ(wege.anzahl(), erwartet.empty() ? 0 : 1);
            if (erwartet.empty())
                continue;
            for (std::uint32_t startwert = 1; startwert <= 3; ++startwert) {
                zufall quelle(startwert);
                EXPECT_EQ(erwartet.count(werte(melodien.ziehen(quelle))), 1u);
                EXPECT_EQ(erwartet.count(werte(wege.ziehen(quelle))), 1u);
            }
        }
    }
}

// Pearson's statistic of the draws against equal chances; the bound is the 0.999 quantile of
// the chi-square distribution (Wilson-Hilferty), so a fair draw fails one seed in a thousand.
void gleichverteilt_pruefen(const graph& g, const melodievorgaben& vorgaben, int laenge, std::size_t melodienzahl)
{
    const melodiezaehlung auswahl(g, vorgaben, laenge, melodiezaehlung::art::melodien);
    ASSERT_EQ(auswahl.anzahl(), mpz_class(static_cast<unsigned long>(melodienzahl)));
    const int zuege = static_cast<int>(melodienzahl) * 200;
    std::map<std::vector<int>, int> haeufigkeit;
    zufall quelle(4711);
    for (int z = 0; z < zuege; ++z)
        ++haeufigkeit[werte(auswahl.ziehen(quelle))];
    ASSERT_EQ(haeufigkeit.size(), melodienzahl) << "every melody is drawn";
    const double erwartet = static_cast<double>(zuege) / static_cast<double>(melodienzahl);
    double chi2 = 0;
    for (const auto& [melodie, anzahl] : haeufigkeit)
        chi2 += (anzahl - erwartet) * (anzahl - erwartet) / erwartet;
    const double f = static_cast<double>(melodienzahl - 1);
    const double schranke = f * std::pow(1 - 2 / (9 * f) + 3.0902 * std::sqrt(2 / (9 * f)), 3);
    EXPECT_LT(chi2, schranke) << melodienzahl << " Melodien, " << zuege << " Zuege";
}

// Node 0 branches into a long chain and into a node that leads back, so the ordinary walk
// strongly favours some melodies; node 3 spells the melodies of node 1 again.
const std::vector<knotenbeschreibung> ungleicher_graph = {
    {1, {1, 2, 3}}, {0, {0}}, {-1, {0, 1, 2, 4}}, {0, {0, 2}}, {2, {2}},
};

TEST(Melodiezaehlung, GleichverteiltGegenDieGenaueVerteilung)
{
    const auto g = graph_aus(ungleicher_graph);
    for (const vorgabensatz& v : {vorgabensatz{-1, -1, false}, vorgabensatz{3, 2, false}, vorgabensatz{-1, -1, true}}) {
        SCOPED_TRACE(v.umfang);
        const std::set<std::vector<int>> alle =
            alle_melodien(ungleicher_graph, 7, v.umfang, v.wiederholungen, v.schluss);
        ASSERT_GT(alle.size(), 20u);
        gleichverteilt_pruefen(*g, melodievorgaben(v.umfang, v.wiederholungen, v.schluss), 7, alle.size());
    }
}

// The ordinary walk under limits: the start node uniformly among those that can begin an
// allowed melody, every step among the successors that can still finish one.
TEST(Melodiezaehlung, WegeUnterVorgabenWaehlenGleichUnterDenMoeglichen)
{
    // Node 0 can start only melodies that leave the range; nodes 1 to 3 can start allowed ones.
    const std::vector<knotenbeschreibung> k = {{5, {1}}, {0, {2, 3}}, {1, {1}}, {-1, {1}}};
    const auto g = graph_aus(k);
    const melodiezaehlung wege(*g, melodievorgaben(2, -1, false), 6, melodiezaehlung::art::wege);
    std::map<int, int> erster_schritt;
    zufall quelle(99);
    for (int z = 0; z < 3000; ++z) {
        const std::vector<int> m = werte(wege.ziehen(quelle));
        ASSERT_TRUE(haelt_vorgaben(m, 2, -1, false));
        ++erster_schritt[m[1]];
    }
    EXPECT_EQ(erster_schritt.count(5), 0u);
    for (int schritt : {0, 1, -1})
        EXPECT_NEAR(erster_schritt[schritt], 1000, 120) << schritt;
}

TEST(Melodiezaehlung, ZuGrossWirdAbgelehnt)
{
    // Two nodes of step 0 and two of step 1, each leading to all four: the node sets stay few,
    // but the states of the levels grow with the length.
    const std::vector<knotenbeschreibung> k = {
        {0, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {1, {0, 1, 2, 3}}, {1, {0, 1, 2, 3}}};
    zaehlgrenzen eng;
    eng.zustaende = 50;
    const melodiezaehlung auswahl(*graph_aus(k), melodievorgaben(-1, -1, true), 40, melodiezaehlung::art::melodien,
                                  eng);
    EXPECT_FALSE(auswahl.vollstaendig());
    EXPECT_EQ(auswahl.grund(), "mehr als 50 Zustaende");
    zaehlgrenzen wenig_speicher;
    wenig_speicher.zahlbytes = 1000;
    const melodiezaehlung lang(*graph_aus(k), melodievorgaben(), 2000, melodiezaehlung::art::melodien, wenig_speicher);
    EXPECT_FALSE(lang.vollstaendig());
    EXPECT_EQ(lang.grund(), "die Zahlen brauchen mehr als 0 MiB");
}

// The walk over per-level bitsets against the level-by-level walk of melodiezaehlung: the same
// feasibility, the same melody and the same number of draws for every seed, on graphs with
// dead ends and lengths long enough for the levels to repeat.
TEST(Erreichbarkeit, WieDieEbenenweiseZaehlung)
{
    std::mt19937 erzeuger(20260105);
    int moegliche = 0;
    for (int versuch = 0; versuch < 200; ++versuch) {
        const std::vector<knotenbeschreibung> k = zufallsgraph(erzeuger, versuch % 2 == 0 ? 6 : 30);
        const auto g = graph_aus(k);
        const int laenge = std::uniform_int_distribution<int>(1, versuch % 2 == 0 ? 10 : 80)(erzeuger);
        for (const vorgabensatz& v : vorgabensaetze) {
            SCOPED_TRACE("Versuch " + std::to_string(versuch) + ", Laenge " + std::to_string(laenge) + ", Umfang " +
                         std::to_string(v.umfang) + ", Wiederholungen " + std::to_string(v.wiederholungen));
            const melodievorgaben vorgaben(v.umfang, v.wiederholungen, v.schluss);
            const melodiezaehlung orakel(*g, vorgaben, laenge, melodiezaehlung::art::wege);
            ASSERT_TRUE(orakel.vollstaendig());
            const erreichbarkeit weg(*g, vorgaben, laenge);
            ASSERT_TRUE(weg.vollstaendig());
            ASSERT_EQ(weg.moeglich(), orakel.anzahl() == 1);
            if (!weg.moeglich())
                continue;
            ++moegliche;
            for (std::uint32_t startwert = 1; startwert <= 3; ++startwert) {
                zufall quelle(startwert);
                const std::vector<int> gezogen = werte(weg.ziehen(quelle));
                const int danach = quelle.zufallszahl();
                zufall orakelquelle(startwert);
                EXPECT_EQ(gezogen, werte(orakel.ziehen(orakelquelle)));
                EXPECT_EQ(danach, orakelquelle.zufallszahl()) << "as many draws";
                EXPECT_EQ(static_cast<int>(gezogen.size()), laenge);
            }
        }
    }
    EXPECT_GT(moegliche, 300);
}

// Where no node is a dead end and nothing is limited, the walk draws what the old walk draws.
TEST(Erreichbarkeit, OhneSackgassenWieDerAlteWeg)
{
    std::mt19937 erzeuger(77);
    for (int versuch = 0; versuch < 100; ++versuch) {
        const auto g = graph_aus(zufallsgraph(erzeuger, 20, 1));
        const int laenge = std::uniform_int_distribution<int>(1, 60)(erzeuger);
        const erreichbarkeit weg(*g, melodievorgaben(), laenge);
        ASSERT_TRUE(weg.vollstaendig() && weg.moeglich());
        for (std::uint32_t startwert = 1; startwert <= 5; ++startwert) {
            zufall quelle(startwert);
            const std::vector<int> gezogen = werte(weg.ziehen(quelle));
            zufall alte_quelle(startwert);
            EXPECT_EQ(gezogen, werte(g->zufallsfolge(laenge, alte_quelle))) << versuch << " " << startwert;
        }
    }
}

// Levels repeat, so a long walk stores few of them; an ending on the first pitch without a range
// reaches the longest lengths too; where the sums of the rest have a gap that grows with the
// length, the walk names the longest length that fits the memory given.
TEST(Erreichbarkeit, SpeicherUndWiederkehr)
{
    const std::vector<knotenbeschreibung> k = {
        {0, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {1, {0, 1, 2, 3}}, {-1, {0, 1, 2, 3}}};
    const auto g = graph_aus(k);
    for (const vorgabensatz& v : {vorgabensatz{3, 2, true}, vorgabensatz{-1, -1, true}, vorgabensatz{-1, 2, true}}) {
        SCOPED_TRACE(v.umfang);
        const erreichbarkeit lang(*g, melodievorgaben(v.umfang, v.wiederholungen, v.schluss), 100000);
        ASSERT_TRUE(lang.vollstaendig() && lang.moeglich());
        EXPECT_LT(lang.gespeicherte_ebenen(), 200);
        zufall quelle(3);
        const std::vector<int> melodie = werte(lang.ziehen(quelle));
        EXPECT_EQ(melodie.size(), 100000u);
        EXPECT_TRUE(haelt_vorgaben(melodie, v.umfang, v.wiederholungen, v.schluss));
    }

    // The graph above beside one whose node 4 leads into node 5, which stays on its pitch, and
    // into nodes 6 and 7, which only rise: from node 4 the sums of r more nodes are 0 and r to 2r.
    // No cycle leads to node 4, so its gap is never stored and every length fits.
    std::vector<knotenbeschreibung> mit_luecke = k;
    mit_luecke.insert(mit_luecke.end(), {{0, {5, 6}}, {0, {5}}, {1, {6, 7}}, {2, {6, 7}}});
    const auto vorn = graph_aus(mit_luecke);
    const erreichbarkeit vor_den_kreisen(*vorn, melodievorgaben(-1, -1, true), 3000, 200000);
    EXPECT_TRUE(vor_den_kreisen.vollstaendig() && vor_den_kreisen.moeglich());

    // Node 4 in a cycle with node 5, both on their pitch, and into nodes 6 and 7, which rise by
    // two: the sums of node 4 are the even ones from 0 to 2r, a gap in every long set.
    std::vector<knotenbeschreibung> mit_kreis = k;
    mit_kreis.insert(mit_kreis.end(), {{0, {5, 6}}, {0, {5, 4}}, {2, {6, 7}}, {2, {6, 7}}});
    const auto luecke = graph_aus(mit_kreis);
    const long speicher = 200000;
    const erreichbarkeit zu_lang(*luecke, melodievorgaben(-1, -1, true), 3000, speicher);
    ASSERT_FALSE(zu_lang.vollstaendig());
    const int hoechstens = zu_lang.hoechste_laenge();
    ASSERT_GT(hoechstens, 10);
    const erreichbarkeit passend(*luecke, melodievorgaben(-1, -1, true), hoechstens, speicher);
    EXPECT_TRUE(passend.vollstaendig() && passend.moeglich());
}

// A front of 60 layers of two nodes each, every node leading to both of the next layer, before a
// cycle: 2^60 paths into it. The step sums must not follow them one by one (that never ends):
// they refuse, and the tables with the pitch in the key answer or name the longest length.
TEST(Erreichbarkeit, BreiteFrontVorDenKreisen)
{
    const int schichten = 60;
    std::vector<knotenbeschreibung> k;
    for (int s = 0; s < schichten; ++s)
        for (int i = 0; i < 2; ++i) {
            const int naechste = 2 * (s + 1);
            k.push_back({i == 0 ? 1 : -1, {naechste, naechste + 1}});
        }
    const int kreis = 2 * schichten;
    k.push_back({1, {kreis + 1}});
    k.push_back({-1, {kreis}});
    const auto g = graph_aus(k);
    const erreichbarkeit weg(*g, melodievorgaben(-1, -1, true), 99999, 64L << 20);
    if (!weg.vollstaendig()) {
        EXPECT_GE(weg.hoechste_laenge(), 1);
        return;
    }
    ASSERT_TRUE(weg.moeglich());
    zufall quelle(5);
    const std::vector<int> melodie = werte(weg.ziehen(quelle));
    EXPECT_EQ(melodie.size(), 99999u);
    EXPECT_EQ(melodie.back(), 0);
}

// The run after a step from a run of `lauf`, with at most `wiederholungen` (0: not counted, always
// 1); 0 when the step breaks the limit.
int lauf_nach(int schritt, int lauf, int wiederholungen)
{
    if (wiederholungen == 0 || schritt != 0)
        return 1;
    return lauf < wiederholungen ? lauf + 1 : 0;
}

// The sums of the rest of every walk, written out as plain sets level by level: ebenen[r][k][l]
// holds the sums of r more nodes after node k reached with a run of l + 1, moved by `versatz`.
// A sum of r steps lies within r times the largest step of either sign, so each level is read
// only within that band.
struct volle_summen {
    std::vector<std::vector<std::vector<std::vector<bool>>>> ebenen;
    int versatz;
};

volle_summen alle_summen(const std::vector<knotenbeschreibung>& k, int wiederholungen, int ebenen)
{
    const int laeufe = std::max(wiederholungen, 1);
    const int versatz = 7 * ebenen;
    const std::vector<bool> nichts(static_cast<std::size_t>(2 * versatz + 1), false);
    volle_summen ergebnis{{}, versatz};
    int weitester = 0;
    for (const auto& kn : k)
        weitester = std::max(weitester, std::abs(kn.schritt));
    std::vector<bool> null = nichts;
    null[static_cast<std::size_t>(versatz)] = true;
    ergebnis.ebenen.emplace_back(k.size(), std::vector<std::vector<bool>>(static_cast<std::size_t>(laeufe), null));
    for (int r = 1; r < ebenen; ++r) {
        const auto& vorige = ergebnis.ebenen.back();
        auto neu = std::vector<std::vector<std::vector<bool>>>(
            k.size(), std::vector<std::vector<bool>>(static_cast<std::size_t>(laeufe), nichts));
        for (std::size_t von = 0; von < k.size(); ++von)
            for (int lauf = 1; lauf <= laeufe; ++lauf)
                for (int j : k[von].nachfolger) {
                    const int schritt = k[static_cast<std::size_t>(j)].schritt;
                    const int weiter = lauf_nach(schritt, lauf, wiederholungen);
                    if (weiter == 0)
                        continue;
                    const auto& teil = vorige[static_cast<std::size_t>(j)][static_cast<std::size_t>(weiter - 1)];
                    auto& ziel = neu[von][static_cast<std::size_t>(lauf - 1)];
                    for (int summe = versatz - weitester * (r - 1); summe <= versatz + weitester * (r - 1); ++summe)
                        if (teil[static_cast<std::size_t>(summe)])
                            ziel[static_cast<std::size_t>(summe + schritt)] = true;
                }
        ergebnis.ebenen.push_back(std::move(neu));
    }
    return ergebnis;
}

// Compares the compressed sets of graph k against the plain ones for every state, sum and
// remaining length below `ebenen`; 0 when they did not fit, else the levels stored (+1 so that 0
// stays free).
int mit_vollen_mengen_vergleichen(const std::vector<knotenbeschreibung>& k, int wiederholungen, int ebenen,
                                  const std::string& name)
{
    const int laeufe = std::max(wiederholungen, 1);
    // Key q stands for a run of q + 1.
    std::vector<std::vector<int>> weiter(15, std::vector<int>(static_cast<std::size_t>(laeufe)));
    for (int s = -7; s <= 7; ++s)
        for (int q = 0; q < laeufe; ++q)
            weiter[static_cast<std::size_t>(s + 7)][static_cast<std::size_t>(q)] =
                lauf_nach(s, q + 1, wiederholungen) - 1;
    std::vector<int> schritt;
    std::vector<int> anfang{0};
    std::vector<int> nachfolger;
    for (const auto& kn : k) {
        schritt.push_back(kn.schritt);
        nachfolger.insert(nachfolger.end(), kn.nachfolger.begin(), kn.nachfolger.end());
        anfang.push_back(static_cast<int>(nachfolger.size()));
    }
    const schrittsummen summen({schritt, anfang, nachfolger, weiter, laeufe}, ebenen, 64L << 20);
    if (!summen.vollstaendig())
        return 0;
    const volle_summen voll = alle_summen(k, wiederholungen, ebenen);
    for (int r = 0; r < ebenen; ++r)
        for (std::size_t kn = 0; kn < k.size(); ++kn)
            for (int lauf = 1; lauf <= laeufe; ++lauf) {
                // Only runs a walk can have at the node: more than one exactly after a step 0.
                if (wiederholungen > 0 && (k[kn].schritt == 0) != (lauf > 1))
                    continue;
                const auto& menge = voll.ebenen[static_cast<std::size_t>(r)][kn][static_cast<std::size_t>(lauf - 1)];
                for (int summe = -7 * r - 2; summe <= 7 * r + 2; ++summe) {
                    const bool erwartet = menge[static_cast<std::size_t>(summe + voll.versatz)];
                    if (summen.enthaelt(static_cast<int>(kn), lauf - 1, summe, r) != erwartet) {
                        ADD_FAILURE() << name << ", Knoten " << kn << ", Lauf " << lauf << ", Rest " << r << ", Summe "
                                      << summe << ": erwartet " << erwartet;
                        return 0;
                    }
                }
            }
    return summen.gespeicherte_ebenen() + 1;
}

// The compressed sets against the plain ones on random graphs, for every state, sum and
// remaining length up to 300: graphs with dead ends, with several cyclic parts, with steps of
// one parity only, and repeats limited or not. Most fit, and most of those repeat stretched.
TEST(Schrittsummen, WieDieVollenMengen)
{
    std::mt19937 erzeuger(20261224);
    const int ebenen = 300;
    int passend = 0;
    int wiederkehrend = 0;
    for (int versuch = 0; versuch < 60; ++versuch) {
        std::vector<knotenbeschreibung> k = zufallsgraph(erzeuger, 8, versuch % 3 == 0 ? 0 : 1);
        if (versuch % 5 == 1)
            for (auto& kn : k)
                kn.schritt = 2 * kn.schritt + 1;
        const int gespeichert =
            mit_vollen_mengen_vergleichen(k, versuch % 2 == 0 ? 2 : 0, ebenen, "Versuch " + std::to_string(versuch));
        passend += gespeichert > 0 ? 1 : 0;
        wiederkehrend += gespeichert > 0 && gespeichert - 1 < ebenen ? 1 : 0;
    }
    EXPECT_GT(passend, 50);
    EXPECT_GT(wiederkehrend, 40);
}

// Graphs of three cyclic parts whose sums repeat with periods of their own (rings of 5, 7 and 9
// nodes with chords), parts leading into others directly or through a node between, and nodes
// before the cycles leading into several parts: most fit, and most of those repeat.
TEST(Schrittsummen, TeileMitEigenenPerioden)
{
    std::mt19937 erzeuger(20261225);
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(erzeuger); };
    const int ebenen = 300;
    int passend = 0;
    int wiederkehrend = 0;
    for (int versuch = 0; versuch < 12; ++versuch) {
        std::vector<knotenbeschreibung> k;
        std::vector<int> beginn;
        for (int ring : {5, 7, 9}) {
            const int erster = static_cast<int>(k.size());
            beginn.push_back(erster);
            for (int i = 0; i < ring; ++i)
                k.push_back({wuerfel(-2, 2), {erster + (i + 1) % ring}});
            for (int sehne = 0; sehne < 4; ++sehne)
                k[static_cast<std::size_t>(erster + wuerfel(0, ring - 1))].nachfolger.push_back(erster +
                                                                                                wuerfel(0, ring - 1));
        }
        const auto im_teil = [&](int teil) { return beginn[static_cast<std::size_t>(teil)] + wuerfel(0, 4); };
        if (versuch % 2 == 0) // from the ring of 5 into the ring of 7, directly and through a node between
            k[0].nachfolger.push_back(im_teil(1));
        if (versuch % 3 == 0) {
            k.push_back({wuerfel(-2, 2), {im_teil(2)}});
            k[1].nachfolger.push_back(static_cast<int>(k.size()) - 1);
        }
        for (int vorn = 0; vorn < 4; ++vorn) {
            knotenbeschreibung kn{wuerfel(-2, 2), {im_teil(wuerfel(0, 2)), im_teil(wuerfel(0, 2))}};
            if (vorn > 0)
                kn.nachfolger.push_back(static_cast<int>(k.size()) - 1);
            k.push_back(kn);
        }
        const int gespeichert =
            mit_vollen_mengen_vergleichen(k, versuch % 4 == 1 ? 2 : 0, ebenen, "Versuch " + std::to_string(versuch));
        passend += gespeichert > 0 ? 1 : 0;
        wiederkehrend += gespeichert > 0 && gespeichert - 1 < ebenen ? 1 : 0;
    }
    EXPECT_GT(passend, 9);
    EXPECT_GT(wiederkehrend, 6);
}

// The longest length that fits the limits of a fair walk: it fits, one more does not.
TEST(Melodiezaehlung, HoechsteLaengeDieNochPasst)
{
    const std::vector<knotenbeschreibung> k = {
        {0, {0, 1, 2, 3}}, {0, {0, 1, 2, 3}}, {1, {0, 1, 2, 3}}, {-1, {0, 1, 2, 3}}};
    const auto g = graph_aus(k);
    for (const vorgabensatz& v : {vorgabensatz{-1, -1, false}, vorgabensatz{2, 2, false}}) {
        zaehlgrenzen eng;
        eng.zustaende = 50;
        SCOPED_TRACE(v.umfang);
        const melodievorgaben vorgaben(v.umfang, v.wiederholungen, v.schluss);
        const melodiezaehlung zu_lang(*g, vorgaben, 400, melodiezaehlung::art::melodien, eng);
        ASSERT_FALSE(zu_lang.vollstaendig());
        const int hoechstens = zu_lang.hoechste_laenge(*g, vorgaben);
        EXPECT_TRUE(melodiezaehlung(*g, vorgaben, hoechstens, melodiezaehlung::art::melodien, eng).vollstaendig());
        EXPECT_FALSE(melodiezaehlung(*g, vorgaben, hoechstens + 1, melodiezaehlung::art::melodien, eng).vollstaendig());
    }
}

} // namespace
