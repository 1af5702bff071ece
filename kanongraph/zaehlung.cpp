// Counting canons on the merged graph. Counts are exact big integers, each node's summed from
// its predecessors' one length after the other, in planes of 64 and 128 bits, on threads, on a
// breadth-first copy of the graph that keeps a node's predecessors closer together. The growth
// rate is the spectral radius of the graph (with end marks of the part the counts walk), found
// per strongly connected component after the counts, from their last length: a merged node's
// successors fall into the same classes as those of every node it stands for, so the merged
// graph keeps the radius of the linked tree.
#include "zaehlung.h"

#include "bauplatz.h"
#include "faeden.h"
#include "fortschritt.h"
#include "speicher.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <numeric>
#include <ostream>
#include <system_error>
#include <utility>

namespace kanongraph {

namespace {

// The graph nodes (representatives) with dense numbers and their successors in one array.
struct nachbarschaft {
    std::vector<int> anfang; // successors of node i: ziel[anfang[i]] to ziel[anfang[i+1]-1]
    std::vector<int> ziel;
    std::vector<int> von_wurzel; // dense numbers of wurzel's children the count starts from
    std::vector<char> endet;     // whether a melody may end on node i; empty when on every node
    int einton = -1;             // with end marks: whether the melody of one note may end (0 or 1)
};

int knotenzahl(const nachbarschaft& n)
{
    return static_cast<int>(n.anfang.size()) - 1;
}

// ---------------------------------------------------------------- counts

// Calls stueck(job, von, bis) for `jobs` pieces covering 0 to anzahl-1 on up to `faeden` threads;
// each node belongs to one piece, so a piece writes only its own nodes' counts.
template <typename F>
void stueckweise(int faeden, int jobs, int anzahl, F stueck)
{
    parallel_abarbeiten(faeden, jobs, [&](int job, int) {
        const long long a = anzahl;
        stueck(job, static_cast<int>(a * job / jobs), static_cast<int>(a * (job + 1) / jobs));
    });
}

// The pieces a length is cut into: a few per thread asked for, so that uneven pieces even out;
// the threads started are only those worth it for the graph's size (faeden_fuer).
int stueckzahl(int faeden, int anzahl)
{
    return faeden <= 1 ? 1 : std::max(1, std::min(anzahl, 8 * faeden));
}

// The graph nodes (representatives) out of the pool, piece by piece on up to `faeden` threads:
// counted per piece and numbered in pool order, then each one's successors in list order.
nachbarschaft nachbarschaft_bilden(const bauplatz& platz, int grundklasse, int faeden)
{
    const int knoten_vergeben = platz.knoten_vergeben();
    const int f = faeden_fuer(faeden, knoten_vergeben);
    const int jobs = stueckzahl(f, knoten_vergeben);
    auto vertritt = [&](int i) { return platz.knoten_bei(i).vertreter == &platz.knoten_bei(i); };
    std::vector<int> basis(static_cast<std::size_t>(jobs) + 1, 0);
    stueckweise(f, jobs, knoten_vergeben, [&](int job, int von, int bis) {
        int anzahl = 0;
        for (int i = von; i < bis; ++i) {
            anzahl += vertritt(i) ? 1 : 0;
        }
        basis[static_cast<std::size_t>(job) + 1] = anzahl;
    });
    std::partial_sum(basis.begin(), basis.end(), basis.begin());
    const int anzahl = basis.back();
    std::vector<int> dicht(static_cast<std::size_t>(knoten_vergeben), -1);
    std::vector<int> pool_index(static_cast<std::size_t>(anzahl));
    stueckweise(f, jobs, knoten_vergeben, [&](int job, int von, int bis) {
        int naechste = basis[static_cast<std::size_t>(job)];
        for (int i = von; i < bis; ++i) {
            if (vertritt(i)) {
                dicht[static_cast<std::size_t>(i)] = naechste;
                pool_index[static_cast<std::size_t>(naechste++)] = i;
            }
        }
    });
    auto nummer = [&](const knoten* k) { return dicht[static_cast<std::size_t>(platz.index_von(k->vertreter))]; };
    const bool marken = platz.art().schlussmarken;
    nachbarschaft n;
    n.anfang.assign(static_cast<std::size_t>(anzahl) + 1, 0);
    n.endet.resize(marken ? static_cast<std::size_t>(anzahl) : 0);
    const int teile = stueckzahl(f, anzahl);
    stueckweise(f, teile, anzahl, [&](int, int von, int bis) {
        for (int x = von; x < bis; ++x) {
            const knoten& k = platz.knoten_bei(pool_index[static_cast<std::size_t>(x)]);
            int laenge = 0;
            for (const listenelement* e = k.wohin; e != nullptr; e = e->naechstes) {
                ++laenge;
            }
            n.anfang[static_cast<std::size_t>(x) + 1] = laenge;
            if (marken) {
                n.endet[static_cast<std::size_t>(x)] = static_cast<char>(k.schluss);
            }
        }
    });
    std::partial_sum(n.anfang.begin(), n.anfang.end(), n.anfang.begin());
    n.ziel.resize(static_cast<std::size_t>(n.anfang.back()));
    stueckweise(f, teile, anzahl, [&](int, int von, int bis) {
        for (int x = von; x < bis; ++x) {
            int p = n.anfang[static_cast<std::size_t>(x)];
            for (const listenelement* e = platz.knoten_bei(pool_index[static_cast<std::size_t>(x)]).wohin; e != nullptr;
                 e = e->naechstes) {
                n.ziel[static_cast<std::size_t>(p++)] = nummer(e->kn);
            }
        }
    });
    for (const listenelement* e = platz.wurzel().wohin; e != nullptr; e = e->naechstes) {
        if (e->kn != nullptr && (!platz.art().tonal || e->kn->tonklasse == grundklasse)) {
            n.von_wurzel.push_back(nummer(e->kn));
        }
    }
    if (marken) {
        n.einton = platz.art().einton[static_cast<std::size_t>(platz.art().tonal ? grundklasse : 0)] ? 1 : 0;
    }
    return n;
}

// The same graph numbered in breadth-first order from the count's first nodes, the nodes no walk
// from them reaches after the others in their old order. The counts are sums of exact numbers,
// so any numbering gives them; in this one a node's predecessors lie close together, and the
// sums, which read them length after length, wait far less on memory.
struct breit_nummerierung {
    nachbarschaft graph;
    std::vector<int> neu; // old number -> new number
};

breit_nummerierung breit_nummeriert(const nachbarschaft& n, int faeden)
{
    const auto anzahl = static_cast<std::size_t>(knotenzahl(n));
    std::vector<int> neu(anzahl, -1);
    std::vector<int> reihe; // new number -> old number
    reihe.reserve(anzahl);
    auto nehmen = [&](int k) {
        int& nummer = neu[static_cast<std::size_t>(k)];
        if (nummer < 0) {
            nummer = static_cast<int>(reihe.size());
            reihe.push_back(k);
        }
    };
    for (const int k : n.von_wurzel) {
        nehmen(k);
    }
    std::size_t uebrig = 0; // the nodes before it are numbered
    for (std::size_t vorn = 0; reihe.size() < anzahl; ++vorn) {
        while (vorn == reihe.size()) {
            nehmen(static_cast<int>(uebrig++));
        }
        const auto k = static_cast<std::size_t>(reihe[vorn]);
        for (int e = n.anfang[k]; e < n.anfang[k + 1]; ++e) {
            nehmen(n.ziel[static_cast<std::size_t>(e)]);
        }
    }
    nachbarschaft b;
    b.einton = n.einton;
    for (const int k : n.von_wurzel) {
        b.von_wurzel.push_back(neu[static_cast<std::size_t>(k)]);
    }
    b.anfang.assign(anzahl + 1, 0);
    b.endet.resize(n.endet.size());
    const int f = faeden_fuer(faeden, static_cast<long long>(anzahl));
    const int jobs = stueckzahl(f, static_cast<int>(anzahl));
    stueckweise(f, jobs, static_cast<int>(anzahl), [&](int, int von, int bis) {
        for (auto k = static_cast<std::size_t>(von); k < static_cast<std::size_t>(bis); ++k) {
            const auto a = static_cast<std::size_t>(reihe[k]);
            b.anfang[k + 1] = n.anfang[a + 1] - n.anfang[a];
            if (!n.endet.empty()) {
                b.endet[k] = n.endet[a];
            }
        }
    });
    std::partial_sum(b.anfang.begin(), b.anfang.end(), b.anfang.begin());
    b.ziel.resize(n.ziel.size());
    stueckweise(f, jobs, static_cast<int>(anzahl), [&](int, int von, int bis) {
        for (auto k = static_cast<std::size_t>(von); k < static_cast<std::size_t>(bis); ++k) {
            const auto a = static_cast<std::size_t>(reihe[k]);
            std::transform(n.ziel.data() + n.anfang[a], n.ziel.data() + n.anfang[a + 1], b.ziel.data() + b.anfang[k],
                           [&](int w) { return neu[static_cast<std::size_t>(w)]; });
        }
    });
    return {std::move(b), std::move(neu)};
}

// The predecessors of every node of the breadth-first copy of n (old number -> new number `neu`):
// woher[vorn[k]] to woher[vorn[k+1]-1], in the order of their old numbers, in which the growth
// rate sums them (the counts take any).
struct vorgaenger {
    std::vector<int> vorn;
    std::vector<int> woher;
};

// The pieces of old numbers the predecessors are gathered in, each with its own count per node.
int vorgaenger_teile(int faeden)
{
    return std::min(faeden, 8);
}

// What the breadth-first copy of n and its predecessors take beside n while they are built: the
// copy and its numbers, the predecessors, and the places each piece counts for them.
long long kopien_bytes(const nachbarschaft& n, int faeden)
{
    const auto wort = static_cast<long long>(sizeof(int));
    const auto knoten = static_cast<long long>(knotenzahl(n));
    const auto eintraege = static_cast<long long>(n.ziel.size());
    const long long kopie = wort * (2 * knoten + 1 + eintraege) + static_cast<long long>(n.endet.size());
    const long long teile = vorgaenger_teile(faeden_fuer(faeden, eintraege));
    return kopie + wort * (knoten + 1 + eintraege) + wort * knoten * teile;
}

// The predecessors of n's nodes on up to `faeden` threads.
vorgaenger vorgaenger_bilden(const nachbarschaft& n, const std::vector<int>& neu, int faeden)
{
    const int anzahl = knotenzahl(n);
    const auto knoten = static_cast<std::size_t>(anzahl);
    const int f = faeden_fuer(faeden, static_cast<long long>(n.ziel.size()));
    // Each piece of old numbers counts and then writes the entries it gives each node, the
    // pieces in order, so that a node's predecessors stay in the order of their old numbers.
    const int teile = vorgaenger_teile(f);
    std::vector<std::vector<int>> stelle(static_cast<std::size_t>(teile), std::vector<int>(knoten, 0));
    auto ziel_von = [&](int e) {
        return static_cast<std::size_t>(neu[static_cast<std::size_t>(n.ziel[static_cast<std::size_t>(e)])]);
    };
    stueckweise(f, teile, anzahl, [&](int teil, int von, int bis) {
        std::vector<int>& zahl = stelle[static_cast<std::size_t>(teil)];
        for (int e = n.anfang[static_cast<std::size_t>(von)]; e < n.anfang[static_cast<std::size_t>(bis)]; ++e) {
            ++zahl[ziel_von(e)];
        }
    });
    vorgaenger r;
    r.vorn.assign(knoten + 1, 0);
    const int jobs = stueckzahl(f, anzahl);
    stueckweise(f, jobs, anzahl, [&](int, int von, int bis) {
        for (auto w = static_cast<std::size_t>(von); w < static_cast<std::size_t>(bis); ++w) {
            for (const std::vector<int>& zahl : stelle) {
                r.vorn[w + 1] += zahl[w];
            }
        }
    });
    std::partial_sum(r.vorn.begin(), r.vorn.end(), r.vorn.begin());
    stueckweise(f, jobs, anzahl, [&](int, int von, int bis) {
        for (auto w = static_cast<std::size_t>(von); w < static_cast<std::size_t>(bis); ++w) {
            int frei = r.vorn[w];
            for (std::vector<int>& zahl : stelle) {
                frei += std::exchange(zahl[w], frei);
            }
        }
    });
    r.woher.resize(n.ziel.size());
    stueckweise(f, teile, anzahl, [&](int teil, int von, int bis) {
        std::vector<int>& frei = stelle[static_cast<std::size_t>(teil)];
        for (auto k = static_cast<std::size_t>(von); k < static_cast<std::size_t>(bis); ++k) {
            for (int e = n.anfang[k]; e < n.anfang[k + 1]; ++e) {
                r.woher[static_cast<std::size_t>(frei[ziel_von(e)]++)] = neu[k];
            }
        }
    });
    return r;
}

// Counts in planes: a node's count is the sum of its figures in each plane, plane j < P-1 holding
// the digit j of base 2^128, the top plane the rest, in 64 or 128 bits. Each length sums every
// node's predecessors' figures plane by plane, from the lowest, each plane's wraps passed as a
// carry to the same node in the plane above; a plane's figures lie closer together than whole
// rows, so the sums, which read them in the predecessors' order, wait less on memory. The top
// grows by 64 bits when its sums might no longer fit: when the most predecessors a node has
// times its largest figure plus one passes its width. The sums are exact, so neither the pieces'
// order nor the planes' cut changes a count.
__extension__ typedef unsigned __int128 kurze_zahl;
typedef std::uint64_t halbe_zahl;
typedef std::uint32_t uebertrag; // wraps of a node's sum: at most its predecessors

mpz_class als_grosse_zahl(kurze_zahl wert)
{
    mpz_class zahl(static_cast<unsigned long>(wert >> 64));
    zahl <<= 64;
    zahl += static_cast<unsigned long>(wert & ~0UL);
    return zahl;
}

// The figures of one plane for the current length and the next.
template <typename T>
struct ebene {
    std::vector<T> jetzt;
    std::vector<T> danach;
};

// What a plane's pass over a piece gives: the sum over the nodes a melody may end on, its wraps,
// and the largest figure.
template <typename T>
struct ebenenstand {
    T summe = 0;
    halbe_zahl ueber = 0;
    T groesste = 0;
};

class ebenen_zaehlung
{
public:
    ebenen_zaehlung(const nachbarschaft& n, const vorgaenger& r, int faeden)
        : m_n(n), m_r(r), m_faeden(faeden), m_jobs(stueckzahl(faeden, knotenzahl(n)))
    {
        for (std::size_t k = 0; k + 1 < r.vorn.size(); ++k) {
            m_meiste = std::max(m_meiste, r.vorn[k + 1] - r.vorn[k]);
        }
        m_oben.jetzt.assign(static_cast<std::size_t>(knotenzahl(n)), 0);
        m_oben.danach.resize(m_oben.jetzt.size());
        for (const int k : n.von_wurzel) {
            m_oben.jetzt[static_cast<std::size_t>(k)] += 1;
        }
        halbe_zahl summe = 0;
        for (std::size_t k = 0; k < m_oben.jetzt.size(); ++k) {
            summe += endet(k) ? m_oben.jetzt[k] : 0;
            m_groesste = std::max<kurze_zahl>(m_groesste, m_oben.jetzt[k]);
        }
        m_summe = als_grosse_zahl(summe);
    }

    // The sum over the nodes a melody may end on (all when `endet` is empty).
    const mpz_class& summe() const { return m_summe; }

    // Every node's count of the current length as a double, all scaled by the same power of two
    // (its top two planes), so that they stay within a double's range at any length.
    std::vector<double> verhaeltnisse() const
    {
        zuwachs_pruefen(static_cast<long long>(sizeof(double)) * knotenzahl(m_n));
        std::vector<double> d(static_cast<std::size_t>(knotenzahl(m_n)));
        const bool halb = !m_oben.jetzt.empty();
        const std::size_t volle = m_voll.size();
        for (std::size_t k = 0; k < d.size(); ++k) {
            const double oben = static_cast<double>(halb ? m_oben.jetzt[k] : m_voll[volle - 1].jetzt[k]);
            const std::size_t darunter = halb ? volle : volle - 1; // planes below the top
            d[k] = std::ldexp(oben, 128) + (darunter > 0 ? static_cast<double>(m_voll[darunter - 1].jetzt[k]) : 0.0);
        }
        return d;
    }

    // The next length and its sum.
    void weiter()
    {
        wachsen();
        const std::size_t volle = m_voll.size();
        const bool halb = !m_oben.jetzt.empty();
        if (volle > 1 || (volle == 1 && halb)) {
            for (std::vector<uebertrag>& u : m_uebertraege) {
                u.resize(static_cast<std::size_t>(knotenzahl(m_n)));
            }
        }
        m_summe = 0;
        for (std::size_t j = 0; j < volle; ++j) {
            const bool aus = j + 1 < volle || halb;
            const ebenenstand<kurze_zahl> s = ebene_zaehlen(m_voll[j], j, j > 0, aus);
            m_summe += (als_grosse_zahl(s.summe) + (mpz_class(s.ueber) << 128)) << static_cast<mp_bitcnt_t>(128 * j);
            m_groesste = s.groesste;
        }
        if (halb) {
            const ebenenstand<halbe_zahl> s = ebene_zaehlen(m_oben, volle, volle > 0, false);
            m_summe += (als_grosse_zahl(s.summe) + (mpz_class(s.ueber) << 64)) << static_cast<mp_bitcnt_t>(128 * volle);
            m_groesste = s.groesste;
        }
    }

private:
    bool endet(std::size_t k) const { return m_n.endet.empty() || m_n.endet[k] != 0; }

    // What a new plane of figures of type T takes, with the carries when none are kept yet.
    template <typename T>
    long long ebenenbytes() const
    {
        const auto knoten = static_cast<long long>(knotenzahl(m_n));
        const long long uebertraege =
            m_uebertraege[0].empty() ? 2 * knoten * static_cast<long long>(sizeof(uebertrag)) : 0;
        return 2 * knoten * static_cast<long long>(sizeof(T)) + uebertraege;
    }

    // A top of 64 bits becomes one of 128, one of 128 gets 64 bits above it, when the next sums
    // might not fit: a sum is the carry from below, at most the node's predecessors, plus theirs.
    void wachsen()
    {
        const kurze_zahl meiste = static_cast<kurze_zahl>(std::max(1, m_meiste));
        if (!m_oben.jetzt.empty()) {
            if (m_groesste < std::numeric_limits<halbe_zahl>::max() / meiste) {
                return;
            }
            zuwachs_pruefen(ebenenbytes<kurze_zahl>());
            m_voll.emplace_back();
            m_voll.back().jetzt.assign(m_oben.jetzt.begin(), m_oben.jetzt.end());
            m_voll.back().danach.resize(m_oben.jetzt.size());
            m_oben = ebene<halbe_zahl>();
        } else if (m_groesste >= std::numeric_limits<kurze_zahl>::max() / meiste) {
            zuwachs_pruefen(ebenenbytes<halbe_zahl>());
            m_oben.jetzt.assign(m_voll.back().jetzt.size(), 0);
            m_oben.danach.resize(m_oben.jetzt.size());
            m_groesste = 0;
        }
    }

    // Plane number j of the next length, on pieces on threads: with the carries of the plane
    // below when `ein`, giving its own to the one above when `aus`.
    template <typename T>
    ebenenstand<T> ebene_zaehlen(ebene<T>& e, std::size_t j, bool ein, bool aus)
    {
        const uebertrag* von_unten = ein ? m_uebertraege[(j + 1) % 2].data() : nullptr;
        uebertrag* nach_oben = aus ? m_uebertraege[j % 2].data() : nullptr;
        std::vector<ebenenstand<T>> teile(static_cast<std::size_t>(m_jobs));
        stueckweise(faeden_fuer(m_faeden, knotenzahl(m_n)), m_jobs, knotenzahl(m_n), [&](int job, int von, int bis) {
            ebenenstand<T>& s = teile[static_cast<std::size_t>(job)];
            if (ein && aus) {
                s = summieren<T, true, true>(e, von_unten, nach_oben, von, bis);
            } else if (ein) {
                s = summieren<T, true, false>(e, von_unten, nach_oben, von, bis);
            } else if (aus) {
                s = summieren<T, false, true>(e, von_unten, nach_oben, von, bis);
            } else {
                s = summieren<T, false, false>(e, von_unten, nach_oben, von, bis);
            }
        });
        e.jetzt.swap(e.danach);
        ebenenstand<T> ganz;
        for (const ebenenstand<T>& s : teile) {
            ganz.ueber += s.ueber + (__builtin_add_overflow(ganz.summe, s.summe, &ganz.summe) ? 1 : 0);
            ganz.groesste = std::max(ganz.groesste, s.groesste);
        }
        return ganz;
    }

    // The sums of nodes von to bis-1 in one plane, the carry from below taken when EIN, the
    // wraps counted for the plane above when AUS (else none can happen).
    template <typename T, bool EIN, bool AUS>
    ebenenstand<T> summieren(ebene<T>& e, const uebertrag* von_unten, uebertrag* nach_oben, int von, int bis) const
    {
        ebenenstand<T> s;
        const T* jetzt = e.jetzt.data();
        for (auto k = static_cast<std::size_t>(von); k < static_cast<std::size_t>(bis); ++k) {
            T summe = EIN ? static_cast<T>(von_unten[k]) : 0;
            uebertrag wraps = 0;
            for (int p = m_r.vorn[k]; p < m_r.vorn[k + 1]; ++p) {
                const T wert = jetzt[static_cast<std::size_t>(m_r.woher[static_cast<std::size_t>(p)])];
                if (AUS) {
                    wraps += __builtin_add_overflow(summe, wert, &summe) ? 1U : 0U;
                } else {
                    summe += wert;
                }
            }
            e.danach[k] = summe;
            if (AUS) {
                nach_oben[k] = wraps;
            }
            s.groesste = std::max(s.groesste, summe);
            if (endet(k)) {
                s.ueber += __builtin_add_overflow(s.summe, summe, &s.summe) ? 1U : 0U;
            }
        }
        return s;
    }

    const nachbarschaft& m_n;
    const vorgaenger& m_r;
    int m_faeden;
    int m_jobs;
    int m_meiste = 0;                                    // the most predecessors of a node
    std::vector<ebene<kurze_zahl>> m_voll;               // the planes of 128 bits, lowest first
    ebene<halbe_zahl> m_oben;                            // the top of 64 bits above them, or empty
    std::array<std::vector<uebertrag>, 2> m_uebertraege; // carries of a plane, for the one above
    kurze_zahl m_groesste = 0;                           // the largest figure of the top plane
    mpz_class m_summe;                                   // the current length's sum
};

// Told the lengths counted so far, one length after the other.
using zaehlmeldung = std::function<void(int)>;

// One length counted; kept out of line, so that the loops around it compile as without it.
[[gnu::noinline]] void gezaehlt(const zaehlmeldung& meldung, int noten)
{
    meldung(noten);
}

// The counts on `n` with its predecessors r, best numbered breadth-first (breit_nummeriert), on
// `faeden` threads; every node's count of the last length, scaled, into `zuletzt`.
std::vector<mpz_class> pfade_zaehlen(const nachbarschaft& n, const vorgaenger& r, int bis_noten, int faeden,
                                     const zaehlmeldung& meldung, std::vector<double>& zuletzt)
{
    // The single note 0 is the beginning of every admissible window, and a melody only if one
    // exists; with end marks when its own canon passes.
    std::vector<mpz_class> kanons{mpz_class(n.einton >= 0 ? n.einton : n.von_wurzel.empty() ? 0 : 1)};
    ebenen_zaehlung zaehlung(n, r, faeden);
    for (int noten = 2; noten <= bis_noten; ++noten) {
        gezaehlt(meldung, noten - 1);
        kanons.push_back(zaehlung.summe());
        if (noten < bis_noten) {
            zaehlung.weiter();
        }
    }
    kanons.resize(static_cast<std::size_t>(bis_noten));
    zuletzt = zaehlung.verhaeltnisse();
    return kanons;
}

// ---------------------------------------------------------------- walks

// The nodes a walk from those in `von` reaches, within those `erlaubt` (all when empty), where
// the steps from node k lead to ziel[anfang[k]] to ziel[anfang[k+1]-1]. The nodes are taken in
// the order they are reached, their rows fetched from memory ahead of time.
std::vector<char> erreichbar(const std::vector<int>& anfang, const std::vector<int>& ziel, const std::vector<int>& von,
                             const std::vector<char>& erlaubt)
{
    std::vector<char> erreicht(anfang.size() - 1, 0);
    std::vector<int> reihe;
    auto besuchen = [&](int k) {
        const auto uk = static_cast<std::size_t>(k);
        if (erreicht[uk] == 0 && (erlaubt.empty() || erlaubt[uk] != 0)) {
            erreicht[uk] = 1;
            reihe.push_back(k);
        }
    };
    for (const int k : von) {
        besuchen(k);
    }
    constexpr std::size_t voraus = 8;
    for (std::size_t vorn = 0; vorn < reihe.size(); ++vorn) {
        if (vorn + 2 * voraus < reihe.size()) {
            __builtin_prefetch(&anfang[static_cast<std::size_t>(reihe[vorn + 2 * voraus])]);
        }
        if (vorn + voraus < reihe.size()) {
            __builtin_prefetch(ziel.data() + anfang[static_cast<std::size_t>(reihe[vorn + voraus])]);
        }
        const auto k = static_cast<std::size_t>(reihe[vorn]);
        for (int e = anfang[k]; e < anfang[k + 1]; ++e) {
            besuchen(ziel[static_cast<std::size_t>(e)]);
        }
    }
    return erreicht;
}

// On a graph with end marks the part the counts walk: the nodes reachable from where they start
// from which a walk within them reaches a marked node.
std::vector<char> gezaehlter_teil(const nachbarschaft& n, const vorgaenger& r)
{
    const std::vector<char> erreicht = erreichbar(n.anfang, n.ziel, n.von_wurzel, {});
    std::vector<int> marken;
    for (std::size_t k = 0; k < erreicht.size(); ++k) {
        if (erreicht[k] != 0 && n.endet[k] != 0) {
            marken.push_back(static_cast<int>(k));
        }
    }
    return erreichbar(r.vorn, r.woher, marken, erreicht);
}

// ---------------------------------------------------------------- strongly connected components

// A node likely to lie in the graph's largest component: one with the most pairs of a
// predecessor and a successor.
int mitte_waehlen(const nachbarschaft& n, const vorgaenger& r)
{
    int mitte = 0;
    long long paare = -1;
    for (std::size_t v = 0; v + 1 < n.anfang.size(); ++v) {
        const long long hier = static_cast<long long>(n.anfang[v + 1] - n.anfang[v]) * (r.vorn[v + 1] - r.vorn[v]);
        if (hier > paare) {
            paare = hier;
            mitte = static_cast<int>(v);
        }
    }
    return mitte;
}

// The strongly connected components, numbered from 0, returned per node: first the component
// of node `mitte` as the nodes it reaches that reach it (two walks, which wait little on memory;
// on a graph with one large component most nodes are in it), then the other nodes' by Tarjan's
// algorithm without recursion, since a graph may have millions of nodes.
std::vector<int> komponenten(const nachbarschaft& n, const vorgaenger& r, int mitte, int& anzahl)
{
    const int knoten_anzahl = knotenzahl(n);
    std::vector<int> index(static_cast<std::size_t>(knoten_anzahl), -1);
    std::vector<int> tiefster(static_cast<std::size_t>(knoten_anzahl), 0);
    std::vector<int> komponente(static_cast<std::size_t>(knoten_anzahl), -1);
    if (knoten_anzahl > 0) {
        const std::vector<char> vor = erreichbar(n.anfang, n.ziel, {mitte}, {});
        const std::vector<char> zurueck = erreichbar(r.vorn, r.woher, {mitte}, {});
        for (std::size_t v = 0; v < komponente.size(); ++v) {
            if (vor[v] != 0 && zurueck[v] != 0) {
                komponente[v] = index[v] = 0;
            }
        }
    }
    std::vector<int> stapel;
    std::vector<std::pair<int, int>> aufruf; // node and the next of its edges to follow
    int zaehler = 0;
    anzahl = 1;
    for (int start = 0; start < knoten_anzahl; ++start) {
        if (index[static_cast<std::size_t>(start)] >= 0) {
            continue;
        }
        aufruf.emplace_back(start, n.anfang[static_cast<std::size_t>(start)]);
        index[static_cast<std::size_t>(start)] = tiefster[static_cast<std::size_t>(start)] = zaehler++;
        stapel.push_back(start);
        while (!aufruf.empty()) {
            auto& [v, kante] = aufruf.back();
            const auto uv = static_cast<std::size_t>(v);
            if (kante < n.anfang[uv + 1]) {
                const int w = n.ziel[static_cast<std::size_t>(kante++)];
                const auto uw = static_cast<std::size_t>(w);
                if (index[uw] < 0) {
                    index[uw] = tiefster[uw] = zaehler++;
                    stapel.push_back(w);
                    aufruf.emplace_back(w, n.anfang[uw]);
                } else if (komponente[uw] < 0) {
                    tiefster[uv] = std::min(tiefster[uv], index[uw]);
                }
                continue;
            }
            if (tiefster[uv] == index[uv]) {
                int w = -1;
                do {
                    w = stapel.back();
                    stapel.pop_back();
                    komponente[static_cast<std::size_t>(w)] = anzahl;
                } while (w != v);
                ++anzahl;
            }
            const int fertig = v;
            aufruf.pop_back();
            if (!aufruf.empty()) {
                const auto up = static_cast<std::size_t>(aufruf.back().first);
                tiefster[up] = std::min(tiefster[up], tiefster[static_cast<std::size_t>(fertig)]);
            }
        }
    }
    return komponente;
}

// ---------------------------------------------------------------- spectral radius

// The components whose radius is sought (those with a cycle, on a graph with end marks in the
// part counted, which holds a component whole or not at all): each one's nodes at places of
// their own, beginn[j] to beginn[j+1]-1, in breadth-first order, so that a node's predecessors
// lie close together; and the predecessors of the node at place l inside its component, by
// place, in the order of their old numbers: woher[vorn[l]] to woher[vorn[l+1]-1]; the node at
// each place.
struct kreiskomponenten {
    std::vector<int> beginn;
    std::vector<int> knoten;
    std::vector<int> vorn;
    std::vector<int> woher;
};

kreiskomponenten kreiskomponenten_bilden(const nachbarschaft& n, const vorgaenger& r,
                                         const std::vector<int>& komponente, int anzahl, const std::vector<char>& teil,
                                         int faeden)
{
    const int knoten = knotenzahl(n);
    std::vector<int> groesse(static_cast<std::size_t>(anzahl), 0);
    for (const int k : komponente) {
        ++groesse[static_cast<std::size_t>(k)];
    }
    // nummer[k]: the component's number among those kept, or -1.
    std::vector<int> nummer(static_cast<std::size_t>(anzahl), -1);
    kreiskomponenten kk;
    kk.beginn.push_back(0);
    for (int v = 0; v < knoten; ++v) {
        const auto k = static_cast<std::size_t>(komponente[static_cast<std::size_t>(v)]);
        if (nummer[k] >= 0 || groesse[k] < 0 || (!teil.empty() && teil[static_cast<std::size_t>(v)] == 0)) {
            continue;
        }
        bool kreis = groesse[k] > 1;
        for (int e = n.anfang[static_cast<std::size_t>(v)]; !kreis && e < n.anfang[static_cast<std::size_t>(v) + 1];
             ++e) {
            kreis = n.ziel[static_cast<std::size_t>(e)] == v;
        }
        if (kreis) {
            nummer[k] = static_cast<int>(kk.beginn.size()) - 1;
            kk.beginn.push_back(kk.beginn.back() + groesse[k]);
        } else {
            groesse[k] = -1; // looked at and left out
        }
    }
    // platz[v]: where node v's figures are kept, or -1.
    std::vector<int> platz(static_cast<std::size_t>(knoten), -1);
    {
        std::vector<int> frei(kk.beginn.begin(), kk.beginn.end() - 1);
        for (std::size_t v = 0; v < platz.size(); ++v) {
            const int j = nummer[static_cast<std::size_t>(komponente[v])];
            if (j >= 0) {
                platz[v] = frei[static_cast<std::size_t>(j)]++;
            }
        }
    }
    const int plaetze = kk.beginn.back();
    kk.knoten.resize(static_cast<std::size_t>(plaetze));
    for (std::size_t v = 0; v < platz.size(); ++v) {
        if (platz[v] >= 0) {
            kk.knoten[static_cast<std::size_t>(platz[v])] = static_cast<int>(v);
        }
    }
    kk.vorn.assign(static_cast<std::size_t>(plaetze) + 1, 0);
    auto innere = [&](std::size_t v, auto&& nehmen) {
        for (int p = r.vorn[v]; p < r.vorn[v + 1]; ++p) {
            const auto w = static_cast<std::size_t>(r.woher[static_cast<std::size_t>(p)]);
            if (komponente[w] == komponente[v]) {
                nehmen(platz[w]);
            }
        }
    };
    const int f = faeden_fuer(faeden, knoten);
    const int jobs = stueckzahl(f, knoten);
    stueckweise(f, jobs, knoten, [&](int, int von, int bis) {
        for (auto v = static_cast<std::size_t>(von); v < static_cast<std::size_t>(bis); ++v) {
            if (platz[v] >= 0) {
                int zahl = 0;
                innere(v, [&](int) { ++zahl; });
                kk.vorn[static_cast<std::size_t>(platz[v]) + 1] = zahl;
            }
        }
    });
    std::partial_sum(kk.vorn.begin(), kk.vorn.end(), kk.vorn.begin());
    kk.woher.resize(static_cast<std::size_t>(kk.vorn.back()));
    stueckweise(f, jobs, knoten, [&](int, int von, int bis) {
        for (auto v = static_cast<std::size_t>(von); v < static_cast<std::size_t>(bis); ++v) {
            if (platz[v] >= 0) {
                int* ziel = kk.woher.data() + kk.vorn[static_cast<std::size_t>(platz[v])];
                innere(v, [&](int l) { *ziel++ = l; });
            }
        }
    });
    return kk;
}

// The figures the power iteration of component j starts from: the counts of the last length
// `zuletzt` (by node), which is where A's powers have led them, so that few rounds remain, each at
// least 1e-30 of the largest, since the bounds need every figure positive (a periodic component's
// counts are 0 on some nodes at any one length); all 1 where the counts never reached.
void anfangen(const kreiskomponenten& kk, int j, const std::vector<double>& zuletzt, std::vector<double>& x)
{
    const auto erster = static_cast<std::size_t>(kk.beginn[static_cast<std::size_t>(j)]);
    const auto letzter = static_cast<std::size_t>(kk.beginn[static_cast<std::size_t>(j) + 1]);
    double groesste = 0;
    for (std::size_t i = erster; i < letzter; ++i) {
        groesste = std::max(groesste, zuletzt[static_cast<std::size_t>(kk.knoten[i])]);
    }
    for (std::size_t i = erster; i < letzter; ++i) {
        x[i] = groesste > 0 ? std::max(zuletzt[static_cast<std::size_t>(kk.knoten[i])] / groesste, 1e-30) : 1.0;
    }
}

// Spectral radius of component j by power iteration on A + I, which is primitive for an
// irreducible A, from the figures in x (positive); the Collatz-Wielandt bounds min and max of
// (A+I)x / x enclose the radius plus one for every positive x and close in on it from both
// sides, so the iteration stops once both show as the same six decimals (or agree to 12 digits,
// near a rounding edge). Each round sums every node's predecessors in the component in the order
// of their old numbers, piece by piece on `faeden` threads, so every figure is that of a single
// thread. The bounds do not depend on x's scale: x is scaled down only when its figures grow
// large. x and y hold the figures of all places.
double spektralradius(const kreiskomponenten& kk, int j, std::vector<double>& x, std::vector<double>& y, int faeden)
{
    const auto erster = static_cast<std::size_t>(kk.beginn[static_cast<std::size_t>(j)]);
    const int anzahl = kk.beginn[static_cast<std::size_t>(j) + 1] - kk.beginn[static_cast<std::size_t>(j)];
    const int jobs = stueckzahl(faeden, anzahl);
    struct schranken {
        double unten = HUGE_VAL;
        double oben = 0;
        double groesstes = 0;
    };
    std::vector<schranken> teile(static_cast<std::size_t>(jobs));
    double unten = 0;
    double oben = 0;
    const int f = faeden_fuer(faeden, anzahl);
    for (int runde = 0; runde < 100000; ++runde) {
        stueckweise(f, jobs, anzahl, [&](int job, int von, int bis) {
            schranken s;
            for (std::size_t i = erster + static_cast<std::size_t>(von); i < erster + static_cast<std::size_t>(bis);
                 ++i) {
                double summe = x[i];
                for (int p = kk.vorn[i]; p < kk.vorn[i + 1]; ++p) {
                    summe += x[static_cast<std::size_t>(kk.woher[static_cast<std::size_t>(p)])];
                }
                y[i] = summe;
                s.unten = std::min(s.unten, summe / x[i]);
                s.oben = std::max(s.oben, summe / x[i]);
                s.groesstes = std::max(s.groesstes, summe);
            }
            teile[static_cast<std::size_t>(job)] = s;
        });
        schranken ganz;
        for (const schranken& s : teile) {
            ganz.unten = std::min(ganz.unten, s.unten);
            ganz.oben = std::max(ganz.oben, s.oben);
            ganz.groesstes = std::max(ganz.groesstes, s.groesstes);
        }
        unten = ganz.unten;
        oben = ganz.oben;
        if (rate_als_text(unten - 1) == rate_als_text(oben - 1) || oben - unten <= 1e-12 * oben) {
            break;
        }
        // A round multiplies the figures by at most one more than a node's predecessors.
        if (ganz.groesstes > 1e100) {
            stueckweise(f, jobs, anzahl, [&](int, int von, int bis) {
                for (std::size_t i = erster + static_cast<std::size_t>(von); i < erster + static_cast<std::size_t>(bis);
                     ++i) {
                    y[i] = std::max(y[i] / ganz.groesstes, 1e-300);
                }
            });
        }
        std::swap(x, y);
    }
    return (unten + oben) / 2 - 1;
}

// ---------------------------------------------------------------- growth rate

// The largest spectral radius of the components with a cycle of the breadth-first copy n (with
// end marks of those in the part counted), from the counts of the last length `zuletzt`; the
// order of the components does not matter.
double wachstumsrate(const nachbarschaft& n, const vorgaenger& r, int faeden, const std::vector<double>& zuletzt)
{
    // The components, the places, their nodes and predecessors, and the figures of two rounds.
    const auto knoten = static_cast<long long>(knotenzahl(n));
    zuwachs_pruefen(static_cast<long long>(sizeof(int)) * (4 * knoten + static_cast<long long>(r.woher.size())) +
                    2 * knoten * static_cast<long long>(sizeof(double)));
    const std::vector<char> teil = n.endet.empty() ? std::vector<char>() : gezaehlter_teil(n, r);
    int anzahl = 0;
    const std::vector<int> komponente = komponenten(n, r, mitte_waehlen(n, r), anzahl);
    const kreiskomponenten kk = kreiskomponenten_bilden(n, r, komponente, anzahl, teil, faeden);
    std::vector<double> x(static_cast<std::size_t>(kk.beginn.back()));
    std::vector<double> y(x.size());
    double groesste = 0;
    for (int j = 0; j + 1 < static_cast<int>(kk.beginn.size()); ++j) {
        anfangen(kk, j, zuletzt, x);
        groesste = std::max(groesste, spektralradius(kk, j, x, y, faeden));
    }
    return groesste;
}

// The breadth-first copy of the merged graph the counts and the growth rate work on.
struct zaehlkopie {
    breit_nummerierung breit;
    vorgaenger r;
};

// The copy of the graph n, which goes once the copy is made.
zaehlkopie kopie_nehmen(nachbarschaft n, int faeden)
{
    zuwachs_pruefen(kopien_bytes(n, faeden));
    zaehlkopie k;
    k.breit = breit_nummeriert(n, faeden);
    k.r = vorgaenger_bilden(n, k.breit.neu, faeden);
    return k;
}

// The counts, then the growth rate from the counts of the last length, on `faeden` threads.
kanonzahlen auf_kopie_zaehlen(const zaehlkopie& k, int bis_noten, int faeden, const zaehlmeldung& meldung)
{
    kanonzahlen zahlen;
    std::vector<double> zuletzt;
    zahlen.kanons = pfade_zaehlen(k.breit.graph, k.r, bis_noten, faeden, meldung, zuletzt);
    zahlen.wachstumsrate = wachstumsrate(k.breit.graph, k.r, faeden, zuletzt);
    return zahlen;
}

} // namespace

kanonzahlen kanons_zaehlen(const bauplatz& platz, int bis_noten, int grundklasse, int faeden)
{
    return auf_kopie_zaehlen(kopie_nehmen(nachbarschaft_bilden(platz, grundklasse, faeden), faeden), bis_noten, faeden,
                             [](int) {});
}

void nebenzaehlung::beginnen(const bauplatz& platz, int bis_noten, int grundklasse, int faeden, std::ostream* terminal)
{
    m_bis = bis_noten;
    m_terminal = terminal;
    // Shared with the thread, so that it is still here when the system refuses the thread.
    const auto n = std::make_shared<nachbarschaft>(nachbarschaft_bilden(platz, grundklasse, faeden));
    if (faeden > 1) {
        try {
            m_zahlen = std::async(std::launch::async, [this, n, bis_noten, faeden] {
                return auf_kopie_zaehlen(kopie_nehmen(std::move(*n), faeden), bis_noten, faeden,
                                         [this](int noten) { m_gezaehlt = noten; });
            });
            return;
        } catch (const std::system_error&) {
        }
    }
    // No thread beside: counted at once, the lengths shown as they are counted.
    std::promise<kanonzahlen> sofort;
    fortschritt noten(terminal, "Zaehlen", "Noten", bis_noten);
    sofort.set_value(auf_kopie_zaehlen(kopie_nehmen(std::move(*n), faeden), bis_noten, faeden,
                                       [&noten](int l) { noten.melden(l); }));
    m_zahlen = sofort.get_future();
}

kanonzahlen nebenzaehlung::abwarten()
{
    fortschritt noten(m_terminal, "Zaehlen", "Noten", m_bis);
    while (m_zahlen.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        noten.melden(m_gezaehlt);
    }
    return m_zahlen.get();
}

void kanonzahlen_ausgeben(const kanonzahlen& zahlen, std::ostream& aus)
{
    aus << "#Anzahl der Kanons nach Zahl der Noten\n#Noten\tKanons\n";
    for (std::size_t n = 0; n < zahlen.kanons.size(); ++n) {
        aus << n + 1 << "\t" << zahlen.kanons[n] << "\n";
    }
    if (zahlen.wachstumsrate == 0) {
        aus << "#Wachstumsrate 0\n#Kein Kanon laesst sich beliebig fortsetzen." << std::endl;
        return;
    }
    aus << "#Wachstumsrate " << rate_als_text(zahlen.wachstumsrate) << std::endl;
}

std::string rate_als_text(double rate)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", rate);
    return text;
}

} // namespace kanongraph
