// The search for admissible windows: which windows go into the opening tree, in which
// order, with how many nodes, and what happens when the node pool runs out.
#include "einstellungen.h"
#include "regeln.h"
#include "bauplatz.h"
#include "suche.h"
#include "umgebung.h"
#include "vorausschau.h"

#include <random>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

// Drives the search on small schemas and compares the opening tree it leaves with windows and
// counts worked out beforehand. A test sets the voices, the leap and the fourth rule with
// schema(), runs fenster_suchen on platz(), then reads the result either along the child lists or
// in pool order. One test writes notes into the matrix by hand instead, and the last drives the
// look-ahead directly. Settings and pools are shared state, so a second search within one test
// needs zuruecksetzen first.
class Suche : public Baukasten
{
protected:
    // Every window of the tree, each as its step sequence, in list order (descending steps).
    static void fenster(const knoten* k, std::vector<int>& pfad, std::vector<std::vector<int>>& alle)
    {
        // A node without children ends a window, so the path is copied here; prefixes never appear
        // on their own.
        if (k->wohin == nullptr) {
            alle.push_back(pfad);
            return;
        }
        for (const listenelement* e = k->wohin; e != nullptr; e = e->naechstes) {
            pfad.push_back(e->kn->intervall);
            fenster(e->kn, pfad, alle);
            // Undoing the step leaves every sibling the same prefix to start from.
            pfad.pop_back();
        }
    }
    std::vector<std::vector<int>> alle_fenster()
    {
        std::vector<std::vector<int>> alle;
        std::vector<int> pfad;
        // An empty tree must give no windows. Without this test the childless root would itself
        // count as a leaf and yield one empty path.
        if (platz().wurzel().wohin != nullptr) {
            fenster(&platz().wurzel(), pfad, alle);
        }
        return alle;
    }
    std::vector<int> kinder(const knoten* k)
    {
        std::vector<int> schritte_der_kinder;
        for (const listenelement* e = k->wohin; e != nullptr; e = e->naechstes) {
            schritte_der_kinder.push_back(e->kn->intervall);
        }
        return schritte_der_kinder;
    }
    // Steps in the order the nodes were taken from the pool, which shows the order of discovery;
    // the child lists show siblings the other way round.
    std::vector<int> pool_schritte()
    {
        std::vector<int> schritte_im_pool;
        for (int i = 0; i < platz().knoten_vergeben(); ++i) {
            schritte_im_pool.push_back(platz().knoten_bei(i).intervall);
        }
        return schritte_im_pool;
    }
};

TEST_F(Suche, GleicherEinsatzLaesstNurDieWiederholung)
{
    // Both voices sing in unison from the start, so any step other than 0 makes parallel unisons.
    // Distance 0 gives windows of a single step, hence one node.
    schema({{0, 0}}, 5, 1);
    fenster_suchen(es, platz());
    EXPECT_EQ(alle_fenster(), (std::vector<std::vector<int>>{{0}}));
    EXPECT_EQ(platz().knoten_vergeben(), 1);
    EXPECT_EQ(platz().listenelemente_vergeben(), 1);
}

// The windows are found in ascending order and each new child goes to the head of its list,
// so the pool order replays the order of discovery: (-2,0), (-2,2), (0,-2), (0,0), (0,2), (2,-2), (2,0).
TEST_F(Suche, TerzEinenTonSpaeterMitDissonanterQuarte)
{
    // The leader's step s sounds s - 2 against the follower. Step 1 gives a second and step -1 a
    // fourth over the bass, so -2, 0 and 2 remain. Of their nine pairs (-2,-2) makes parallel
    // fifths and (2,2) parallel unisons, which leaves seven.
    schema({{1, 2}}, 2, 2);
    fenster_suchen(es, platz());
    EXPECT_EQ(alle_fenster(),
              (std::vector<std::vector<int>>{{2, 0}, {2, -2}, {0, 2}, {0, 0}, {0, -2}, {-2, 2}, {-2, 0}}));
    EXPECT_EQ(pool_schritte(), (std::vector<int>{-2, 0, 2, 0, -2, 0, 2, 2, -2, 0}));
    EXPECT_EQ(platz().knoten_vergeben(), 10);
    EXPECT_EQ(platz().listenelemente_vergeben(), 10);
    EXPECT_EQ(kinder(&platz().wurzel()), (std::vector<int>{2, 0, -2}));
    // Pool record 3 is the first step 0, taken after -2 and its two children; it alone keeps all
    // three continuations.
    EXPECT_EQ(kinder(&platz().knoten_bei(3)), (std::vector<int>{2, 0, -2}));
    EXPECT_FALSE(platz().knotenpool_erschoepft());
    EXPECT_EQ(transcript.str(), "");
}

TEST_F(Suche, QuinteEinenTonSpaeterMitSekundschrittenNimmtAlleNeunFenster)
{
    // Steps -1, 0 and 1 sound a sixth, a fifth and a fourth, and rule 1 admits the fourth. The
    // repeated fifth of (0,0) is no parallel because no voice moves, so 3 first steps and 9 second
    // steps make 12 nodes.
    schema({{1, 4}}, 1, 1);
    fenster_suchen(es, platz());
    EXPECT_EQ(alle_fenster().size(), 9u);
    EXPECT_EQ(platz().knoten_vergeben(), 12);
    EXPECT_EQ(kinder(&platz().wurzel()), (std::vector<int>{1, 0, -1}));
}

TEST_F(Suche, DreiStimmenMitQuinteUndUnterokatve)
{
    schema({{2, 4}, {4, -7}}, 3, 2);
    // The largest distance is 4: windows have 4 + 1 steps, and unters_tiefe is 2 * 4.
    EXPECT_EQ(es.kanon_tiefe, 5);
    EXPECT_EQ(es.unters_tiefe, 8);
    fenster_suchen(es, platz());
    EXPECT_EQ(alle_fenster(), (std::vector<std::vector<int>>{{0, 0, 0, 0, 0}}));
    EXPECT_EQ(platz().knoten_vergeben(), 5);

    platz().zuruecksetzen();
    // Only the fourth rule changes from the schema above; admitting fourths turns the single
    // window into a tree of 293 nodes.
    schema({{2, 4}, {4, -7}}, 3, 1);
    fenster_suchen(es, platz());
    EXPECT_EQ(platz().knoten_vergeben(), 293);
    EXPECT_EQ(platz().listenelemente_vergeben(), 293);
    for (const auto& f : alle_fenster()) {
        EXPECT_EQ(f.size(), 5u);
    }
}

// After the search only the first note stays in the matrix, and the widest schema fits it.
TEST_F(Suche, GroessterAbstandFuelltGenauDieZwanzigSpalten)
{
    // Note 10 of the voice entering at 9 lands in column 19, the last of the twenty.
    schema({{9, 2}, {1, 4}}, 1, 2);
    EXPECT_EQ(es.kanon_tiefe, 10);
    EXPECT_EQ(es.unters_tiefe, 18);
    fenster_suchen(es, platz());
    ASSERT_FALSE(platz().knotenpool_erschoepft());
    EXPECT_EQ(platz().knoten_vergeben(), 370);
    for (const auto& f : alle_fenster()) {
        EXPECT_EQ(f.size(), 10u);
    }
    EXPECT_EQ(es.r_abs[1], 9);
    EXPECT_EQ(es.i_abs[1], 2);
    EXPECT_EQ(es.r_abs[2], 1);
    EXPECT_EQ(es.i_abs[2], 4);
    for (int v = 0; v < 3; ++v) {
        for (int t = 0; t < satz_spalten; ++t) {
            // Each voice keeps its own entry: 0 in column 0, 2 in column 9 and 4 in column 1.
            // Every other cell must be empty again, so notes left behind by backtracking would
            // show.
            const bool erster_ton = t == es.r_abs[v];
            const int ton = platz().satz()[static_cast<std::size_t>(v)][static_cast<std::size_t>(t)];
            EXPECT_EQ(ton, erster_ton ? es.i_abs[v] : KEIN_TON) << "Stimme " << v << " Zeit " << t;
        }
    }
}

TEST_F(Suche, SchrittfolgeSchreibtGenauKanonTiefeSchritte)
{
    schema({{3, 2}}, 7, 1);
    int schritte[10];
    for (int& s : schritte) {
        // The marker 99 shows how far the function writes: distance 3 gives four steps, so entries
        // 4 and 5 must stay untouched.
        s = 99;
    }
    const int toene[] = {0, 2, -1, -1, 3};
    for (int i = 0; i < 5; ++i) {
        setze(es, platz().satz(), toene[i], i);
    }
    schrittfolge(es, platz().satz(), schritte);
    EXPECT_EQ(std::vector<int>(schritte, schritte + 6), (std::vector<int>{2, -3, 0, 4, 99, 99}));
}

TEST_F(Suche, ErschoepfterKnotenpoolMeldetSichEinmal)
{
    schema({{3, 7}}, 7, 1);
    fenster_suchen(es, platz());
    EXPECT_EQ(transcript.str(), "Arbeitsspeicher reicht nicht!\n");
    EXPECT_TRUE(platz().knotenpool_erschoepft());
    EXPECT_FALSE(platz().listenpool_erschoepft());
    EXPECT_EQ(platz().knoten_vergeben(), 2000);
    // One element more than nodes: the last one was taken for a node the pool could no longer
    // supply. The list pool itself still has room.
    EXPECT_EQ(platz().listenelemente_vergeben(), 2001);
}

// The search tests no slot itself: every value the look-ahead leaves for the next note must
// pass the slot it completes, and at the last note the closing slots as well. Random branches
// of random schemas, each value within the leap tried against the slot tests.
TEST_F(Suche, VorausschauLaesstNurWasDieSpalteBesteht)
{
    // The seed fixes the generator's numbers, but the standard leaves the distribution's mapping
    // to the library, so the schemas may differ between platforms.
    std::mt19937 zufall(4711);
    auto wuerfel = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    int gepruefte_werte = 0;
    for (int n = 0; n < 400; ++n) {
        es = einstellungen{};
        es.anz_stim = wuerfel(2, 5);
        for (int v = 1; v < es.anz_stim; ++v) {
            es.r_abs[v] = wuerfel(0, 9);
            es.i_abs[v] = wuerfel(-35, 35);
        }
        es.maxsprung = wuerfel(1, 7);
        es.quarte = quartenregel_von(wuerfel(1, 2));
        es.tiefen_ableiten();
        platz().zuruecksetzen();
        vorausschau v(es);
        // Distances reach 9, so a window has at most 10 steps and 11 notes.
        int melodie[11] = {0};
        setze(es, platz().satz(), 0, 0);
        notenbereiche b[11];
        b[0] = alle_bereiche();
        // Schemas whose first note already fails, or for which the look-ahead finds no
        // continuation, have no branch to follow.
        if (eroeffnung_besteht(es, platz().satz()) == 0 || !v.eingrenzen(0, melodie, b[0])) {
            continue;
        }
        for (int d = 0; d < es.kanon_tiefe; ++d) {
            std::vector<int> gelassen;
            for (int x = melodie[d] - es.maxsprung; x <= melodie[d] + es.maxsprung; ++x) {
                setze(es, platz().satz(), x, d + 1);
                const bool besteht = spalte_besteht(es, platz().satz(), d + 1) == 1 &&
                                     (d + 1 < es.kanon_tiefe || schluss_besteht(es, platz().satz()) == 1);
                // Only one direction is checked. A value may pass its own slot and still be
                // missing here, because the look-ahead also rules out values that fail later.
                if (b[d].note[d + 1].hat(x)) {
                    EXPECT_TRUE(besteht) << "Schema " << n << ", Note " << d + 1 << ", Ton " << x;
                    gelassen.push_back(x);
                    ++gepruefte_werte;
                }
            }
            // eingrenzen reported that the branch can go on, so a value must remain; an empty list
            // would also give the draw below an invalid range.
            ASSERT_FALSE(gelassen.empty()) << "Schema " << n << ", Note " << d + 1;
            melodie[d + 1] = gelassen[static_cast<std::size_t>(wuerfel(0, static_cast<int>(gelassen.size()) - 1))];
            // The trials left the highest value tried in the matrix, so the chosen note has to be
            // written again before the next slot is judged.
            setze(es, platz().satz(), melodie[d + 1], d + 1);
            if (d + 1 < es.kanon_tiefe) {
                // Narrowing for the next note starts from the ranges already cut down by the
                // earlier ones.
                b[d + 1] = b[d];
                if (!v.eingrenzen(d + 1, melodie, b[d + 1])) {
                    break;
                }
            }
        }
    }
    // Guards against a run in which nearly every schema is skipped and the expectations above are
    // hardly ever reached.
    EXPECT_GT(gepruefte_werte, 1000);
}

} // namespace
