// Folding on the compact tree. A full window is equal at every comparison level to the node
// that stands for its last kanon_tiefe-1 steps, whose child chain linking hands it; so merging
// needs only the inner nodes, each full window standing for that node (or, without one, for
// the class of dead ends of its step), and a class's representative is the first in pool order
// of its inner nodes and its full windows.
#include "verdichtung.h"

#include "bauplatz.h"
#include "einstellungen.h"
#include "faeden.h"
#include "faltung.h"
#include "fortschritt.h"
#include "grenzen.h"
#include "suche.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace kanongraph {

namespace {

using teilsuche = fenstersuche::teilsuche;

constexpr int schrittzahl = 2 * groesster_schritt + 1; // the steps -7 to 7
constexpr int teiltiefe = 3;                           // depth of the search's parts
constexpr int wurzel = -2;                             // stands for the root among node numbers

// One inner node of the opening tree (depth 1 to kanon_tiefe-1), kept in pool order.
struct innenknoten {
    int stelle;          // pool index the node has in the whole tree
    int groesse;         // inner nodes of its subtree, itself included
    std::int8_t schritt; // its step
    std::int8_t tiefe;
    std::uint16_t fenster; // at depth kanon_tiefe-1: bit s+7 for each full window below with step s
};

std::uint16_t schrittbit(int schritt)
{
    return static_cast<std::uint16_t>(1u << (schritt + groesster_schritt));
}

// The inner nodes below k (at depth `tiefe`) in the pool `teil`, whose index 0 is pool index
// `anfang` of the whole tree, in pool order: the children of a node come in ascending steps, the
// reverse of its list.
void auslesen(const einstellungen& e, const bauplatz& teil, const knoten& k, int tiefe, int anfang,
              std::vector<innenknoten>& aus)
{
    const knoten* kinder[schrittzahl];
    int anzahl = 0;
    for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
        kinder[anzahl++] = el->kn;
    }
    while (anzahl > 0) {
        const knoten& kind = *kinder[--anzahl];
        innenknoten n{anfang + teil.index_von(&kind), 1, static_cast<std::int8_t>(kind.intervall),
                      static_cast<std::int8_t>(tiefe + 1), 0};
        if (tiefe + 1 == e.kanon_tiefe - 1) {
            for (const listenelement* el = kind.wohin; el != nullptr; el = el->naechstes) {
                n.fenster = static_cast<std::uint16_t>(n.fenster | schrittbit(el->kn->intervall));
            }
            aus.push_back(n);
        } else {
            aus.push_back(n);
            auslesen(e, teil, kind, tiefe + 1, anfang, aus);
        }
    }
}

// The parts of the search with their places in the pool (see fenster_suchen_parallel), or none
// when the tree exceeds the node pool.
struct teilung {
    std::vector<teilsuche> teile;
    long long gesamt = 0; // tree nodes
};

// Fills every part into a pool of its own, one per thread, and keeps its inner nodes: innen[i]
// those of part i. Adds the candidates tried to the figures of platz.
std::vector<std::vector<innenknoten>> teile_fuellen(const einstellungen& e, bauplatz& platz,
                                                    const std::vector<teilsuche>& teile, int faeden,
                                                    fortschritt& meldung)
{
    long long groesster = 1;
    for (const teilsuche& t : teile) {
        groesster = std::max(groesster, t.knotenzahl);
    }
    // The largest parts first, so that the threads end about together.
    std::vector<int> reihenfolge(teile.size());
    for (std::size_t i = 0; i < teile.size(); ++i) {
        reihenfolge[i] = static_cast<int>(i);
    }
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](int a, int b) {
        return teile[static_cast<std::size_t>(a)].knotenzahl > teile[static_cast<std::size_t>(b)].knotenzahl;
    });
    std::vector<std::vector<innenknoten>> innen(teile.size());
    std::ostream stumm(nullptr);
    std::vector<std::unique_ptr<bauplatz>> plaetze(static_cast<std::size_t>(faeden));
    std::vector<std::unique_ptr<fenstersuche>> suchen(static_cast<std::size_t>(faeden));
    std::vector<long long> kandidaten(static_cast<std::size_t>(faeden), 0);
    std::atomic<long> gefuellt{0};
    parallel_abarbeiten(faeden, static_cast<int>(teile.size()), [&](int job, int faden) {
        const std::size_t i = static_cast<std::size_t>(reihenfolge[static_cast<std::size_t>(job)]);
        const teilsuche& t = teile[i];
        if (t.knotenzahl == 0) {
            return;
        }
        const std::size_t f = static_cast<std::size_t>(faden);
        if (!plaetze[f]) {
            plaetze[f] = std::make_unique<bauplatz>(static_cast<int>(groesster), stumm);
            suchen[f] = std::make_unique<fenstersuche>();
        }
        bauplatz& teil = *plaetze[f];
        teil.zuruecksetzen();
        suchen[f]->teil_fuellen(e, t, teil);
        auslesen(e, teil, teil.wurzel(), t.tiefe, t.anfang, innen[i]);
        innen[i].shrink_to_fit();
        kandidaten[f] += teil.statistik().gepruefte_kandidaten;
        gefuellt += static_cast<long>(t.knotenzahl);
        if (faden == 0) {
            meldung.melden(gefuellt);
        }
    });
    for (const long long k : kandidaten) {
        platz.statistik().gepruefte_kandidaten += k;
    }
    return innen;
}

// The inner nodes of the whole tree in pool order: the nodes of the parts' branches that the
// part before did not make, then each part's own; with the sizes of their subtrees.
std::vector<innenknoten> zusammensetzen(const std::vector<teilsuche>& teile,
                                        std::vector<std::vector<innenknoten>>& innen)
{
    std::vector<innenknoten> baum;
    const teilsuche* voriger = nullptr;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        const teilsuche& t = teile[i];
        if (t.knotenzahl == 0) {
            continue;
        }
        const int gemeinsam = gemeinsame_noten(voriger, t);
        int stelle = t.anfang - (t.tiefe - gemeinsam);
        for (int k = gemeinsam + 1; k <= t.tiefe; ++k) {
            baum.push_back({stelle++, 1, static_cast<std::int8_t>(t.melodie[k] - t.melodie[k - 1]),
                            static_cast<std::int8_t>(k), 0});
        }
        baum.insert(baum.end(), innen[i].begin(), innen[i].end());
        std::vector<innenknoten>().swap(innen[i]);
        voriger = &t;
    }
    std::vector<int> offen; // the ancestors of the node at hand, the deepest last
    for (std::size_t i = 0; i <= baum.size(); ++i) {
        const int tiefe = i < baum.size() ? baum[i].tiefe : 0;
        while (!offen.empty() && baum[static_cast<std::size_t>(offen.back())].tiefe >= tiefe) {
            baum[static_cast<std::size_t>(offen.back())].groesse = static_cast<int>(i) - offen.back();
            offen.pop_back();
        }
        offen.push_back(static_cast<int>(i));
    }
    return baum;
}

// The compact tree with what linking finds for it.
class kompaktbaum
{
public:
    explicit kompaktbaum(std::vector<innenknoten> baum) : m_baum(std::move(baum)) { ohne_ersten_bestimmen(); }

    int anzahl() const { return static_cast<int>(m_baum.size()); }
    const innenknoten& bei(int i) const { return m_baum[static_cast<std::size_t>(i)]; }

    // The children of node i (wurzel: of the root) in ascending steps: calls f(child).
    template <typename F>
    void kinder(int i, F f) const
    {
        const int von = i == wurzel ? 0 : i + 1;
        const int bis = i == wurzel ? anzahl() : i + bei(i).groesse;
        for (int k = von; k < bis; k += bei(k).groesse) {
            f(k);
        }
    }

    // The child of node i (wurzel: of the root) with the step, or -1.
    int kind(int i, int schritt) const
    {
        int gefunden = -1;
        kinder(i, [&](int k) {
            if (bei(k).schritt == schritt) {
                gefunden = k;
            }
        });
        return gefunden;
    }

    // The node standing for the steps leading to node i without the first (wurzel at depth 1),
    // or -1 when no stored window begins with them.
    int ohne_ersten(int i) const { return m_ohne_ersten[static_cast<std::size_t>(i)]; }

private:
    void ohne_ersten_bestimmen()
    {
        m_ohne_ersten.assign(m_baum.size(), -1);
        std::vector<int> eltern; // ancestors of the node at hand, the deepest last
        for (int i = 0; i < anzahl(); ++i) {
            while (!eltern.empty() && bei(eltern.back()).tiefe >= bei(i).tiefe) {
                eltern.pop_back();
            }
            int ohne = wurzel;
            if (!eltern.empty()) {
                const int oben = ohne_ersten(eltern.back());
                ohne = oben == -1 ? -1 : kind(oben, bei(i).schritt);
            }
            m_ohne_ersten[static_cast<std::size_t>(i)] = ohne;
            eltern.push_back(i);
        }
    }

    std::vector<innenknoten> m_baum;
    std::vector<int> m_ohne_ersten;
};

// The nodes merging compares: the inner nodes by number, then one node per step for the full
// windows without continuation. An inner node's successors are its children, or at depth
// kanon_tiefe-1 those its full windows stand for; all in list order, descending steps.
vergleichsgraph vergleichsgraph_bilden(const einstellungen& e, const kompaktbaum& b)
{
    const int n = b.anzahl();
    vergleichsgraph g;
    g.schritt.reserve(static_cast<std::size_t>(n) + schrittzahl);
    g.anfang.reserve(static_cast<std::size_t>(n) + schrittzahl + 1);
    int nachfolger[schrittzahl];
    for (int i = 0; i < n; ++i) {
        const innenknoten& k = b.bei(i);
        g.schritt.push_back(k.schritt);
        g.anfang.push_back(static_cast<int>(g.ziel.size()));
        int anzahl = 0;
        if (k.tiefe == e.kanon_tiefe - 1) {
            const int ohne = b.ohne_ersten(i);
            int stelle[schrittzahl];
            std::fill(stelle, stelle + schrittzahl, -1);
            if (ohne != -1) {
                b.kinder(ohne, [&](int c) { stelle[b.bei(c).schritt + groesster_schritt] = c; });
            }
            for (int s = -groesster_schritt; s <= groesster_schritt; ++s) {
                if ((k.fenster & schrittbit(s)) != 0) {
                    const int c = stelle[s + groesster_schritt];
                    nachfolger[anzahl++] = c >= 0 ? c : n + s + groesster_schritt;
                }
            }
        } else {
            b.kinder(i, [&](int c) { nachfolger[anzahl++] = c; });
        }
        while (anzahl > 0) {
            g.ziel.push_back(nachfolger[--anzahl]);
        }
    }
    for (int s = -groesster_schritt; s <= groesster_schritt; ++s) {
        g.schritt.push_back(s);
        g.anfang.push_back(static_cast<int>(g.ziel.size()));
    }
    g.anfang.push_back(static_cast<int>(g.ziel.size()));
    return g;
}

// Per class (by the number klasse gives it): the pool index of its first node, and the compared
// node whose successors that node has; INT_MAX and -1 for a number that names no class.
struct vertretung {
    std::vector<int> stelle;
    std::vector<int> quelle;
};

vertretung vertreter_finden(const einstellungen& e, const kompaktbaum& b, const vergleichsgraph& g,
                            const std::vector<int>& klasse)
{
    vertretung v{std::vector<int>(klasse.size(), INT_MAX), std::vector<int>(klasse.size(), -1)};
    auto vormerken = [&](int stelle, int knoten) {
        const std::size_t k = static_cast<std::size_t>(klasse[static_cast<std::size_t>(knoten)]);
        if (stelle < v.stelle[k]) {
            v.stelle[k] = stelle;
            v.quelle[k] = knoten;
        }
    };
    for (int i = 0; i < b.anzahl(); ++i) {
        vormerken(b.bei(i).stelle, i);
        if (b.bei(i).tiefe == e.kanon_tiefe - 1) {
            // The full windows follow their parent in ascending steps, the reverse of its list.
            const int von = g.anfang[static_cast<std::size_t>(i)];
            const int bis = g.anfang[static_cast<std::size_t>(i) + 1];
            for (int p = bis - 1; p >= von; --p) {
                vormerken(b.bei(i).stelle + bis - p, g.ziel[static_cast<std::size_t>(p)]);
            }
        }
    }
    return v;
}

// Hands out the representatives in pool order with their successor lists, and the root's list.
// Returns the list elements handed out.
int graph_anlegen(bauplatz& platz, const kompaktbaum& b, const vergleichsgraph& g, const std::vector<int>& klasse,
                  const vertretung& v)
{
    std::vector<int> klassen;
    for (std::size_t k = 0; k < v.stelle.size(); ++k) {
        if (v.stelle[k] != INT_MAX) {
            klassen.push_back(static_cast<int>(k));
        }
    }
    std::sort(klassen.begin(), klassen.end(), [&](int x, int y) {
        return v.stelle[static_cast<std::size_t>(x)] < v.stelle[static_cast<std::size_t>(y)];
    });
    std::vector<int> satz_von(v.stelle.size(), -1); // class -> pool index of its representative
    for (const int k : klassen) {
        knoten* r = platz.neuer_knoten();
        r->intervall = static_cast<std::int8_t>(g.schritt[static_cast<std::size_t>(k)]);
        r->vertreter = r;
        satz_von[static_cast<std::size_t>(k)] = platz.index_von(r);
    }
    auto vertreter_von = [&](int knoten) {
        return &platz.knoten_bei(satz_von[static_cast<std::size_t>(klasse[static_cast<std::size_t>(knoten)])]);
    };
    int elemente = 0;
    auto liste = [&](listenelement*& kopf, auto&& fuer_jedes) {
        listenelement** ende = &kopf;
        fuer_jedes([&](int knoten) {
            listenelement* el = platz.neues_listenelement();
            el->kn = vertreter_von(knoten);
            *ende = el;
            ende = &el->naechstes;
            ++elemente;
        });
    };
    for (const int k : klassen) {
        const int q = v.quelle[static_cast<std::size_t>(k)];
        liste(platz.knoten_bei(satz_von[static_cast<std::size_t>(k)]).wohin, [&](auto&& eintragen) {
            for (int p = g.anfang[static_cast<std::size_t>(q)]; p < g.anfang[static_cast<std::size_t>(q) + 1]; ++p) {
                eintragen(g.ziel[static_cast<std::size_t>(p)]);
            }
        });
    }
    liste(platz.wurzel().wohin, [&](auto&& eintragen) {
        std::vector<int> oben;
        b.kinder(wurzel, [&](int c) { oben.push_back(c); });
        for (auto c = oben.rbegin(); c != oben.rend(); ++c) {
            eintragen(*c);
        }
    });
    return elemente;
}

} // namespace

bool verdichtet_faltbar(const einstellungen& e)
{
    return !e.tonal && !e.schluss_geprueft() && e.kanon_tiefe > teiltiefe + 1;
}

void verdichtet_falten(const einstellungen& e, bauplatz& platz, int faeden, fortschritt& suche, std::ostream* terminal)
{
    std::vector<teilsuche> teile = fenstersuche().teile_zaehlen(e, platz, teiltiefe, platz.knoten_kapazitaet());
    const long long gesamt = plaetze_verteilen(teile);
    if (gesamt > platz.knoten_kapazitaet()) {
        platz.knotenpool_voll_melden();
        return;
    }
    std::vector<std::vector<innenknoten>> innen = teile_fuellen(e, platz, teile, faeden, suche);
    const kompaktbaum baum(zusammensetzen(teile, innen));
    const vergleichsgraph g = vergleichsgraph_bilden(e, baum);
    std::vector<int> klasse;
    {
        fortschritt stufen(terminal, "Verschmelzen", "Stufen", verschmelzungsstufen(e));
        klasse = klassen_finden(e, g, stufen, faeden);
    }
    const vertretung v = vertreter_finden(e, baum, g, klasse);
    const int elemente = graph_anlegen(platz, baum, g, klasse, v);
    platz.ungehaltene_nachtragen(static_cast<int>(gesamt) - platz.knoten_vergeben(),
                                 static_cast<int>(gesamt) - elemente);
}

} // namespace kanongraph
