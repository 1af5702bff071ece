// The search with look-ahead against the plain exhaustive search: for the same schema both
// must give the same transcript from the search on (pool message, progress lines, listing),
// and the program itself must write exactly that text.
#include "ablauf.h"
#include "optionen.h"
#include "einstellungen.h"
#include "regeln.h"
#include "schlichte_suche.h"
#include "bauplatz.h"
#include "suche.h"
#include "umgebung.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kanongraph;

namespace {

// The schema with its dead-end setting, for the failure messages.
std::string fall(const einsatz& e)
{
    return beschreibung(e) + (e.sackgassen ? " ohne Sackgassen" : "");
}

// The dialogue answers for the schema, declining to save and declining another canon.
std::string antworten(const einsatz& e)
{
    std::ostringstream s;
    for (std::size_t k = 0; k < e.stimmen.size(); ++k) {
        if (k > 0) {
            s << "j\n";
        }
        s << e.stimmen[k].first << "\n" << e.stimmen[k].second << "\n";
    }
    if (e.stimmen.size() < 4) {
        s << "n\n";
    }
    s << (e.quart == 2 ? "j" : "n") << "\n" << e.sprung << "\n" << (e.sackgassen ? "j" : "n") << "\n";
    s << "n\nn\n";
    return s.str();
}

// Pool index of a record, -1 for none.
template <typename T>
int index_in(const bauplatz& platz, const T* r)
{
    return r == nullptr ? -1 : platz.index_von(r);
}

// The opening tree as pool indices, with the counts, the flags and the transcript.
struct baumbild {
    std::vector<int> schritt, kinder;    // per node: step, head of the child list
    std::vector<int> eintrag, naechster; // per list element: its node, the next element
    int wurzel_kopf, knoten, elemente, kont_k, kont_l;
    std::string text;

    static baumbild nehmen(const bauplatz& platz, const std::string& text)
    {
        baumbild b{{},
                   {},
                   {},
                   {},
                   index_in(platz, platz.wurzel().wohin),
                   platz.knoten_vergeben(),
                   platz.listenelemente_vergeben(),
                   platz.knotenpool_erschoepft() ? 0 : 1,
                   platz.listenpool_erschoepft() ? 0 : 1,
                   text};
        for (int i = 0; i < platz.knoten_vergeben(); ++i) {
            b.schritt.push_back(platz.knoten_bei(i).intervall);
            b.kinder.push_back(index_in(platz, platz.knoten_bei(i).wohin));
        }
        for (int i = 0; i < platz.listenelemente_vergeben(); ++i) {
            b.eintrag.push_back(index_in(platz, platz.element_bei(i).kn));
            b.naechster.push_back(index_in(platz, platz.element_bei(i).naechstes));
        }
        return b;
    }
};

// Where two trees first differ, empty when they are the same record for record.
std::string unterschied(const baumbild& a, const baumbild& b)
{
    std::ostringstream s;
    if (a.knoten != b.knoten || a.elemente != b.elemente || a.kont_k != b.kont_k || a.kont_l != b.kont_l ||
        a.wurzel_kopf != b.wurzel_kopf || a.text != b.text) {
        s << "Zaehler " << a.knoten << "/" << a.elemente << " gegen " << b.knoten << "/" << b.elemente << ", Flags "
          << a.kont_k << a.kont_l << " gegen " << b.kont_k << b.kont_l << ", Wurzel " << a.wurzel_kopf << " gegen "
          << b.wurzel_kopf << ", Text \"" << a.text << "\" gegen \"" << b.text << "\"";
        return s.str();
    }
    for (std::size_t i = 0; i < a.schritt.size(); ++i) {
        if (a.schritt[i] != b.schritt[i] || a.kinder[i] != b.kinder[i]) {
            s << "Knoten " << i << ": Schritt " << a.schritt[i] << " gegen " << b.schritt[i] << ", Kinder ab "
              << a.kinder[i] << " gegen " << b.kinder[i];
            return s.str();
        }
    }
    for (std::size_t i = 0; i < a.eintrag.size(); ++i) {
        if (a.eintrag[i] != b.eintrag[i] || a.naechster[i] != b.naechster[i]) {
            s << "Element " << i << ": Knoten " << a.eintrag[i] << " gegen " << b.eintrag[i] << ", weiter "
              << a.naechster[i] << " gegen " << b.naechster[i];
            return s.str();
        }
    }
    return "";
}

class Suchvergleich : public Baukasten
{
protected:
    // One search on a node pool of `knoten` records; false when the plain search gave up
    // after `grenze` candidates.
    bool baum_bauen(const einstellungen& s, int knoten, bool schlicht, baumbild& bild, long long grenze = 0)
    {
        neu_anlegen(knoten);
        transcript.str("");
        bool fertig = true;
        if (schlicht) {
            fertig = schlicht_suchen(s, platz(), grenze);
        } else {
            fenster_suchen(s, platz());
        }
        bild = baumbild::nehmen(platz(), transcript.str());
        return fertig;
    }

    // Both searches on a node pool of `knoten` records must leave the same pools.
    void knotenweise_vergleichen(const einsatz& e, int knoten)
    {
        SCOPED_TRACE(fall(e) + " Knoten " + std::to_string(knoten));
        const einstellungen s = einsatz_setzen(e);
        baumbild schlicht;
        baumbild vorausschauend;
        baum_bauen(s, knoten, true, schlicht);
        baum_bauen(s, knoten, false, vorausschauend);
        EXPECT_EQ(unterschied(vorausschauend, schlicht), "");
    }

    // The stages of one canon after the dialogue, with the given search, as transcript text.
    std::string nach_der_suche(const einstellungen& s, void (*suchen)(const einstellungen&, bauplatz&))
    {
        platz().zuruecksetzen();
        transcript.str("");
        suchen_und_auflisten(s, platz(), suchen, optionen{}, meldungen);
        return transcript.str();
    }

    // Compares both searches on e; the program's own transcript must hold the same text.
    void vergleichen(const einsatz& e)
    {
        SCOPED_TRACE(fall(e));
        const einstellungen s = einsatz_setzen(e);
        const std::string schlicht =
            nach_der_suche(s, [](const einstellungen& x, bauplatz& platz) { schlicht_suchen(x, platz); });
        const std::string vorausschauend = nach_der_suche(s, &fenster_suchen);
        EXPECT_EQ(vorausschauend, schlicht);
        EXPECT_LE(platz().statistik().gepruefte_kandidaten, schlicht_gepruefte_kandidaten);

        const lauf programm = programm_laufen(antworten(e));
        const bool pool_voll = schlicht.find("Arbeitsspeicher reicht nicht!") != std::string::npos;
        const std::string frage = pool_voll ? "Neuer Kanon? (j/n)\n" : "Graph abspeichern? (j/n)\n";
        const std::string ende = schlicht + frage;
        EXPECT_NE(programm.ausgabe.find(ende), std::string::npos) << programm.ausgabe;
        EXPECT_EQ(programm.status, 0);
    }
};

// The schemas named for the search: the smallest trees, ordered windows, the road of one
// canon with both fourth rules, the widest distance, and the pool running out.
TEST_F(Suchvergleich, BeispieleDerSuche)
{
    const einsatz beispiele[] = {
        {{{0, 0}}, 1, 3, false},         {{{1, 2}}, 2, 2, false},         {{{1, 4}}, 1, 1, true},
        {{{2, 4}, {4, -7}}, 2, 3, true}, {{{2, 4}, {4, -7}}, 1, 3, true}, {{{2, 4}, {4, -7}}, 1, 3, false},
        {{{9, 2}, {1, 4}}, 2, 1, false}, {{{3, 7}}, 1, 7, false},         {{{9, 0}, {9, 1}}, 1, 2, false},
    };
    for (const einsatz& e : beispiele) {
        vergleichen(e);
    }
}

// Two voices entering together nine notes late a second apart (also a ninth) leave no
// window at all, whatever the leap; the plain search would try every leader sequence first.
TEST_F(Suchvergleich, SpaeterSekundeinsatzLaesstKeinFenster)
{
    const einsatz spaete[] = {
        {{{9, 0}, {9, 1}}, 1, 7, false},
        {{{9, 0}, {9, 8}}, 1, 7, false},
        {{{8, 0}, {8, 1}}, 2, 7, false},
    };
    for (const einsatz& e : spaete) {
        SCOPED_TRACE(fall(e));
        fenster_suchen(einsatz_setzen(e), platz());
        EXPECT_EQ(platz().wurzel().wohin, nullptr);
        EXPECT_EQ(platz().knoten_vergeben(), 0);
        EXPECT_LT(platz().statistik().gepruefte_kandidaten, 100);
    }
}

// Random schemas over every voice count, distance and both fourth rules. The leap is lowered
// until the plain search answers within a few million candidates, so the test stays quick.
TEST_F(Suchvergleich, ZufaelligeSchemata)
{
    std::mt19937 zufall(20240515);
    int verglichen = 0;
    while (verglichen < 300) {
        einsatz e = zufallsschema(zufall);
        e.sackgassen = wuerfeln(zufall, 0, 1) == 1;
        platz().zuruecksetzen();
        while (e.sprung > 1 && !schlicht_suchen(einsatz_setzen(e), platz(), 2000000)) {
            --e.sprung;
            platz().zuruecksetzen();
        }
        vergleichen(e);
        ++verglichen;
    }
}

// Trees of up to a hundred thousand nodes, whose branches share subtrees, record for record; the
// smaller pools run out in the middle of the tree.
TEST_F(Suchvergleich, GrosseBaeumeKnotenFuerKnoten)
{
    const struct {
        einsatz e;
        int knoten;
    } faelle[] = {
        {{{{7, 10}}, 1, 3}, 100000},          {{{{7, 10}}, 1, 3}, 77777},
        {{{{3, 19}}, 1, 5}, 10000},           {{{{2, -14}, {7, -4}, {1, -20}}, 1, 4}, 20000},
        {{{{9, -9}, {4, -3}}, 2, 3}, 100000}, {{{{9, -9}, {4, -3}}, 2, 3}, 54321},
    };
    for (const auto& f : faelle) {
        knotenweise_vergleichen(f.e, f.knoten);
    }
}

// Random schemas on random pools, from a single node to more than the tree needs, so that the
// pool runs out anywhere, also while a subtree is being copied.
TEST_F(Suchvergleich, ZufaelligePoolsKnotenFuerKnoten)
{
    std::mt19937 zufall(19950321);
    for (int n = 0; n < 200; ++n) {
        einsatz e = zufallsschema(zufall);
        const int knoten = wuerfeln(zufall, 0, 3) == 0 ? wuerfeln(zufall, 1, 100) : wuerfeln(zufall, 1, 30000);
        SCOPED_TRACE(fall(e) + " Knoten " + std::to_string(knoten));
        baumbild schlicht;
        while (!baum_bauen(einsatz_setzen(e), knoten, true, schlicht, 2000000) && e.sprung > 1) {
            --e.sprung;
        }
        baumbild vorausschauend;
        baum_bauen(einsatz_setzen(e), knoten, false, vorausschauend);
        EXPECT_EQ(unterschied(vorausschauend, schlicht), "") << fall(e);
    }
}

} // namespace
