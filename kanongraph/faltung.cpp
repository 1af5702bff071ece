// Graph folding. Chains are shared, never copied: a full window takes over the very
// child chain of the node that stands for its continuation, so linking allocates nothing.
// Merging refines classes level by level from signatures (step and the classes of the
// successors one level deeper) instead of comparing nodes pairwise; dead-end removal follows
// the predecessors of each removed node instead of sweeping the whole pool pass after pass.
#include "faltung.h"

#include "bauplatz.h"
#include "einstellungen.h"
#include "faeden.h"
#include "fortschritt.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace kanongraph {

static bool ist_vertreter(const knoten& k)
{
    return k.vertreter == &k;
}

// ---------------------------------------------------------------- window linking

namespace {

// Finds the first child of one node with a given step, for steps asked in descending order:
// each search starts behind the child found last, which is exact as long as every child before
// that point carries a larger step than the one asked for; otherwise it starts from the head.
// Child lists of the opening tree come in descending order, so the questions for all children
// of one node walk the list about once.
class kindersuche
{
public:
    explicit kindersuche(const knoten* eltern) : m_eltern(eltern), m_weiter(eltern == nullptr ? nullptr : eltern->wohin)
    {
    }

    // The first child with the step and the pitch class, or null; null too when there is no parent.
    knoten* finden(int schritt, int tonklasse)
    {
        if (m_eltern == nullptr) {
            return nullptr;
        }
        const bool von_vorn = schritt >= m_kleinster;
        int kleinster = von_vorn ? kein_schritt : m_kleinster;
        for (const listenelement* el = von_vorn ? m_eltern->wohin : m_weiter; el != nullptr; el = el->naechstes) {
            knoten* kind = el->kn;
            kleinster = kind->intervall < kleinster ? kind->intervall : kleinster;
            if (kind->intervall == schritt && kind->tonklasse == tonklasse) {
                m_weiter = el->naechstes;
                m_kleinster = kleinster;
                return kind;
            }
        }
        return nullptr; // the point to go on from stays where it was
    }

private:
    static constexpr int kein_schritt = 2147483647;
    const knoten* m_eltern;
    const listenelement* m_weiter;  // the child behind the one found last
    int m_kleinster = kein_schritt; // smallest step of the children before m_weiter
};

} // namespace

// Links the full windows below k at depth d of the tree below `wurzel`. `ohne_ersten` is the
// node that stands for the steps leading to k without the first one (wurzel for a node at depth
// 1), or null when no stored window begins with them. Going one level down it moves to its own
// child with the child's step, so at a full window it is the continuation that a lookup from the
// root finds.
// A one-step window (every rhythmic distance 0) thereby continues with wurzel's list, every
// admissible step: each slot is then judged on its own. On a tonal tree the continuation also
// has the node's pitch class, which is that of the first note of the window without the first step.
// One node whose subtree is linked as a job of its own, with what verknuepfen is handed for it.
struct verknuepfung {
    knoten* k;
    int d;
    const knoten* ohne_ersten;
};

// When `aufteilen` is given, the nodes at depth `bei` are not linked but kept there as jobs.
static void verknuepfen(const einstellungen& e, const knoten& wurzel, knoten* k, int d, const knoten* ohne_ersten,
                        std::vector<verknuepfung>* aufteilen = nullptr, int bei = 0)
{
    if (aufteilen != nullptr && d == bei) {
        aufteilen->push_back({k, d, ohne_ersten});
        return;
    }
    kindersuche weiter(d == 0 ? nullptr : ohne_ersten);
    for (listenelement* el = k->wohin; el != nullptr; el = el->naechstes) {
        knoten* t = el->kn;
        const knoten* fortsetzung = d == 0 ? &wurzel : weiter.finden(t->intervall, t->tonklasse);
        if (fortsetzung == nullptr) {
            continue; // every full window below t stays a dead end
        }
        if (d < e.kanon_tiefe - 1) {
            verknuepfen(e, wurzel, t, d + 1, fortsetzung, aufteilen, bei);
        } else {
            t->wohin = fortsetzung->wohin;
        }
    }
}

// Linking writes only the lists of nodes at full window depth and reads only those of shallower
// nodes, so the subtrees of the nodes a few levels down are linked side by side.
void fenster_verknuepfen(const einstellungen& e, bauplatz& platz, int faeden)
{
    const int bei = e.kanon_tiefe > 4 ? 3 : e.kanon_tiefe - 1;
    if (faeden <= 1 || bei < 1) {
        verknuepfen(e, platz.wurzel(), &platz.wurzel(), 0, nullptr);
        return;
    }
    std::vector<verknuepfung> jobs;
    verknuepfen(e, platz.wurzel(), &platz.wurzel(), 0, nullptr, &jobs, bei);
    parallel_abarbeiten(faeden, static_cast<int>(jobs.size()), [&](int job, int) {
        const verknuepfung& v = jobs[static_cast<std::size_t>(job)];
        verknuepfen(e, platz.wurzel(), v.k, v.d, v.ohne_ersten);
    });
}

// ---------------------------------------------------------------- merging and rewriting

namespace {

std::uint64_t mischen(std::uint64_t h)
{
    h ^= h >> 31;
    h *= 0x7fb5d329728ea185ull;
    h ^= h >> 27;
    h *= 0x81dadef4bc2dd44dull;
    return h ^ (h >> 33);
}

std::uint64_t als_wort(int zahl)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(zahl));
}

int merkmal(const knoten& k)
{
    return merkmal_von(k.intervall, k.tonklasse, k.schluss);
}

// The pool in the compact form that merging walks level after level. A node that carries the
// same step as an earlier node and the very same successor chain is equal to it at every level;
// it is left out and stands for that earlier node's class. The other nodes, the distinct ones,
// are numbered in pool order and keep their step and their successors' numbers side by side.
struct verdichtet : vergleichsgraph {
    std::vector<int> nummer_von; // pool index -> number of its distinct node
    std::vector<int> pool_index; // number -> pool index

    verdichtet(const bauplatz& platz, int faeden) : nummer_von(static_cast<std::size_t>(platz.knoten_vergeben()))
    {
        if (faeden <= 1) {
            einzeln_verdichten(platz);
        } else {
            parallel_verdichten(platz, faeden);
        }
    }

private:
    void einzeln_verdichten(const bauplatz& platz)
    {
        const int n = platz.knoten_vergeben();
        // chain head -> pool index
        std::vector<int> erster_mit_kette(static_cast<std::size_t>(platz.listenelemente_vergeben()), -1);
        for (int i = 0; i < n; ++i) {
            const knoten& k = platz.knoten_bei(i);
            if (k.wohin != nullptr) {
                int& erster = erster_mit_kette[static_cast<std::size_t>(platz.index_von(k.wohin))];
                if (erster < 0) {
                    erster = i;
                } else if (merkmal(platz.knoten_bei(erster)) == merkmal(k)) {
                    nummer_von[static_cast<std::size_t>(i)] = nummer_von[static_cast<std::size_t>(erster)];
                    continue;
                }
            }
            nummer_von[static_cast<std::size_t>(i)] = static_cast<int>(pool_index.size());
            pool_index.push_back(i);
        }
        std::vector<int>().swap(erster_mit_kette);
        schritt.reserve(pool_index.size());
        anfang.reserve(pool_index.size() + 1);
        for (const int i : pool_index) {
            schritt.push_back(merkmal(platz.knoten_bei(i)));
            anfang.push_back(static_cast<int>(ziel.size()));
            for (const listenelement* el = platz.knoten_bei(i).wohin; el != nullptr; el = el->naechstes) {
                ziel.push_back(el->kn == nullptr ? -1 : nummer_von[static_cast<std::size_t>(platz.index_von(el->kn))]);
            }
        }
        anfang.push_back(static_cast<int>(ziel.size()));
    }

    // The same on several threads: the first node of each chain as the smallest pool index that
    // any thread finds for it, the distinct nodes numbered piece by piece after counting them, and
    // the successors placed after counting each list.
    void parallel_verdichten(const bauplatz& platz, int faeden)
    {
        const int n = platz.knoten_vergeben();
        const int m = platz.listenelemente_vergeben();
        const std::unique_ptr<std::atomic<int>[]> speicher(new std::atomic<int>[static_cast<std::size_t>(m)]);
        std::atomic<int>* const erster_mit_kette = speicher.get(); // chain head -> pool index
        bereich_aufteilen(faeden, m, [&](int von, int bis) {
            for (int c = von; c < bis; ++c) {
                erster_mit_kette[c].store(n, std::memory_order_relaxed);
            }
        });
        bereich_aufteilen(faeden, n, [&](int von, int bis) {
            for (int i = von; i < bis; ++i) {
                const knoten& k = platz.knoten_bei(i);
                if (k.wohin != nullptr) {
                    std::atomic<int>& erster = erster_mit_kette[platz.index_von(k.wohin)];
                    int bisher = erster.load(std::memory_order_relaxed);
                    while (i < bisher && !erster.compare_exchange_weak(bisher, i, std::memory_order_relaxed)) {
                    }
                }
            }
        });
        // nummer_von first holds -1 for a distinct node and -2-e for one that stands for node e.
        const int stuecke = std::min(n / 4096 + 1, 8 * faeden);
        auto grenze = [&](int stueck) { return static_cast<int>(static_cast<long long>(n) * stueck / stuecke); };
        std::vector<int> basis(static_cast<std::size_t>(stuecke) + 1, 0);
        parallel_abarbeiten(faeden, stuecke, [&](int stueck, int) {
            int eigene = 0;
            for (int i = grenze(stueck); i < grenze(stueck + 1); ++i) {
                const knoten& k = platz.knoten_bei(i);
                int& nummer = nummer_von[static_cast<std::size_t>(i)];
                nummer = -1;
                if (k.wohin != nullptr) {
                    const int erster = erster_mit_kette[platz.index_von(k.wohin)].load(std::memory_order_relaxed);
                    if (erster != i && merkmal(platz.knoten_bei(erster)) == merkmal(k)) {
                        nummer = -2 - erster;
                    }
                }
                eigene += nummer == -1 ? 1 : 0;
            }
            basis[static_cast<std::size_t>(stueck) + 1] = eigene;
        });
        for (int stueck = 0; stueck < stuecke; ++stueck) {
            basis[static_cast<std::size_t>(stueck) + 1] += basis[static_cast<std::size_t>(stueck)];
        }
        pool_index.resize(static_cast<std::size_t>(basis.back()));
        parallel_abarbeiten(faeden, stuecke, [&](int stueck, int) {
            int naechste = basis[static_cast<std::size_t>(stueck)];
            for (int i = grenze(stueck); i < grenze(stueck + 1); ++i) {
                if (nummer_von[static_cast<std::size_t>(i)] == -1) {
                    nummer_von[static_cast<std::size_t>(i)] = naechste;
                    pool_index[static_cast<std::size_t>(naechste++)] = i;
                }
            }
        });
        bereich_aufteilen(faeden, n, [&](int von, int bis) {
            for (int i = von; i < bis; ++i) {
                int& nummer = nummer_von[static_cast<std::size_t>(i)];
                if (nummer <= -2) { // only those: the numbers of distinct nodes are read meanwhile
                    nummer = nummer_von[static_cast<std::size_t>(-2 - nummer)];
                }
            }
        });
        nachfolger_sammeln(platz, faeden);
    }

    // schritt, anfang and ziel of the distinct nodes, on several threads.
    void nachfolger_sammeln(const bauplatz& platz, int faeden)
    {
        const int d = static_cast<int>(pool_index.size());
        schritt.resize(static_cast<std::size_t>(d));
        anfang.assign(static_cast<std::size_t>(d) + 1, 0);
        bereich_aufteilen(faeden, d, [&](int von, int bis) {
            for (int x = von; x < bis; ++x) {
                const knoten& k = platz.knoten_bei(pool_index[static_cast<std::size_t>(x)]);
                schritt[static_cast<std::size_t>(x)] = merkmal(k);
                int laenge = 0;
                for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
                    ++laenge;
                }
                anfang[static_cast<std::size_t>(x) + 1] = laenge;
            }
        });
        for (std::size_t x = 0; x < static_cast<std::size_t>(d); ++x) {
            anfang[x + 1] += anfang[x];
        }
        ziel.resize(static_cast<std::size_t>(anfang.back()));
        bereich_aufteilen(faeden, d, [&](int von, int bis) {
            for (int x = von; x < bis; ++x) {
                int p = anfang[static_cast<std::size_t>(x)];
                const knoten& k = platz.knoten_bei(pool_index[static_cast<std::size_t>(x)]);
                for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
                    ziel[static_cast<std::size_t>(p++)] =
                        el->kn == nullptr ? -1 : nummer_von[static_cast<std::size_t>(platz.index_von(el->kn))];
                }
            }
        });
    }
};

} // namespace

// Signature of node x at one level: its step and, unless `unten` is null, the classes one
// level deeper of its successors in list order. Equal signatures give equal hashes.
std::uint32_t vergleichsgraph::signatur_hash(int x, const int* unten) const
{
    std::uint64_t h = mischen(als_wort(schritt[static_cast<std::size_t>(x)]));
    if (unten != nullptr) {
        for (int p = anfang[static_cast<std::size_t>(x)]; p < anfang[static_cast<std::size_t>(x) + 1]; ++p) {
            h = mischen(h + als_wort(klasse_von(ziel[static_cast<std::size_t>(p)], unten)));
        }
    }
    return static_cast<std::uint32_t>(h >> 32);
}

bool vergleichsgraph::gleiche_signatur(int x, int y, const int* unten) const
{
    const std::size_t a = static_cast<std::size_t>(x);
    const std::size_t b = static_cast<std::size_t>(y);
    if (schritt[a] != schritt[b]) {
        return false;
    }
    if (unten == nullptr) {
        return true;
    }
    const int laenge = anfang[a + 1] - anfang[a];
    if (laenge != anfang[b + 1] - anfang[b]) {
        return false;
    }
    const int* za = ziel.data() + anfang[a];
    const int* zb = ziel.data() + anfang[b];
    for (int p = 0; p < laenge; ++p) {
        if (klasse_von(za[p], unten) != klasse_von(zb[p], unten)) {
            return false;
        }
    }
    return true;
}

namespace {

// Open-addressing table of the classes of one level. A slot holds the upper half of a class's
// signature hash and, below it, the number of the class's first node plus 1; 0 is empty.
class klassentafel
{
public:
    // Room for about `erwartet` classes before the table grows.
    explicit klassentafel(const vergleichsgraph& v, int erwartet = 0)
        : m_knoten(v), m_plaetze(std::max<std::size_t>(1024, std::size_t{1} << hoechstes_bit(2 * erwartet)), 0)
    {
    }

    // Gives every distinct node x the number of the first node with its signature in
    // klasse[x]; returns the number of classes. Shows `stufen_fertig` on `meldung` node by node.
    int klassen_bilden(const int* unten, std::vector<int>& klasse, fortschritt& meldung, long stufen_fertig)
    {
        std::fill(m_plaetze.begin(), m_plaetze.end(), 0);
        m_belegt = 0;
        for (int x = 0; x < m_knoten.anzahl(); ++x) {
            klasse[static_cast<std::size_t>(x)] = finden_oder_eintragen(x, unten);
            meldung.melden(stufen_fertig);
        }
        return m_belegt;
    }

    // The same for the nodes of one share of the signature hashes, `knoten` in ascending order,
    // with their hashes in streu: nodes of one signature share their hash, so the shares' classes
    // are those of the whole.
    template <typename Knoten>
    int klassen_bilden(const int* unten, std::vector<int>& klasse, const std::vector<std::uint32_t>& streu,
                       const Knoten& knoten)
    {
        knoten([&](int x) {
            klasse[static_cast<std::size_t>(x)] = finden_oder_eintragen(x, streu[static_cast<std::size_t>(x)], unten);
        });
        return m_belegt;
    }

private:
    int finden_oder_eintragen(int x, const int* unten)
    {
        return finden_oder_eintragen(x, m_knoten.signatur_hash(x, unten), unten);
    }

    int finden_oder_eintragen(int x, std::uint32_t h, const int* unten)
    {
        const std::size_t maske = m_plaetze.size() - 1;
        for (std::size_t p = h & maske;; p = (p + 1) & maske) {
            const std::uint64_t platz = m_plaetze[p];
            if (platz == 0) {
                m_plaetze[p] = (static_cast<std::uint64_t>(h) << 32) | static_cast<std::uint32_t>(x + 1);
                if (2 * static_cast<std::size_t>(++m_belegt) > m_plaetze.size()) {
                    vergroessern();
                }
                return x;
            }
            const int erster = static_cast<int>(static_cast<std::uint32_t>(platz)) - 1;
            if (static_cast<std::uint32_t>(platz >> 32) == h && m_knoten.gleiche_signatur(x, erster, unten)) {
                return erster;
            }
        }
    }

    void vergroessern()
    {
        std::vector<std::uint64_t> alt(m_plaetze.size() * 2, 0);
        alt.swap(m_plaetze);
        const std::size_t maske = m_plaetze.size() - 1;
        for (const std::uint64_t platz : alt) {
            if (platz != 0) {
                std::size_t p = static_cast<std::uint32_t>(platz >> 32) & maske;
                while (m_plaetze[p] != 0) {
                    p = (p + 1) & maske;
                }
                m_plaetze[p] = platz;
            }
        }
    }

    // The position of the highest bit set in x, plus one; 0 for x <= 0.
    static int hoechstes_bit(int x)
    {
        int bits = 0;
        for (; x > 0; x >>= 1) {
            ++bits;
        }
        return bits;
    }

    const vergleichsgraph& m_knoten;
    std::vector<std::uint64_t> m_plaetze; // size a power of two, at most half full
    int m_belegt = 0;
};

// Room that the levels of klassen_finden on several threads reuse: the signature hash of each
// node, the nodes of each piece of the nodes in each share of the hashes, and for a piece's first
// node of a class the first node of the whole.
struct stufenraum {
    std::vector<std::uint32_t> streu;
    std::vector<std::vector<int>> knoten_von; // [piece * shares + share]
    std::vector<int> erster;
};

// The share of the hashes that hash h falls into.
std::size_t anteil_von(std::uint32_t h, std::size_t anteile)
{
    return static_cast<std::size_t>((static_cast<std::uint64_t>(h) * anteile) >> 32);
}

// The classes of the nodes gathered in raum.knoten_von, one share of the hashes for each thread,
// its nodes in ascending order: klasse[x] for each of them; returns the number of classes.
int anteilweise_eintragen(const vergleichsgraph& v, const int* unten, std::vector<int>& klasse, int faeden,
                          int erwartet, int teile, stufenraum& raum)
{
    const auto anteile = static_cast<std::size_t>(faeden);
    std::vector<int> klassen(anteile, 0);
    parallel_abarbeiten(faeden, faeden, [&](int anteil, int) {
        klassentafel tafel(v, erwartet / faeden);
        klassen[static_cast<std::size_t>(anteil)] = tafel.klassen_bilden(unten, klasse, raum.streu, [&](auto&& tun) {
            for (int t = 0; t < teile; ++t) {
                for (const int x :
                     raum.knoten_von[static_cast<std::size_t>(t) * anteile + static_cast<std::size_t>(anteil)]) {
                    tun(x);
                }
            }
        });
    });
    int summe = 0;
    for (const int k : klassen) {
        summe += k;
    }
    return summe;
}

// The classes of one level as klassentafel::klassen_bilden gives them, on up to `faeden` threads:
// the signature hashes side by side, each node gathered into its piece's list of its share, then
// one share of the hashes for each thread, its nodes in ascending order.
int klassen_bilden(const vergleichsgraph& v, const int* unten, std::vector<int>& klasse, int faeden, int erwartet,
                   stufenraum& raum)
{
    const auto anteile = static_cast<std::size_t>(faeden);
    const stuecke teile = aufteilen(v.anzahl(), faeden);
    raum.knoten_von.resize(static_cast<std::size_t>(teile.teile) * anteile);
    parallel_abarbeiten(faeden, teile.teile, [&](int t, int) {
        for (std::size_t a = 0; a < anteile; ++a) {
            raum.knoten_von[static_cast<std::size_t>(t) * anteile + a].clear();
        }
        for (int x = teile.grenze(t); x < teile.grenze(t + 1); ++x) {
            const std::uint32_t h = v.signatur_hash(x, unten);
            raum.streu[static_cast<std::size_t>(x)] = h;
            raum.knoten_von[static_cast<std::size_t>(t) * anteile + anteil_von(h, anteile)].push_back(x);
        }
    });
    return anteilweise_eintragen(v, unten, klasse, faeden, erwartet, teile.teile, raum);
}

// The same for a level whose nodes fall into few classes: each piece's nodes first meet their
// class in a table of the piece's own, and only each piece's first node of a class goes on to the
// shares' tables, which give the first node of the whole.
int klassen_stueckweise_bilden(const vergleichsgraph& v, const int* unten, std::vector<int>& klasse, int faeden,
                               int erwartet, stufenraum& raum)
{
    const auto anteile = static_cast<std::size_t>(faeden);
    const stuecke teile = aufteilen(v.anzahl(), faeden);
    raum.knoten_von.resize(static_cast<std::size_t>(teile.teile) * anteile);
    raum.erster.resize(klasse.size());
    parallel_abarbeiten(faeden, teile.teile, [&](int t, int) {
        const int von = teile.grenze(t);
        const int bis = teile.grenze(t + 1);
        klassentafel tafel(v, std::min(erwartet, bis - von));
        tafel.klassen_bilden(unten, klasse, raum.streu, [&](auto&& tun) {
            for (int x = von; x < bis; ++x) {
                raum.streu[static_cast<std::size_t>(x)] = v.signatur_hash(x, unten);
                tun(x);
            }
        });
        for (std::size_t a = 0; a < anteile; ++a) {
            raum.knoten_von[static_cast<std::size_t>(t) * anteile + a].clear();
        }
        for (int x = von; x < bis; ++x) {
            if (klasse[static_cast<std::size_t>(x)] == x) {
                raum.knoten_von[static_cast<std::size_t>(t) * anteile +
                                anteil_von(raum.streu[static_cast<std::size_t>(x)], anteile)]
                    .push_back(x);
            }
        }
    });
    const int klassen = anteilweise_eintragen(v, unten, raum.erster, faeden, erwartet, teile.teile, raum);
    bereich_aufteilen(faeden, v.anzahl(), [&](int von, int bis) {
        for (int x = von; x < bis; ++x) {
            int& k = klasse[static_cast<std::size_t>(x)];
            k = raum.erster[static_cast<std::size_t>(k)];
        }
    });
    return klassen;
}

} // namespace

// A node that already has a representative keeps it; of the others, the first of each class in
// pool order represents it, as when each unassigned node claims the later ones. On several
// threads the first of a class is the smallest pool index that any thread finds for it.
// `erster` is room of one entry per class.
static void vertreter_waehlen(bauplatz& platz, const verdichtet& v, const std::vector<int>& klasse,
                              std::vector<int>& erster, int faeden)
{
    auto klasse_von = [&](int i) {
        return klasse[static_cast<std::size_t>(v.nummer_von[static_cast<std::size_t>(i)])];
    };
    if (faeden <= 1) {
        std::fill(erster.begin(), erster.end(), -1);
        for (int i = 0; i < platz.knoten_vergeben(); ++i) {
            if (platz.knoten_bei(i).vertreter == nullptr) {
                int& vertreter = erster[static_cast<std::size_t>(klasse_von(i))];
                if (vertreter < 0) {
                    vertreter = i;
                }
                platz.knoten_bei(i).vertreter = &platz.knoten_bei(vertreter);
            }
        }
        return;
    }
    const int n = platz.knoten_vergeben();
    const std::unique_ptr<std::atomic<int>[]> speicher(new std::atomic<int>[erster.size()]);
    std::atomic<int>* const kleinster = speicher.get();
    bereich_aufteilen(faeden, static_cast<int>(erster.size()), [&](int von, int bis) {
        for (int k = von; k < bis; ++k) {
            kleinster[k].store(n, std::memory_order_relaxed);
        }
    });
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            if (platz.knoten_bei(i).vertreter == nullptr) {
                std::atomic<int>& bisher = kleinster[klasse_von(i)];
                int wert = bisher.load(std::memory_order_relaxed);
                while (i < wert && !bisher.compare_exchange_weak(wert, i, std::memory_order_relaxed)) {
                }
            }
        }
    });
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            if (platz.knoten_bei(i).vertreter == nullptr) {
                platz.knoten_bei(i).vertreter =
                    &platz.knoten_bei(kleinster[klasse_von(i)].load(std::memory_order_relaxed));
            }
        }
    });
}

// Two nodes are equal at comparison level d when they carry the same step and, below level
// kanon_tiefe-2, their successor lists are equally long and pairwise equal at level d+1. So the
// classes of level kanon_tiefe-2 are the steps, and each level above takes the signatures of
// the level below. Every level refines the one below; once a level keeps the number of classes
// it keeps the classes, and so does every level above it. The first node of a class in pool
// order is always a distinct one, since a node left out follows an equal earlier one.
int verschmelzungsstufen(const einstellungen& e)
{
    return e.kanon_tiefe > 2 ? e.kanon_tiefe - 1 : 1;
}

void verschmelzen(const einstellungen& e, bauplatz& platz)
{
    fortschritt still(nullptr, "", "");
    verschmelzen(e, platz, still);
}

std::vector<int> klassen_finden(const einstellungen& e, const vergleichsgraph& v, fortschritt& meldung, int faeden)
{
    std::vector<int> unten(static_cast<std::size_t>(v.anzahl()));
    std::vector<int> oben(static_cast<std::size_t>(v.anzahl()));
    klassentafel tafel(v);
    stufenraum raum;
    raum.streu.resize(faeden > 1 ? static_cast<std::size_t>(v.anzahl()) : 0);
    int klassen = 0; // of the level below, which the next one refines
    auto stufe_bilden = [&](const int* darunter, std::vector<int>& klasse, long fertig) {
        if (faeden <= 1) {
            return tafel.klassen_bilden(darunter, klasse, meldung, fertig);
        }
        meldung.melden(fertig);
        // Few classes below mean many nodes of each class: most find theirs within their piece.
        if (static_cast<long long>(klassen) * 16 <= v.anzahl()) {
            return klassen_stueckweise_bilden(v, darunter, klasse, faeden, klassen, raum);
        }
        return klassen_bilden(v, darunter, klasse, faeden, klassen, raum);
    };
    klassen = stufe_bilden(nullptr, unten, 0);
    for (int stufe = e.kanon_tiefe - 3; stufe >= 0; --stufe) {
        const int feiner = stufe_bilden(unten.data(), oben, e.kanon_tiefe - 2 - stufe);
        unten.swap(oben);
        if (feiner == klassen) {
            break;
        }
        klassen = feiner;
    }
    return unten;
}

void verschmelzen(const einstellungen& e, bauplatz& platz, fortschritt& meldung, int faeden)
{
    const verdichtet v(platz, faeden);
    const std::vector<int> klasse = klassen_finden(e, v, meldung, faeden);
    std::vector<int> erster(klasse.size());
    vertreter_waehlen(platz, v, klasse, erster, faeden);
}

void umschreiben(knoten* k)
{
    for (listenelement* e = k->wohin; e != nullptr; e = e->naechstes) {
        e->kn = e->kn->vertreter;
    }
}

// Linking hands a chain only to nodes of the step and pitch class of its owner, and merging puts
// nodes of one chain and one end mark into one class, so two representatives share a chain only
// on a graph with end marks. Without them each chain is rewritten by one thread alone.
// With `marken` it marks the pages of the representatives as it goes.
static void alle_umschreiben(bauplatz& platz, int faeden, seitenmarken* marken)
{
    bereich_aufteilen(platz.art().schlussmarken ? 1 : faeden, platz.knoten_vergeben(), [&](int von, int bis) {
        const seitenlage lage = platz.knotenlage();
        for (int i = von; i < bis; ++i) {
            knoten& k = platz.knoten_bei(i);
            if (ist_vertreter(k)) {
                umschreiben(&k);
                if (marken != nullptr) {
                    lage.behalten(*marken, &k);
                }
            }
        }
    });
}

void alle_umschreiben(bauplatz& platz, int faeden)
{
    alle_umschreiben(platz, faeden, nullptr);
}

// The successor lists stay: their entries lie scattered over nearly every page of the list pool.
void umschreiben_und_freigeben(bauplatz& platz, int faeden)
{
    seitenmarken marken = platz.knotenmarken();
    alle_umschreiben(platz, faeden, &marken);
    for (const listenelement* e = platz.wurzel().wohin; e != nullptr; e = e->naechstes) {
        if (e->kn != nullptr) {
            platz.knotenlage().behalten(marken, e->kn);
        }
    }
    platz.knoten_freigeben(marken);
}

// ---------------------------------------------------------------- dead ends

static bool ziel_entfernt(const listenelement* e)
{
    return e->kn->vertreter == nullptr;
}

// A representative goes when none of its successors is left; a target without representative
// counts as gone from the start. Each representative keeps the number of its entries whose
// target is still there; when a node goes, its predecessors' numbers go down, and each one that
// reaches 0 goes in turn. That is the fixed point that repeated passes reach, so the removed
// nodes are the same, and filtering each remaining list once keeps its order. As with the
// passes, nothing happens unless some representative has no successors at all.
void sackgassen_loeschen(bauplatz& platz)
{
    // A representative's number holds its number among the representatives meanwhile.
    std::vector<int> vertreter; // representative number -> pool index
    bool einer_leer = false;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        if (ist_vertreter(platz.knoten_bei(i))) {
            platz.knoten_bei(i).nummer = static_cast<int>(vertreter.size());
            vertreter.push_back(i);
            einer_leer = einer_leer || platz.knoten_bei(i).wohin == nullptr;
        }
    }
    if (!einer_leer) {
        return;
    }
    const std::size_t r = vertreter.size();
    std::vector<int> uebrig(r, 0);     // entries whose target is still there
    std::vector<int> anfang(r + 1, 0); // predecessor entries of representative v: [anfang[v], anfang[v+1])
    auto jede_kante = [&](auto&& tun) {
        for (std::size_t u = 0; u < r; ++u) {
            for (const listenelement* el = platz.knoten_bei(vertreter[u]).wohin; el != nullptr; el = el->naechstes) {
                if (el->kn != nullptr && el->kn->vertreter != nullptr) {
                    tun(u, ist_vertreter(*el->kn) ? el->kn->nummer : -1);
                }
            }
        }
    };
    jede_kante([&](std::size_t u, int v) {
        ++uebrig[u];
        if (v >= 0) {
            ++anfang[static_cast<std::size_t>(v) + 1];
        }
    });
    for (std::size_t v = 0; v < r; ++v) {
        anfang[v + 1] += anfang[v];
    }
    std::vector<int> vorgaenger(static_cast<std::size_t>(anfang[r]));
    {
        std::vector<int> frei(anfang.begin(), anfang.end() - 1);
        jede_kante([&](std::size_t u, int v) {
            if (v >= 0) {
                vorgaenger[static_cast<std::size_t>(frei[static_cast<std::size_t>(v)]++)] = static_cast<int>(u);
            }
        });
    }
    std::vector<int> offen;
    for (std::size_t u = 0; u < r; ++u) {
        if (uebrig[u] == 0) {
            offen.push_back(static_cast<int>(u));
        }
    }
    while (!offen.empty()) {
        const std::size_t v = static_cast<std::size_t>(offen.back());
        offen.pop_back();
        platz.knoten_bei(vertreter[v]).vertreter = nullptr;
        for (int p = anfang[v]; p < anfang[v + 1]; ++p) {
            const std::size_t u = static_cast<std::size_t>(vorgaenger[static_cast<std::size_t>(p)]);
            if (--uebrig[u] == 0) {
                offen.push_back(static_cast<int>(u));
            }
        }
    }
    for (const int i : vertreter) {
        if (platz.knoten_bei(i).vertreter == nullptr) {
            platz.knoten_bei(i).wohin = nullptr;
        } else {
            entferne_sackgassen_aus_adjazenzliste(&platz.knoten_bei(i));
        }
    }
}

void entferne_sackgassen_aus_adjazenzliste(knoten* k)
{
    while (k->wohin != nullptr && ziel_entfernt(k->wohin)) {
        k->wohin = k->wohin->naechstes;
    }
    for (listenelement* e = k->wohin; e != nullptr; e = e->naechstes) {
        while (e->naechstes != nullptr && ziel_entfernt(e->naechstes)) {
            e->naechstes = e->naechstes->naechstes;
        }
    }
}

// ---------------------------------------------------------------- counting, predecessors, numbers

namespace {

// The number of representatives in each piece, counted on up to `faeden` threads.
std::vector<int> vertreter_je_stueck(const bauplatz& platz, stuecke teile, int faeden)
{
    std::vector<int> anzahl(static_cast<std::size_t>(teile.teile), 0);
    parallel_abarbeiten(faeden, teile.teile, [&](int s, int) {
        int zaehler = 0;
        for (int i = teile.grenze(s); i < teile.grenze(s + 1); ++i) {
            zaehler += ist_vertreter(platz.knoten_bei(i)) ? 1 : 0;
        }
        anzahl[static_cast<std::size_t>(s)] = zaehler;
    });
    return anzahl;
}

} // namespace

void graphknoten_zaehlen(bauplatz& platz, int faeden)
{
    const std::vector<int> anzahl = vertreter_je_stueck(platz, aufteilen(platz.knoten_vergeben(), faeden), faeden);
    platz.graphknoten_setzen(std::accumulate(anzahl.begin(), anzahl.end(), 0));
}

// The successor entries of the representatives with a target, counted on up to `faeden`
// threads, and whether one has none.
struct eintragszahl {
    long long mit_ziel = 0;
    bool ohne_ziel = false;
};

static eintragszahl eintraege_zaehlen(const bauplatz& platz, int faeden)
{
    const int n = platz.knoten_vergeben();
    std::atomic<long long> mit_ziel{0};
    std::atomic<bool> ohne_ziel{false};
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        long long anzahl = 0;
        for (int i = von; i < bis; ++i) {
            if (!ist_vertreter(platz.knoten_bei(i))) {
                continue;
            }
            for (const listenelement* e = platz.knoten_bei(i).wohin; e != nullptr; e = e->naechstes) {
                anzahl += e->kn != nullptr ? 1 : 0;
                if (e->kn == nullptr) {
                    ohne_ziel = true;
                }
            }
        }
        mit_ziel += anzahl;
    });
    return {mit_ziel.load(), ohne_ziel.load()};
}

// Takes `anzahl` list elements, or all that are left and reports the pool used up: 0 then, else 1.
static int elemente_nehmen(bauplatz& platz, long long anzahl)
{
    const long long frei = static_cast<long long>(platz.listen_kapazitaet()) - platz.listenelemente_vergeben();
    platz.elemente_ungefuellt_vergeben(static_cast<int>(std::min(anzahl, frei)));
    if (anzahl > frei) {
        platz.neues_listenelement(); // none left: says so in the transcript
        return 0;
    }
    return 1;
}

int inzidenzlisten_erstellen(bauplatz& platz, int faeden)
{
    const eintragszahl zahl = eintraege_zaehlen(platz, faeden);
    if (!zahl.ohne_ziel) {
        return elemente_nehmen(platz, zahl.mit_ziel);
    }
    // Entry by entry, so that each entry without target is named before the pool may run out.
    const long long frei = static_cast<long long>(platz.listen_kapazitaet()) - platz.listenelemente_vergeben();
    long long genommen = 0;
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        if (!ist_vertreter(platz.knoten_bei(i))) {
            continue;
        }
        for (const listenelement* e = platz.knoten_bei(i).wohin; e != nullptr; e = e->naechstes) {
            if (e->kn == nullptr) {
                platz.zeile("Fehler: durchlaeufer->kn == NULL");
            } else if (genommen++ == frei) {
                return elemente_nehmen(platz, genommen);
            }
        }
    }
    return elemente_nehmen(platz, genommen);
}

// Each piece numbers its representatives on from the count of those in the pieces before it; a
// single piece needs no count.
void umnummerieren(bauplatz& platz, int faeden)
{
    const stuecke teile = aufteilen(platz.knoten_vergeben(), faeden);
    std::vector<int> erste = teile.teile > 1 ? vertreter_je_stueck(platz, teile, faeden) : std::vector<int>(1, 0);
    int zaehler = 1;
    for (int& anzahl : erste) {
        zaehler += std::exchange(anzahl, zaehler);
    }
    parallel_abarbeiten(faeden, teile.teile, [&](int s, int) {
        int nummer = erste[static_cast<std::size_t>(s)];
        for (int i = teile.grenze(s); i < teile.grenze(s + 1); ++i) {
            if (ist_vertreter(platz.knoten_bei(i))) {
                platz.knoten_bei(i).nummer = nummer++;
            }
        }
    });
}

vorgaengerlisten vorgaenger_sammeln(const bauplatz& platz, int faeden)
{
    const int n = platz.graphknoten();
    auto jeder_eintrag = [&](auto&& tun) {
        bereich_aufteilen(faeden, platz.knoten_vergeben(), [&](int von, int bis) {
            for (int i = von; i < bis; ++i) {
                const knoten& k = platz.knoten_bei(i);
                if (!ist_vertreter(k)) {
                    continue;
                }
                for (const listenelement* e = k.wohin; e != nullptr; e = e->naechstes) {
                    if (e->kn != nullptr && ist_vertreter(*e->kn)) {
                        tun(k.nummer, e->kn->nummer);
                    }
                }
            }
        });
    };
    // The entries for number t are counted, then fill the places anfang[t-1] to anfang[t]-1 from
    // the end in no particular order; sorting each range makes it the same for every number of
    // threads.
    const auto zaehler = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(n) + 1);
    jeder_eintrag(
        [&](int, int ziel) { zaehler[static_cast<std::size_t>(ziel)].fetch_add(1, std::memory_order_relaxed); });
    vorgaengerlisten v;
    v.anfang.assign(static_cast<std::size_t>(n) + 1, 0);
    for (std::size_t t = 1; t <= static_cast<std::size_t>(n); ++t) {
        v.anfang[t] = v.anfang[t - 1] + zaehler[t].load(std::memory_order_relaxed);
        zaehler[t].store(v.anfang[t], std::memory_order_relaxed);
    }
    v.nummer.resize(static_cast<std::size_t>(v.anfang.back()));
    jeder_eintrag([&](int quelle, int ziel) {
        const int stelle = zaehler[static_cast<std::size_t>(ziel)].fetch_sub(1, std::memory_order_relaxed) - 1;
        v.nummer[static_cast<std::size_t>(stelle)] = quelle;
    });
    bereich_aufteilen(faeden, n, [&](int von, int bis) {
        for (int t = von; t < bis; ++t) {
            std::sort(v.nummer.begin() + v.anfang[static_cast<std::size_t>(t)],
                      v.nummer.begin() + v.anfang[static_cast<std::size_t>(t) + 1], std::greater<int>());
        }
    });
    return v;
}

} // namespace kanongraph
