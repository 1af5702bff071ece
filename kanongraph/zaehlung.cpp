// Counting canons on the merged graph. Counts are exact big integers, pushed along the edges
// one length after the other. The growth rate is the spectral radius of the graph (with end
// marks of the part the counts walk), found per strongly connected component: a merged node's
// successors fall into the same classes as those of every node it stands for, so the merged
// graph keeps the radius of the linked tree.
#include "zaehlung.h"

#include "bauplatz.h"
#include "fortschritt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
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

nachbarschaft nachbarschaft_bilden(const bauplatz& platz, int grundklasse)
{
    const int knoten_vergeben = platz.knoten_vergeben();
    std::vector<int> dicht(static_cast<std::size_t>(knoten_vergeben), -1);
    int anzahl = 0;
    for (int i = 0; i < knoten_vergeben; ++i) {
        if (platz.knoten_bei(i).vertreter == &platz.knoten_bei(i)) {
            dicht[static_cast<std::size_t>(i)] = anzahl++;
        }
    }
    auto nummer = [&](const knoten* k) { return dicht[static_cast<std::size_t>(platz.index_von(k->vertreter))]; };
    nachbarschaft n;
    n.anfang.reserve(static_cast<std::size_t>(anzahl) + 1);
    for (int i = 0; i < knoten_vergeben; ++i) {
        if (dicht[static_cast<std::size_t>(i)] < 0) {
            continue;
        }
        n.anfang.push_back(static_cast<int>(n.ziel.size()));
        if (platz.art().schlussmarken) {
            n.endet.push_back(static_cast<char>(platz.knoten_bei(i).schluss));
        }
        for (const listenelement* e = platz.knoten_bei(i).wohin; e != nullptr; e = e->naechstes) {
            n.ziel.push_back(nummer(e->kn));
        }
    }
    n.anfang.push_back(static_cast<int>(n.ziel.size()));
    for (const listenelement* e = platz.wurzel().wohin; e != nullptr; e = e->naechstes) {
        if (e->kn != nullptr && (!platz.art().tonal || e->kn->tonklasse == grundklasse)) {
            n.von_wurzel.push_back(nummer(e->kn));
        }
    }
    if (platz.art().schlussmarken) {
        n.einton = platz.art().einton[static_cast<std::size_t>(platz.art().tonal ? grundklasse : 0)] ? 1 : 0;
    }
    return n;
}

int knotenzahl(const nachbarschaft& n)
{
    return static_cast<int>(n.anfang.size()) - 1;
}

// ---------------------------------------------------------------- counts

// One length further: every node's count goes to each of its successors.
template <typename Zahl>
void weiterschieben(const nachbarschaft& n, const std::vector<Zahl>& jetzt, std::vector<Zahl>& danach)
{
    for (Zahl& wert : danach) {
        wert = 0;
    }
    for (std::size_t k = 0; k < jetzt.size(); ++k) {
        if (jetzt[k] == 0) {
            continue;
        }
        for (int e = n.anfang[k]; e < n.anfang[k + 1]; ++e) {
            danach[static_cast<std::size_t>(n.ziel[static_cast<std::size_t>(e)])] += jetzt[k];
        }
    }
}

// Counts fit a 128-bit word while every one stays below 2^100: a node has fewer than 2^27
// predecessors, so no sum of them overflows. Beyond that the counts go on as big integers.
__extension__ typedef unsigned __int128 kurze_zahl;
constexpr kurze_zahl kurze_grenze = static_cast<kurze_zahl>(1) << 100;

mpz_class als_grosse_zahl(kurze_zahl wert)
{
    mpz_class zahl(static_cast<unsigned long>(wert >> 64));
    zahl <<= 64;
    zahl += static_cast<unsigned long>(wert & ~0UL);
    return zahl;
}

// Counts beyond 128 bits: every node's count in a row of the same number of limbs, least
// significant first. The rows keep their top limb free, so that
// no sum of fewer than 2^64 predecessors can overflow, and grow by a limb when it fills.
class lange_zaehlung
{
public:
    explicit lange_zaehlung(const std::vector<kurze_zahl>& kurz) : m_breite(3), m_jetzt(kurz.size() * m_breite, 0)
    {
        for (std::size_t k = 0; k < kurz.size(); ++k) {
            m_jetzt[k * m_breite] = static_cast<mp_limb_t>(kurz[k]);
            m_jetzt[k * m_breite + 1] = static_cast<mp_limb_t>(kurz[k] >> 64);
        }
    }

    // The sum over the nodes a melody may end on (all when `endet` is empty).
    mpz_class summe(const std::vector<char>& endet) const
    {
        std::vector<mp_limb_t> summe(m_breite + 1, 0);
        for (std::size_t k = 0; k * m_breite < m_jetzt.size(); ++k) {
            if (!endet.empty() && endet[k] == 0) {
                continue;
            }
            const mp_limb_t uebertrag =
                mpn_add_n(summe.data(), summe.data(), &m_jetzt[k * m_breite], static_cast<mp_size_t>(m_breite));
            summe[m_breite] += uebertrag;
        }
        mpz_class ergebnis;
        mpz_import(ergebnis.get_mpz_t(), summe.size(), -1, sizeof(mp_limb_t), 0, 0, summe.data());
        return ergebnis;
    }

    void weiterschieben(const nachbarschaft& n)
    {
        std::vector<mp_limb_t> danach(m_jetzt.size(), 0);
        const auto b = static_cast<mp_size_t>(m_breite);
        bool oben_belegt = false;
        static_assert(sizeof(mp_limb_t) == 8, "rows of 64-bit limbs");
        for (std::size_t k = 0; k * m_breite < m_jetzt.size(); ++k) {
            const mp_limb_t* wert = &m_jetzt[k * m_breite];
            if (mpn_zero_p(wert, b) != 0) {
                continue;
            }
            for (int e = n.anfang[k]; e < n.anfang[k + 1]; ++e) {
                mp_limb_t* ziel = &danach[static_cast<std::size_t>(n.ziel[static_cast<std::size_t>(e)]) * m_breite];
                addieren(ziel, wert);
                oben_belegt = oben_belegt || ziel[m_breite - 1] != 0;
            }
        }
        m_jetzt.swap(danach);
        if (oben_belegt) {
            verbreitern();
        }
    }

private:
    // ziel += wert over one row; inline, since rows are a few limbs and there is one call per edge.
    void addieren(mp_limb_t* ziel, const mp_limb_t* wert) const
    {
        kurze_zahl uebertrag = 0;
        for (std::size_t i = 0; i < m_breite; ++i) {
            uebertrag += static_cast<kurze_zahl>(ziel[i]) + wert[i];
            ziel[i] = static_cast<mp_limb_t>(uebertrag);
            uebertrag >>= 64;
        }
    }

    void verbreitern()
    {
        const std::size_t breiter = m_breite + 1;
        std::vector<mp_limb_t> neu(m_jetzt.size() / m_breite * breiter, 0);
        for (std::size_t k = 0; k * m_breite < m_jetzt.size(); ++k) {
            std::copy_n(&m_jetzt[k * m_breite], m_breite, &neu[k * breiter]);
        }
        m_breite = breiter;
        m_jetzt.swap(neu);
    }

    std::size_t m_breite;           // limbs per node
    std::vector<mp_limb_t> m_jetzt; // the counts of the current length
};

// One length counted; kept out of line, so that the loops around it compile as without it.
[[gnu::noinline]] void gezaehlt(fortschritt& meldung, int noten)
{
    meldung.melden(noten);
}

std::vector<mpz_class> pfade_zaehlen(const nachbarschaft& n, int bis_noten, fortschritt& meldung)
{
    // The single note 0 is the beginning of every admissible window, and a melody only if one
    // exists; with end marks when its own canon passes.
    std::vector<mpz_class> kanons{mpz_class(n.einton >= 0 ? n.einton : n.von_wurzel.empty() ? 0 : 1)};
    std::vector<kurze_zahl> kurz(static_cast<std::size_t>(knotenzahl(n)), 0);
    std::vector<kurze_zahl> kurz_danach(kurz.size(), 0);
    for (int k : n.von_wurzel) {
        kurz[static_cast<std::size_t>(k)] += 1;
    }
    int noten = 2;
    for (; noten <= bis_noten; ++noten) {
        gezaehlt(meldung, noten - 1);
        kurze_zahl summe = 0;
        kurze_zahl groesste = 0;
        for (std::size_t k = 0; k < kurz.size(); ++k) {
            const kurze_zahl wert = kurz[k];
            summe += n.endet.empty() || n.endet[k] != 0 ? wert : 0;
            groesste = wert > groesste ? wert : groesste;
        }
        if (groesste >= kurze_grenze || summe >= (kurze_grenze << 20)) {
            break;
        }
        kanons.push_back(als_grosse_zahl(summe));
        if (noten < bis_noten) {
            weiterschieben(n, kurz, kurz_danach);
            std::swap(kurz, kurz_danach);
        }
    }
    if (noten <= bis_noten) {
        lange_zaehlung lang(kurz);
        for (; noten <= bis_noten; ++noten) {
            gezaehlt(meldung, noten - 1);
            kanons.push_back(lang.summe(n.endet));
            if (noten < bis_noten) {
                lang.weiterschieben(n);
            }
        }
    }
    kanons.resize(static_cast<std::size_t>(bis_noten));
    return kanons;
}

// ---------------------------------------------------------------- strongly connected components

// Tarjan's algorithm without recursion, since a graph may have millions of nodes.
// Returns the component of each node; components are numbered from 0.
std::vector<int> komponenten(const nachbarschaft& n, int& anzahl)
{
    const int knoten_anzahl = knotenzahl(n);
    std::vector<int> index(static_cast<std::size_t>(knoten_anzahl), -1);
    std::vector<int> tiefster(static_cast<std::size_t>(knoten_anzahl), 0);
    std::vector<int> komponente(static_cast<std::size_t>(knoten_anzahl), -1);
    std::vector<int> stapel;
    std::vector<std::pair<int, int>> aufruf; // node and the next of its edges to follow
    int zaehler = 0;
    anzahl = 0;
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

// Spectral radius of one component (its nodes, edges inside it) by power iteration on A + I,
// which is primitive for an irreducible A; the Collatz-Wielandt bounds min and max of
// (A+I)x / x enclose the radius plus one, and the iteration stops once they agree.
double spektralradius(const nachbarschaft& n, const std::vector<int>& komponente, int k,
                      const std::vector<int>& glieder)
{
    std::vector<double> x(glieder.size(), 1.0);
    std::vector<double> y(glieder.size());
    std::vector<std::pair<int, int>> kanten; // edges inside the component, in local numbers
    {
        std::vector<int> ort(komponente.size(), -1);
        for (std::size_t i = 0; i < glieder.size(); ++i) {
            ort[static_cast<std::size_t>(glieder[i])] = static_cast<int>(i);
        }
        for (std::size_t i = 0; i < glieder.size(); ++i) {
            const auto v = static_cast<std::size_t>(glieder[i]);
            for (int e = n.anfang[v]; e < n.anfang[v + 1]; ++e) {
                const int w = n.ziel[static_cast<std::size_t>(e)];
                if (komponente[static_cast<std::size_t>(w)] == k) {
                    kanten.emplace_back(static_cast<int>(i), ort[static_cast<std::size_t>(w)]);
                }
            }
        }
    }
    double unten = 0;
    double oben = 0;
    for (int runde = 0; runde < 100000; ++runde) {
        y = x;
        for (const auto& [von, nach] : kanten) {
            y[static_cast<std::size_t>(nach)] += x[static_cast<std::size_t>(von)];
        }
        unten = HUGE_VAL;
        oben = 0;
        double groesstes = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double verhaeltnis = y[i] / x[i];
            unten = std::min(unten, verhaeltnis);
            oben = std::max(oben, verhaeltnis);
            groesstes = std::max(groesstes, y[i]);
        }
        if (oben - unten <= 1e-12 * oben) {
            break;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = std::max(y[i] / groesstes, 1e-300);
        }
    }
    return (unten + oben) / 2 - 1;
}

// ---------------------------------------------------------------- the part counted

// Marks k seen and puts it on `offen` unless it was seen before.
void besuchen(std::vector<char>& gesehen, std::vector<int>& offen, int k)
{
    if (gesehen[static_cast<std::size_t>(k)] == 0) {
        gesehen[static_cast<std::size_t>(k)] = 1;
        offen.push_back(k);
    }
}

// The nodes a walk from the count's first nodes reaches.
std::vector<char> erreichbar_vom_anfang(const nachbarschaft& n)
{
    std::vector<char> erreicht(static_cast<std::size_t>(knotenzahl(n)), 0);
    std::vector<int> offen;
    for (int k : n.von_wurzel) {
        besuchen(erreicht, offen, k);
    }
    while (!offen.empty()) {
        const auto k = static_cast<std::size_t>(offen.back());
        offen.pop_back();
        for (int e = n.anfang[k]; e < n.anfang[k + 1]; ++e) {
            besuchen(erreicht, offen, n.ziel[static_cast<std::size_t>(e)]);
        }
    }
    return erreicht;
}

// Of the nodes in `erreicht`, those from which a walk within them reaches a marked node.
std::vector<char> erreichen_eine_marke(const nachbarschaft& n, const std::vector<char>& erreicht)
{
    const auto anzahl = static_cast<std::size_t>(knotenzahl(n));
    // The predecessors of node k: woher[vorn[k]] to woher[vorn[k+1]-1].
    std::vector<int> vorn(anzahl + 1, 0);
    for (int w : n.ziel) {
        ++vorn[static_cast<std::size_t>(w) + 1];
    }
    for (std::size_t k = 0; k < anzahl; ++k) {
        vorn[k + 1] += vorn[k];
    }
    std::vector<int> woher(n.ziel.size());
    std::vector<int> frei(vorn.begin(), vorn.end() - 1);
    for (std::size_t k = 0; k < anzahl; ++k) {
        for (int e = n.anfang[k]; e < n.anfang[k + 1]; ++e) {
            woher[static_cast<std::size_t>(frei[static_cast<std::size_t>(n.ziel[static_cast<std::size_t>(e)])]++)] =
                static_cast<int>(k);
        }
    }
    std::vector<char> ja(anzahl, 0);
    std::vector<int> offen;
    for (std::size_t k = 0; k < anzahl; ++k) {
        if (erreicht[k] != 0 && n.endet[k] != 0) {
            besuchen(ja, offen, static_cast<int>(k));
        }
    }
    while (!offen.empty()) {
        const auto k = static_cast<std::size_t>(offen.back());
        offen.pop_back();
        for (int p = vorn[k]; p < vorn[k + 1]; ++p) {
            const int v = woher[static_cast<std::size_t>(p)];
            if (erreicht[static_cast<std::size_t>(v)] != 0) {
                besuchen(ja, offen, v);
            }
        }
    }
    return ja;
}

// The nodes in `behalten`, numbered anew in their order, with the edges among them.
nachbarschaft teilgraph(const nachbarschaft& n, const std::vector<char>& behalten)
{
    std::vector<int> neu(behalten.size(), -1);
    int behaltene = 0;
    for (std::size_t k = 0; k < behalten.size(); ++k) {
        neu[k] = behalten[k] != 0 ? behaltene++ : -1;
    }
    nachbarschaft teil;
    for (std::size_t k = 0; k < behalten.size(); ++k) {
        if (neu[k] < 0) {
            continue;
        }
        teil.anfang.push_back(static_cast<int>(teil.ziel.size()));
        for (int e = n.anfang[k]; e < n.anfang[k + 1]; ++e) {
            const int w = neu[static_cast<std::size_t>(n.ziel[static_cast<std::size_t>(e)])];
            if (w >= 0) {
                teil.ziel.push_back(w);
            }
        }
    }
    teil.anfang.push_back(static_cast<int>(teil.ziel.size()));
    return teil;
}

// The part of a graph with end marks that the counts walk: the nodes reachable from where they
// start from which a marked node can be reached.
nachbarschaft gezaehlter_teil(const nachbarschaft& n)
{
    return teilgraph(n, erreichen_eine_marke(n, erreichbar_vom_anfang(n)));
}

// ---------------------------------------------------------------- growth rate

double wachstumsrate(const nachbarschaft& n)
{
    int anzahl = 0;
    const std::vector<int> komponente = komponenten(n, anzahl);
    std::vector<std::vector<int>> glieder(static_cast<std::size_t>(anzahl));
    for (std::size_t v = 0; v < komponente.size(); ++v) {
        glieder[static_cast<std::size_t>(komponente[v])].push_back(static_cast<int>(v));
    }
    double groesste = 0;
    for (int k = 0; k < anzahl; ++k) {
        const std::vector<int>& g = glieder[static_cast<std::size_t>(k)];
        bool kreis = g.size() > 1;
        const auto v = static_cast<std::size_t>(g[0]);
        for (int e = n.anfang[v]; !kreis && e < n.anfang[v + 1]; ++e) {
            kreis = n.ziel[static_cast<std::size_t>(e)] == g[0];
        }
        if (kreis) {
            groesste = std::max(groesste, spektralradius(n, komponente, k, g));
        }
    }
    return groesste;
}

} // namespace

kanonzahlen kanons_zaehlen(const bauplatz& platz, int bis_noten, int grundklasse)
{
    fortschritt still(nullptr, "", "");
    return kanons_zaehlen(platz, bis_noten, grundklasse, still);
}

kanonzahlen kanons_zaehlen(const bauplatz& platz, int bis_noten, int grundklasse, fortschritt& meldung)
{
    const nachbarschaft n = nachbarschaft_bilden(platz, grundklasse);
    kanonzahlen zahlen;
    zahlen.kanons = pfade_zaehlen(n, bis_noten, meldung);
    zahlen.wachstumsrate = n.endet.empty() ? wachstumsrate(n) : wachstumsrate(gezaehlter_teil(n));
    return zahlen;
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
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", zahlen.wachstumsrate);
    aus << "#Wachstumsrate " << text << std::endl;
}

} // namespace kanongraph
