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
#include "schluss.h"
#include "speicher.h"
#include "suche.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <ostream>
#include <utility>
#include <vector>

namespace kanongraph {

namespace {

using teilsuche = fenstersuche::teilsuche;

constexpr int schrittzahl = 2 * groesster_schritt + 1; // the steps -7 to 7
constexpr int tonklassen = 7;                          // the pitch classes c to h
constexpr int teiltiefe = 3;                           // least depth of the search's parts
constexpr std::size_t hoechstens_teile = 100000;       // parts beyond which none is cut finer
constexpr int wurzel = -2;                             // stands for the root among node numbers

// One inner node of the opening tree (depth 1 to kanon_tiefe-1), kept in pool order.
struct innenknoten {
    int groesse;         // inner nodes of its subtree, itself included
    std::int8_t schritt; // its step
    std::int8_t tiefe;
    std::uint8_t tonklasse;       // as the tree node has them: on a tonal tree the pitch class before the step,
    std::uint8_t schluss;         // and 1 where a melody may end on a tree with end marks
    std::uint16_t fenster;        // at depth kanon_tiefe-1: bit s+7 for each full window below with step s,
    std::uint16_t schlussfenster; // and for each of them with an end mark
};

std::uint16_t schrittbit(int schritt)
{
    return static_cast<std::uint16_t>(1u << (schritt + groesster_schritt));
}

// What vectors hold, in bytes.
template <typename... T>
long long bytes_von(const std::vector<T>&... vektoren)
{
    return ((static_cast<long long>(vektoren.capacity() * sizeof(T))) + ...);
}

// The inner nodes below k (at depth `tiefe`) in pool order: the children of a node come in
// ascending steps, the reverse of its list.
void auslesen(const einstellungen& e, const knoten& k, int tiefe, std::vector<innenknoten>& aus)
{
    const knoten* kinder[schrittzahl * tonklassen]; // the root of a tonal tree: every step from each class
    int anzahl = 0;
    for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
        kinder[anzahl++] = el->kn;
    }
    while (anzahl > 0) {
        const knoten& kind = *kinder[--anzahl];
        innenknoten n{1,
                      static_cast<std::int8_t>(kind.intervall),
                      static_cast<std::int8_t>(tiefe + 1),
                      static_cast<std::uint8_t>(kind.tonklasse),
                      static_cast<std::uint8_t>(kind.schluss),
                      0,
                      0};
        if (tiefe + 1 == e.kanon_tiefe - 1) {
            for (const listenelement* el = kind.wohin; el != nullptr; el = el->naechstes) {
                n.fenster = static_cast<std::uint16_t>(n.fenster | schrittbit(el->kn->intervall));
                if (el->kn->schluss != 0) {
                    n.schlussfenster = static_cast<std::uint16_t>(n.schlussfenster | schrittbit(el->kn->intervall));
                }
            }
            aus.push_back(n);
        } else {
            aus.push_back(n);
            auslesen(e, kind, tiefe + 1, aus);
        }
    }
}

// Sets the subtree size of the nodes baum[stelle(0)] to baum[stelle(anzahl-1)], given in pool
// order with their depths: each subtree ends at the next of them that is no deeper, or at the end
// of baum.
template <typename F>
void groessen_setzen(std::vector<innenknoten>& baum, std::size_t anzahl, F stelle)
{
    std::vector<std::size_t> offen; // the ancestors of the node at hand, the deepest last
    for (std::size_t z = 0; z <= anzahl; ++z) {
        const std::size_t i = z < anzahl ? stelle(z) : baum.size();
        const int tiefe = z < anzahl ? baum[i].tiefe : 0;
        while (!offen.empty() && baum[offen.back()].tiefe >= tiefe) {
            baum[offen.back()].groesse = static_cast<int>(i - offen.back());
            offen.pop_back();
        }
        offen.push_back(i);
    }
}

// The same for every node of baum.
void groessen_setzen(std::vector<innenknoten>& baum)
{
    groessen_setzen(baum, baum.size(), [](std::size_t i) { return i; });
}

// The nodes of the largest part, at least 1.
long long groesste_teilsuche(const std::vector<teilsuche>& teile)
{
    long long groesster = 1;
    for (const teilsuche& t : teile) {
        groesster = std::max(groesster, t.knotenzahl);
    }
    return groesster;
}

// Fills every part into a pool of its own, one per thread, and keeps its inner nodes: innen[i]
// those of part i, with the sizes of their subtrees. Adds the candidates tried to the figures of platz.
std::vector<std::vector<innenknoten>> teile_fuellen(const einstellungen& e, bauplatz& platz,
                                                    const std::vector<teilsuche>& teile, int faeden,
                                                    fortschritt& meldung)
{
    const long long groesster = groesste_teilsuche(teile);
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
    std::atomic<long long> gehalten{0}; // inner nodes kept so far
    parallel_abarbeiten(faeden, static_cast<int>(teile.size()), [&](int job, int faden) {
        const std::size_t i = static_cast<std::size_t>(reihenfolge[static_cast<std::size_t>(job)]);
        const teilsuche& t = teile[i];
        if (t.knotenzahl == 0) {
            return;
        }
        const std::size_t f = static_cast<std::size_t>(faden);
        if (!plaetze[f]) {
            plaetze[f] = std::make_unique<bauplatz>(groesster, stumm);
            suchen[f] = std::make_unique<fenstersuche>();
            suchen[f]->teile_vorbereiten(e);
        }
        bauplatz& teil = *plaetze[f];
        teil.zuruecksetzen();
        suchen[f]->teil_fuellen(e, t, teil);
        if (e.schluss_geprueft()) {
            teil_markieren(e, t.melodie, t.tiefe, t.grundklasse, teil);
        }
        auslesen(e, teil.wurzel(), t.tiefe, innen[i]);
        innen[i].shrink_to_fit();
        // By the time equal nodes are found an inner node takes its record and three numbers:
        // a tree whose inner nodes alone outgrow the memory is refused while its parts are filled.
        gehalten += static_cast<long long>(innen[i].size());
        speicher_pruefen(gehalten * static_cast<long long>(sizeof(innenknoten) + 3 * sizeof(int)));
        groessen_setzen(innen[i]);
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
// part before did not make, then each part's own, copied side by side on up to `faeden` threads;
// with the sizes of their subtrees. A part's nodes lie below its branch, so they end no branch
// node's subtree, and the sizes of the parts' own nodes stay those within the part.
std::vector<innenknoten> zusammensetzen(const einstellungen& e, const std::vector<teilsuche>& teile,
                                        std::vector<std::vector<innenknoten>>& innen, int faeden)
{
    std::size_t gesamt = 0;
    const teilsuche* voriger = nullptr;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        if (teile[i].knotenzahl > 0) {
            gesamt += static_cast<std::size_t>(teile[i].tiefe - gemeinsame_noten(voriger, teile[i])) + innen[i].size();
            voriger = &teile[i];
        }
    }
    if (gesamt > static_cast<std::size_t>(INT_MAX)) {
        throw std::bad_alloc(); // inner nodes are numbered with an int
    }
    std::vector<innenknoten> baum(gesamt);
    std::vector<std::size_t> ab(teile.size(), 0); // where the own nodes of part i begin
    std::vector<std::size_t> zweige;              // the branch nodes
    std::size_t naechster = 0;
    voriger = nullptr;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        const teilsuche& t = teile[i];
        if (t.knotenzahl == 0) {
            continue;
        }
        int marke[fenstersuche::notenplaetze] = {};
        if (e.schluss_geprueft()) {
            zweig_markieren(e, t.melodie, t.tiefe, t.grundklasse, marke);
        }
        for (int k = gemeinsame_noten(voriger, t) + 1; k <= t.tiefe; ++k) {
            zweige.push_back(naechster);
            const int tonklasse = e.tonal ? pitch_class(t.grundklasse + t.melodie[k - 1]) : 0;
            baum[naechster++] = {1,
                                 static_cast<std::int8_t>(t.melodie[k] - t.melodie[k - 1]),
                                 static_cast<std::int8_t>(k),
                                 static_cast<std::uint8_t>(tonklasse),
                                 static_cast<std::uint8_t>(marke[k]),
                                 0,
                                 0};
        }
        ab[i] = naechster;
        naechster += innen[i].size();
        voriger = &t;
    }
    parallel_abarbeiten(faeden, static_cast<int>(teile.size()), [&](int i, int) {
        std::vector<innenknoten>& eigene = innen[static_cast<std::size_t>(i)];
        std::copy(eigene.begin(), eigene.end(),
                  baum.begin() + static_cast<std::ptrdiff_t>(ab[static_cast<std::size_t>(i)]));
        std::vector<innenknoten>().swap(eigene);
    });
    groessen_setzen(baum, zweige.size(), [&](std::size_t z) { return zweige[z]; });
    return baum;
}

// The whole tree searched into one pool of `knoten` records on one thread, where subtrees found
// before are copied across the whole tree and not only within a part: its inner nodes in pool
// order with their subtrees' sizes into `baum` and its nodes into `gesamt`, or false when the
// pool ran out. Adds the candidates tried to the figures of platz.
bool ganz_fuellen(const einstellungen& e, bauplatz& platz, int knoten, fortschritt& meldung,
                  std::vector<innenknoten>& baum, long long& gesamt)
{
    std::ostream stumm(nullptr);
    bauplatz ganz(knoten, stumm);
    fenster_suchen_mit_fortschritt(e, ganz, meldung);
    platz.statistik().gepruefte_kandidaten += ganz.statistik().gepruefte_kandidaten;
    if (!ganz.pools_intakt()) {
        return false;
    }
    if (e.schluss_geprueft()) {
        schlussmarken_setzen(e, ganz);
    }
    auslesen(e, ganz.wurzel(), 0, baum);
    groessen_setzen(baum);
    gesamt = ganz.knoten_vergeben();
    return true;
}

// The compact tree with what linking finds for it.
class kompaktbaum
{
public:
    kompaktbaum(std::vector<innenknoten> baum, int faeden) : m_baum(std::move(baum)) { ohne_ersten_bestimmen(faeden); }

    int anzahl() const { return static_cast<int>(m_baum.size()); }
    const innenknoten& bei(int i) const { return m_baum[static_cast<std::size_t>(i)]; }
    long long bytes() const { return bytes_von(m_baum, m_ohne_ersten); }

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

    // The child of node i (wurzel: of the root) with the step and pitch class, or -1.
    int kind(int i, int schritt, int tonklasse) const
    {
        int gefunden = -1;
        kinder(i, [&](int k) {
            if (bei(k).schritt == schritt && bei(k).tonklasse == tonklasse) {
                gefunden = k;
            }
        });
        return gefunden;
    }

    // The node standing for the steps leading to node i without the first (wurzel at depth 1),
    // or -1 when no stored window begins with them.
    int ohne_ersten(int i) const { return m_ohne_ersten[static_cast<std::size_t>(i)]; }

private:
    // ohne_ersten of the descendants of node i (wurzel: of every node) down to depth `bis`; the
    // nodes at that depth are gathered in `unten` when it is given, their subtrees left alone.
    void ohne_ersten_darunter(int i, int bis, std::vector<int>* unten)
    {
        const int ohne = i == wurzel ? wurzel : ohne_ersten(i);
        kinder(i, [&](int k) {
            m_ohne_ersten[static_cast<std::size_t>(k)] =
                i == wurzel ? wurzel : (ohne == -1 ? -1 : kind(ohne, bei(k).schritt, bei(k).tonklasse));
            if (unten != nullptr && bei(k).tiefe == bis) {
                unten->push_back(k);
            } else {
                ohne_ersten_darunter(k, bis, unten);
            }
        });
    }

    // The levels down to the parts' depth first, then the parts' subtrees side by side: each
    // node's value rests on its parent's and on nodes of lower depth.
    void ohne_ersten_bestimmen(int faeden)
    {
        m_ohne_ersten.assign(m_baum.size(), -1);
        std::vector<int> teile;
        ohne_ersten_darunter(wurzel, teiltiefe, &teile);
        parallel_abarbeiten(faeden, static_cast<int>(teile.size()), [&](int job, int) {
            ohne_ersten_darunter(teile[static_cast<std::size_t>(job)], 0, nullptr);
        });
    }

    std::vector<innenknoten> m_baum;
    std::vector<int> m_ohne_ersten;
};

// What merging compares of inner node i itself.
int merkmal_innen(const kompaktbaum& b, int i)
{
    const innenknoten& k = b.bei(i);
    return merkmal_von(k.schritt, k.tonklasse, k.schluss);
}

// The dead ends: one compared node for the full windows without continuation of each merkmal,
// by step, then pitch class, then end mark; without marks only the steps.
int totenzahl(const einstellungen& e)
{
    return e.schluss_geprueft() ? schrittzahl * tonklassen * 2 : schrittzahl;
}
int totenplatz(int merkmal)
{
    const merkmale m = zerlegen(merkmal);
    return m.schritt + groesster_schritt + schrittzahl * (m.tonklasse + tonklassen * m.schluss);
}
int totenmerkmal(int platz)
{
    const int rest = platz / schrittzahl;
    return merkmal_von(platz % schrittzahl - groesster_schritt, rest % tonklassen, rest / tonklassen);
}

// The full windows below inner node i at depth kanon_tiefe-1 in list order (descending steps):
// calls f(c, merkmal) with the inner node c of the window's continuation, the node of its last
// kanon_tiefe-1 steps with its pitch class (-1 without one), and the window's own merkmal.
template <typename F>
void fenster_von(const einstellungen& e, const kompaktbaum& b, int i, F f)
{
    const innenknoten& k = b.bei(i);
    const int tonklasse = e.tonal ? pitch_class(k.tonklasse + k.schritt) : 0; // of the node's own note
    const int ohne = b.ohne_ersten(i);
    int stelle[schrittzahl];
    std::fill(stelle, stelle + schrittzahl, -1);
    if (ohne != -1) {
        b.kinder(ohne, [&](int c) {
            if (b.bei(c).tonklasse == tonklasse) {
                stelle[b.bei(c).schritt + groesster_schritt] = c;
            }
        });
    }
    for (int s = groesster_schritt; s >= -groesster_schritt; --s) {
        if ((k.fenster & schrittbit(s)) != 0) {
            f(stelle[s + groesster_schritt],
              merkmal_von(s, tonklasse, (k.schlussfenster & schrittbit(s)) != 0 ? 1 : 0));
        }
    }
}

// How many successors inner node i has: one for each full window below it at depth
// kanon_tiefe-1, else one for each child.
int nachfolgerzahl(const einstellungen& e, const kompaktbaum& b, int i)
{
    const innenknoten& k = b.bei(i);
    if (k.tiefe == e.kanon_tiefe - 1) {
        return static_cast<int>(std::bitset<schrittzahl>(k.fenster).count());
    }
    int anzahl = 0;
    b.kinder(i, [&](int) { ++anzahl; });
    return anzahl;
}

// The nodes merging compares. Nodes at depth kanon_tiefe-1 with the same merkmal, the same node
// for their steps without the first and the same full windows below (with the same marks) have the
// very same successors, so they are equal at every level: only the first of them is compared. The
// compared nodes are numbered in pool order, then come the dead ends (see totenzahl), then, on a
// graph with end marks, for each compared node that full windows continue with the other end
// mark, a node of its successors with that mark, in the order of the nodes.
struct vergleich {
    vergleichsgraph g;
    std::vector<int> nummer;   // inner node -> its compared node
    int tote = 0;              // number of the first dead end
    std::vector<int> variante; // compared node -> its node with the other end mark, -1 for none

    // The compared node that a full window of `merkmal` continuing with inner node c (-1: none)
    // stands for.
    int fenster(const kompaktbaum& b, int c, int merkmal) const
    {
        if (c < 0) {
            return tote + totenplatz(merkmal);
        }
        const int n = nummer[static_cast<std::size_t>(c)];
        return merkmal == merkmal_innen(b, c) ? n : variante[static_cast<std::size_t>(n)];
    }
};

// Whether two nodes at depth kanon_tiefe-1 of the same continuation node have the same successors.
bool gleich_unten(const innenknoten& a, const innenknoten& b)
{
    return a.fenster == b.fenster && a.schlussfenster == b.schlussfenster && a.schluss == b.schluss;
}

// Per inner node: the first node of pool order with the same successors (see vergleich), or
// the node itself. Nodes at depth kanon_tiefe-1 have the same successors when they have the same
// node o for their steps without the first (and so the same step and pitch class), the same end
// mark and the same full windows; the nodes of one o differ in their first step, so they are at
// most 15: each node is chained to its o, and the first of each chain with the same windows found
// there. Nodes without an o, which are rare, are told apart by merkmal and windows alone, through
// a map in pool order. On up to `faeden` threads, with the same result.
std::vector<int> erste_gleiche(const einstellungen& e, const kompaktbaum& b, int faeden)
{
    const int n = b.anzahl();
    const int unten = e.kanon_tiefe - 1;
    auto schluessel = [&](int i) {
        const innenknoten& k = b.bei(i);
        return static_cast<std::uint64_t>(merkmal_innen(b, i) + groesster_schritt) |
               static_cast<std::uint64_t>(k.fenster) << 8 | static_cast<std::uint64_t>(k.schlussfenster) << 24;
    };
    // kette[o]: the last node chained to o, -1 for none; a chained node's entry of `erster`
    // holds the node chained before it until the chains are read.
    const std::unique_ptr<std::atomic<int>[]> kette(new std::atomic<int>[static_cast<std::size_t>(n)]);
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            kette[static_cast<std::size_t>(i)].store(-1, std::memory_order_relaxed);
        }
    });
    std::vector<int> erster(static_cast<std::size_t>(n));
    const stuecke teile = aufteilen(n, faeden);
    std::vector<std::vector<int>> ohne_von(static_cast<std::size_t>(teile.teile)); // nodes without o by piece
    parallel_abarbeiten(faeden, teile.teile, [&](int t, int) {
        for (int i = teile.grenze(t); i < teile.grenze(t + 1); ++i) {
            erster[static_cast<std::size_t>(i)] = i;
            if (b.bei(i).tiefe != unten) {
                continue;
            }
            const int o = b.ohne_ersten(i);
            if (o >= 0) {
                std::atomic<int>& kopf = kette[static_cast<std::size_t>(o)];
                int vorher = kopf.load(std::memory_order_relaxed);
                do {
                    erster[static_cast<std::size_t>(i)] = vorher;
                } while (!kopf.compare_exchange_weak(vorher, i, std::memory_order_relaxed));
            } else {
                ohne_von[static_cast<std::size_t>(t)].push_back(i);
            }
        }
    });
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        int glieder[schrittzahl];
        for (int o = von; o < bis; ++o) {
            int anzahl = 0;
            for (int i = kette[static_cast<std::size_t>(o)].load(std::memory_order_relaxed); i >= 0;
                 i = erster[static_cast<std::size_t>(i)]) {
                glieder[anzahl++] = i;
            }
            for (int g = 0; g < anzahl; ++g) {
                int gleich = glieder[g];
                for (int h = 0; h < anzahl; ++h) {
                    if (glieder[h] < gleich && gleich_unten(b.bei(glieder[h]), b.bei(glieder[g]))) {
                        gleich = glieder[h];
                    }
                }
                erster[static_cast<std::size_t>(glieder[g])] = gleich;
            }
        }
    });
    std::unordered_map<std::uint64_t, int> erste_ohne;
    for (const std::vector<int>& stueck : ohne_von) {
        for (const int i : stueck) {
            erster[static_cast<std::size_t>(i)] = erste_ohne.emplace(schluessel(i), i).first->second;
        }
    }
    return erster;
}

// For each compared node that full windows continue with the other end mark, the number of its
// node with that mark, from `erste` on in the order of the nodes; the others -1. Returns how many.
int varianten_numerieren(const einstellungen& e, const kompaktbaum& b, const std::vector<int>& knoten_von, vergleich& v,
                         int erste, int faeden)
{
    const int d = static_cast<int>(knoten_von.size());
    seitenmarken braucht(static_cast<std::size_t>(d));
    bereich_aufteilen(faeden, d, [&](int von, int bis) {
        for (int x = von; x < bis; ++x) {
            const int i = knoten_von[static_cast<std::size_t>(x)];
            if (b.bei(i).tiefe == e.kanon_tiefe - 1) {
                fenster_von(e, b, i, [&](int c, int merkmal) {
                    if (c >= 0 && merkmal != merkmal_innen(b, c)) {
                        braucht[static_cast<std::size_t>(v.nummer[static_cast<std::size_t>(c)])].store(
                            1, std::memory_order_relaxed);
                    }
                });
            }
        }
    });
    v.variante.assign(static_cast<std::size_t>(d), -1);
    int naechste = erste;
    for (std::size_t y = 0; y < braucht.size(); ++y) {
        if (braucht[y].load(std::memory_order_relaxed) != 0) {
            v.variante[y] = naechste++;
        }
    }
    return naechste - erste;
}

// The compared nodes and their successors, on up to `faeden` threads; std::bad_alloc when
// merging them would not fit the memory.
vergleich vergleich_bilden(const einstellungen& e, const kompaktbaum& b, int faeden)
{
    const int n = b.anzahl();
    vergleich v;
    v.nummer = erste_gleiche(e, b, faeden);
    const stuecke teile = aufteilen(n, faeden);
    std::vector<int> basis(static_cast<std::size_t>(teile.teile) + 1, 0);
    auto eigen = [&](int i) { return v.nummer[static_cast<std::size_t>(i)] == i; };
    parallel_abarbeiten(faeden, teile.teile, [&](int t, int) {
        int anzahl = 0;
        for (int i = teile.grenze(t); i < teile.grenze(t + 1); ++i) {
            anzahl += eigen(i) ? 1 : 0;
        }
        basis[static_cast<std::size_t>(t) + 1] = anzahl;
    });
    for (std::size_t t = 0; t + 1 < basis.size(); ++t) {
        basis[t + 1] += basis[t];
    }
    v.tote = basis.back();
    // Merging will take at least 64 bytes per compared node beside the tree and the numbers (see
    // below), more than the compared graph on its way: a graph that cannot be merged is refused
    // before it takes its room.
    speicher_pruefen(b.bytes() + bytes_von(v.nummer) + 64LL * v.tote);
    std::vector<int> knoten_von(static_cast<std::size_t>(v.tote)); // compared node -> inner node
    parallel_abarbeiten(faeden, teile.teile, [&](int t, int) {
        int naechster = basis[static_cast<std::size_t>(t)];
        for (int i = teile.grenze(t); i < teile.grenze(t + 1); ++i) {
            if (eigen(i)) {
                v.nummer[static_cast<std::size_t>(i)] = -1 - naechster;
                knoten_von[static_cast<std::size_t>(naechster++)] = i;
            }
        }
    });
    // Own numbers were written as -1 - number, so that a first node is told from a later one.
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            int& nummer = v.nummer[static_cast<std::size_t>(i)];
            if (nummer >= 0) {
                nummer = -1 - v.nummer[static_cast<std::size_t>(nummer)];
            }
        }
    });
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            int& nummer = v.nummer[static_cast<std::size_t>(i)];
            nummer = nummer < 0 ? -1 - nummer : nummer;
        }
    });
    vergleichsgraph& g = v.g;
    const int d = v.tote;
    const int toten = totenzahl(e);
    const int varianten = e.schluss_geprueft() ? varianten_numerieren(e, b, knoten_von, v, d + toten, faeden) : 0;
    const auto alle = static_cast<std::size_t>(d + toten + varianten);
    g.schritt.resize(alle);
    g.anfang.assign(alle + 1, 0);
    bereich_aufteilen(faeden, d, [&](int von, int bis) {
        for (int x = von; x < bis; ++x) {
            const int i = knoten_von[static_cast<std::size_t>(x)];
            g.schritt[static_cast<std::size_t>(x)] = merkmal_innen(b, i);
            g.anfang[static_cast<std::size_t>(x) + 1] = nachfolgerzahl(e, b, i);
        }
    });
    for (int platz = 0; platz < toten; ++platz) {
        g.schritt[static_cast<std::size_t>(d + platz)] = totenmerkmal(platz);
    }
    for (std::size_t y = 0; y < v.variante.size(); ++y) {
        if (v.variante[y] >= 0) {
            const merkmale m = zerlegen(g.schritt[y]);
            const auto w = static_cast<std::size_t>(v.variante[y]);
            g.schritt[w] = merkmal_von(m.schritt, m.tonklasse, 1 - m.schluss);
            g.anfang[w + 1] = g.anfang[y + 1];
        }
    }
    long long eintraege = 0;
    for (std::size_t x = 0; x + 1 < g.anfang.size(); ++x) {
        eintraege += g.anfang[x + 1];
        if (eintraege > INT_MAX) {
            throw std::bad_alloc(); // successor entries are numbered with an int
        }
        g.anfang[x + 1] = static_cast<int>(eintraege);
    }
    // Merging holds beside the tree and the compared graph the classes of two levels, the hashes,
    // the nodes gathered by shares and the tables: at most 56 bytes per compared node.
    speicher_pruefen(b.bytes() + bytes_von(v.nummer, g.schritt, g.anfang) +
                     eintraege * static_cast<long long>(sizeof(int)) + 56LL * g.anzahl());
    g.ziel.resize(static_cast<std::size_t>(g.anfang.back()));
    bereich_aufteilen(faeden, d, [&](int von, int bis) {
        for (int x = von; x < bis; ++x) {
            const int i = knoten_von[static_cast<std::size_t>(x)];
            int* ziel = g.ziel.data() + g.anfang[static_cast<std::size_t>(x)];
            if (b.bei(i).tiefe == e.kanon_tiefe - 1) {
                fenster_von(e, b, i, [&](int c, int merkmal) { *ziel++ = v.fenster(b, c, merkmal); });
            } else {
                // Children lie in ascending steps, their list in descending ones.
                int anzahl = 0;
                b.kinder(i, [&](int) { ++anzahl; });
                b.kinder(i, [&](int c) { ziel[--anzahl] = v.nummer[static_cast<std::size_t>(c)]; });
            }
        }
    });
    bereich_aufteilen(faeden, static_cast<int>(v.variante.size()), [&](int von, int bis) {
        for (int y = von; y < bis; ++y) {
            const int w = v.variante[static_cast<std::size_t>(y)];
            if (w >= 0) {
                std::copy(g.ziel.begin() + g.anfang[static_cast<std::size_t>(y)],
                          g.ziel.begin() + g.anfang[static_cast<std::size_t>(y) + 1],
                          g.ziel.begin() + g.anfang[static_cast<std::size_t>(w)]);
            }
        }
    });
    return v;
}

// A tree node's rank in pool order: inner node i has rank i * fensterplaetze, and its full
// windows, which follow it in the pool, the ranks after it.
constexpr long long fensterplaetze = schrittzahl + 1;

// Calls f(rang, nr) for the inner nodes von to bis-1 in pool order with the number nr of the
// compared node each stands for, each followed by its full windows as they lie in the pool (in
// ascending steps, the reverse of its list) with the compared node each of them stands for.
template <typename F>
void mit_fenstern(const einstellungen& e, const kompaktbaum& b, const vergleich& v, int von, int bis, F f)
{
    for (int i = von; i < bis; ++i) {
        const long long rang = i * fensterplaetze;
        const int nr = v.nummer[static_cast<std::size_t>(i)];
        f(rang, nr);
        if (b.bei(i).tiefe == e.kanon_tiefe - 1) {
            const int erster = v.g.anfang[static_cast<std::size_t>(nr)];
            const int ende = v.g.anfang[static_cast<std::size_t>(nr) + 1];
            for (int p = ende - 1; p >= erster; --p) {
                f(rang + ende - p, v.g.ziel[static_cast<std::size_t>(p)]);
            }
        }
    }
}

// Per class (by the number klasse gives it): the rank of its first node, and the compared node
// whose successors that node has; LLONG_MAX and -1 for a number that names no class. The
// smallest rank of each class as any thread finds it, then the one node of it names its source.
struct vertretung {
    std::unique_ptr<std::atomic<long long>[]> rang;
    std::vector<int> quelle;

    long long rang_von(std::size_t klasse) const { return rang[klasse].load(std::memory_order_relaxed); }
};

vertretung vertreter_finden(const einstellungen& e, const kompaktbaum& b, const vergleich& v,
                            const std::vector<int>& klasse, int faeden)
{
    const std::size_t klassen = klasse.size();
    vertretung r{std::unique_ptr<std::atomic<long long>[]>(new std::atomic<long long>[klassen]),
                 std::vector<int>(klassen, -1)};
    bereich_aufteilen(faeden, static_cast<int>(klassen), [&](int von, int bis) {
        for (int k = von; k < bis; ++k) {
            r.rang[static_cast<std::size_t>(k)].store(LLONG_MAX, std::memory_order_relaxed);
        }
    });
    auto klasse_von = [&](int nr) { return static_cast<std::size_t>(klasse[static_cast<std::size_t>(nr)]); };
    bereich_aufteilen(faeden, b.anzahl(), [&](int von, int bis) {
        mit_fenstern(e, b, v, von, bis, [&](long long rang, int nr) {
            std::atomic<long long>& bisher = r.rang[klasse_von(nr)];
            long long wert = bisher.load(std::memory_order_relaxed);
            while (rang < wert && !bisher.compare_exchange_weak(wert, rang, std::memory_order_relaxed)) {
            }
        });
    });
    bereich_aufteilen(faeden, b.anzahl(), [&](int von, int bis) {
        mit_fenstern(e, b, v, von, bis, [&](long long rang, int nr) {
            if (r.rang_von(klasse_von(nr)) == rang) {
                r.quelle[klasse_von(nr)] = nr;
            }
        });
    });
    return r;
}

// What the graph's records take in the pools with the predecessor lists its listing gathers.
long long graphbedarf(long long knotenzahl, long long eintraege)
{
    const auto wort = static_cast<long long>(sizeof(int));
    return knotenzahl * (static_cast<long long>(sizeof(knoten)) + 2 * wort) +
           eintraege * (static_cast<long long>(sizeof(listenelement)) + wort);
}

// The representatives as they are handed out: the pool index of the first, for each one the
// compared node whose successors it takes, for each class the pool index of its representative,
// and the representatives of the root's children in ascending steps.
struct vertreter_im_pool {
    int erster = 0;
    std::vector<int> quelle_von;
    std::vector<int> satz_von;
    std::vector<int> oben;
};

// Hands out the representatives in pool order on up to `faeden` threads, their successor lists
// still empty.
vertreter_im_pool vertreter_anlegen(const einstellungen& e, bauplatz& platz, const kompaktbaum& b, const vergleich& v,
                                    const std::vector<int>& klasse, const vertretung& r, int faeden)
{
    const vergleichsgraph& g = v.g;
    auto klasse_von = [&](int nr) { return static_cast<std::size_t>(klasse[static_cast<std::size_t>(nr)]); };
    auto vertritt = [&](long long rang, int nr) { return r.rang_von(klasse_von(nr)) == rang; };
    // The representatives counted piece by piece, then numbered in pool order.
    const stuecke teile = aufteilen(b.anzahl(), faeden);
    std::vector<int> basis(static_cast<std::size_t>(teile.teile) + 1, 0);
    parallel_abarbeiten(faeden, teile.teile, [&](int t, int) {
        int anzahl = 0;
        mit_fenstern(e, b, v, teile.grenze(t), teile.grenze(t + 1),
                     [&](long long rang, int nr) { anzahl += vertritt(rang, nr) ? 1 : 0; });
        basis[static_cast<std::size_t>(t) + 1] = anzahl;
    });
    for (std::size_t t = 0; t + 1 < basis.size(); ++t) {
        basis[t + 1] += basis[t];
    }
    vertreter_im_pool p;
    p.erster = platz.knoten_vergeben();
    const int anzahl = basis.back();
    if (anzahl > platz.knoten_kapazitaet() - p.erster) {
        throw std::bad_alloc(); // more graph nodes than a pool holds
    }
    platz.knoten_ungefuellt_vergeben(anzahl);
    p.satz_von.assign(klasse.size(), -1);
    p.quelle_von.resize(static_cast<std::size_t>(anzahl));
    parallel_abarbeiten(faeden, teile.teile, [&](int t, int) {
        int naechster = basis[static_cast<std::size_t>(t)];
        mit_fenstern(e, b, v, teile.grenze(t), teile.grenze(t + 1), [&](long long rang, int nr) {
            if (vertritt(rang, nr)) {
                knoten& k = platz.knoten_bei(p.erster + naechster);
                k = knoten{};
                const merkmale m = zerlegen(g.schritt[static_cast<std::size_t>(nr)]);
                k.intervall = static_cast<std::int8_t>(m.schritt);
                k.tonklasse = static_cast<std::int8_t>(m.tonklasse);
                k.schluss = static_cast<std::int8_t>(m.schluss);
                k.vertreter = &k;
                p.satz_von[klasse_von(nr)] = p.erster + naechster;
                p.quelle_von[static_cast<std::size_t>(naechster++)] = r.quelle[klasse_von(nr)];
            }
        });
    });
    b.kinder(wurzel, [&](int c) { p.oben.push_back(p.satz_von[klasse_von(v.nummer[static_cast<std::size_t>(c)])]); });
    return p;
}

// Gives each representative its successor list, its entries on the next places in order, on up to
// `faeden` threads, then the root's list. Returns the list elements handed out.
int listen_anlegen(bauplatz& platz, const vergleichsgraph& g, const std::vector<int>& klasse,
                   const vertreter_im_pool& p, int faeden)
{
    const int anzahl = static_cast<int>(p.quelle_von.size());
    auto eintraege = [&](int x) {
        const std::size_t q = static_cast<std::size_t>(p.quelle_von[static_cast<std::size_t>(x)]);
        return std::make_pair(g.anfang[q], g.anfang[q + 1]);
    };
    std::vector<int> platz_von(static_cast<std::size_t>(anzahl) + 1, 0);
    long long gesamt = 0;
    for (int x = 0; x < anzahl; ++x) {
        const auto [von, bis] = eintraege(x);
        gesamt += bis - von;
        platz_von[static_cast<std::size_t>(x) + 1] = static_cast<int>(std::min<long long>(gesamt, INT_MAX));
    }
    speicher_pruefen(graphbedarf(anzahl, gesamt) +
                     bytes_von(g.schritt, g.anfang, g.ziel, klasse, p.quelle_von, p.satz_von, platz_von));
    if (gesamt + static_cast<long long>(p.oben.size()) >
        platz.listen_kapazitaet() - static_cast<long long>(platz.listenelemente_vergeben())) {
        throw std::bad_alloc(); // more successor entries than the list pool holds
    }
    const int erstes_element = platz.listenelemente_vergeben();
    platz.elemente_ungefuellt_vergeben(platz_von.back());
    bereich_aufteilen(faeden, anzahl, [&](int von, int bis) {
        for (int x = von; x < bis; ++x) {
            const auto [anfang, ende] = eintraege(x);
            listenelement* naechstes = nullptr;
            for (int q = ende - 1; q >= anfang; --q) {
                listenelement& el =
                    platz.element_bei(erstes_element + platz_von[static_cast<std::size_t>(x)] + q - anfang);
                el.kn = &platz.knoten_bei(p.satz_von[static_cast<std::size_t>(
                    klasse[static_cast<std::size_t>(g.ziel[static_cast<std::size_t>(q)])])]);
                el.naechstes = naechstes;
                naechstes = &el;
            }
            platz.knoten_bei(p.erster + x).wohin = naechstes;
        }
    });
    for (const int oben : p.oben) {
        listenelement* el = platz.neues_listenelement();
        el->kn = &platz.knoten_bei(oben);
        el->naechstes = platz.wurzel().wohin;
        platz.wurzel().wohin = el;
    }
    return platz_von.back() + static_cast<int>(p.oben.size());
}

// The parts of the search, three notes deep or deeper: each part is filled into a pool of its own
// on one thread, so while a part has more than `groesster_teil` nodes the parts are cut a note
// deeper, within the inner levels, as long as they stay few enough to be held.
std::vector<teilsuche> teile_waehlen(const einstellungen& e, bauplatz& platz, long long groesster_teil)
{
    const long long grenze = platz.knoten_grenze();
    std::vector<teilsuche> teile = fenstersuche().teile_zaehlen(e, platz, teiltiefe, grenze);
    for (int tiefe = teiltiefe + 1; tiefe <= e.kanon_tiefe - 2; ++tiefe) {
        long long groesster = 0;
        long long gesamt = 0;
        for (const teilsuche& t : teile) {
            groesster = std::max(groesster, t.knotenzahl);
            gesamt += t.knotenzahl;
        }
        if (groesster <= groesster_teil || gesamt > grenze ||
            teile.size() * (2 * groesster_schritt + 1) > hoechstens_teile) {
            break;
        }
        teile = fenstersuche().teile_zaehlen(e, platz, tiefe, grenze);
    }
    return teile;
}

} // namespace

bool verdichtet_faltbar(const einstellungen& e)
{
    return e.kanon_tiefe > teiltiefe + 1;
}

void verdichtet_falten(const einstellungen& e, bauplatz& platz, int faeden, fortschritt& suche, std::ostream* terminal,
                       const teilung& t)
{
    // A small tree, found so by a small search or else by the count of its parts, is searched
    // whole; a larger one in parts.
    const long long probe = std::min<long long>({platz.knoten_grenze(), t.ganz_bis, t.probe_bis});
    std::vector<innenknoten> innere;
    long long gesamt = 0;
    if (probe < 1 || !ganz_fuellen(e, platz, static_cast<int>(probe), suche, innere, gesamt)) {
        if (probe == platz.knoten_grenze()) {
            platz.knotenpool_voll_melden(); // the tree does not fit the pool
            return;
        }
        platz.statistik() = suchstatistik{};
        std::vector<teilsuche> teile = teile_waehlen(e, platz, t.groesster_teil);
        gesamt = plaetze_verteilen(teile);
        if (gesamt > platz.knoten_grenze() || groesste_teilsuche(teile) > groesste_gehaltene_knoten) {
            platz.knotenpool_voll_melden();
            return;
        }
        if (gesamt >= 1 && gesamt <= t.ganz_bis) {
            ganz_fuellen(e, platz, static_cast<int>(gesamt), suche, innere, gesamt); // fits, as counted
        } else {
            std::vector<std::vector<innenknoten>> innen =
                teile_fuellen(e, platz, teile, faeden_fuer(faeden, gesamt), suche);
            innere = zusammensetzen(e, teile, innen, faeden_fuer(faeden, gesamt));
        }
    }
    // Threads only as many as the compact tree is worth, so that a small graph starts none.
    const int f = faeden_fuer(faeden, static_cast<long long>(innere.size()));
    std::vector<int> klasse;
    vergleichsgraph g;
    vertreter_im_pool vertreter;
    {
        const kompaktbaum baum(std::move(innere), f);
        vergleich v = vergleich_bilden(e, baum, f);
        {
            fortschritt stufen(terminal, "Verschmelzen", "Stufen", verschmelzungsstufen(e));
            klasse = klassen_finden(e, v.g, stufen, f);
        }
        vertreter = vertreter_anlegen(e, platz, baum, v, klasse, vertreter_finden(e, baum, v, klasse, f), f);
        g = std::move(v.g);
    } // the compact tree goes before the successor lists take their room
    const int elemente = listen_anlegen(platz, g, klasse, vertreter, f);
    platz.ungehaltene_nachtragen(gesamt - platz.knoten_vergeben(), gesamt - elemente);
    if (e.schluss_geprueft()) {
        platz.art_setzen(schlussart(e));
    }
}

} // namespace kanongraph
