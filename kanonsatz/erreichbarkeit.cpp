// Feasibility of the ordinary walk under limits. A key stands for every stand of the melody
// that the limits treat alike (melodievorgaben::schluessel); the keys are numbered once, with
// a table of where each step leads. Level r of node k is a bitset over the keys: bit q is set
// when, after reaching k in key q, r more nodes can finish an allowed melody. Level r + 1 of k
// is the union over k's successors j of the keys that j's step leads into j's level r.
#include "erreichbarkeit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "fortschritt.h"

namespace kanonsatz {

namespace {

constexpr int schrittzahl = 15; // steps from -7 to 7

std::size_t woerter_fuer(long schluesselzahl)
{
    return static_cast<std::size_t>((schluesselzahl + 63) / 64);
}

// The keys a melody can reach from its first note with the graph's steps: the first is the
// first note's, and weiter[schritt + 7][q] is the key after that step, -1 when it breaks a
// limit, lifts the pitch beyond tonschranke (only when the key holds an unbounded pitch) or
// repeats a pitch more often than the graph's runs of steps 0 allow.
struct schluesselraum {
    std::vector<std::vector<int>> weiter;
    std::vector<char> am_ziel;
    bool vollstaendig = true;
};

schluesselraum aufzaehlen(const melodievorgaben& vorgaben, const std::vector<int>& schritte, long tonschranke,
                          int laengster_lauf, long hoechstens)
{
    schluesselraum raum;
    raum.weiter.assign(schrittzahl, {});
    std::vector<melodievorgaben::stand> vertreter{melodievorgaben::anfang()};
    std::unordered_map<std::uint64_t, int> nummer{{vorgaben.schluessel(vertreter[0]), 0}};
    for (std::size_t q = 0; q < vertreter.size(); ++q) {
        for (int schritt : schritte) {
            melodievorgaben::stand s = vertreter[q];
            int ziel = -1;
            if (vorgaben.weiter(s, schritt) && (!vorgaben.ton_unbegrenzt() || std::abs(s.ton) <= tonschranke) &&
                s.lauf <= laengster_lauf) {
                const auto eintrag = nummer.emplace(vorgaben.schluessel(s), static_cast<int>(vertreter.size()));
                if (eintrag.second)
                    vertreter.push_back(s);
                ziel = eintrag.first->second;
            }
            raum.weiter[static_cast<std::size_t>(schritt + 7)].push_back(ziel);
        }
        if (static_cast<long>(vertreter.size()) > hoechstens) {
            raum.vollstaendig = false;
            return raum;
        }
    }
    for (const melodievorgaben::stand& s : vertreter)
        raum.am_ziel.push_back(vorgaben.am_ziel(s) ? 1 : 0);
    return raum;
}

// The memory of the tables: the key tables with their numbering, and the levels with two more
// for the level under construction and the keys carried back through each node's step.
long speicherbedarf(long schluesselzahl, std::size_t schritte, int knotenzahl, long ebenen)
{
    const long ebene = static_cast<long>(woerter_fuer(schluesselzahl)) * knotenzahl * 8;
    return schluesselzahl * static_cast<long>(4 * schritte + 48) + (ebenen + 2) * ebene;
}

// Above this pitch no melody of `laenge` notes that ends on its first pitch can stand: it must
// be reached from the first note and led back, by steps of at most groesster each.
// The most keys whose tables fit in `speicher` beside `ebenen` levels.
long hoechste_schluesselzahl(long speicher, std::size_t schritte, int knotenzahl, long ebenen)
{
    long unten = 0;
    long oben = speicher;
    while (unten < oben) {
        const long mitte = unten + (oben - unten + 1) / 2;
        if (speicherbedarf(mitte, schritte, knotenzahl, ebenen) <= speicher)
            unten = mitte;
        else
            oben = mitte - 1;
    }
    return unten;
}

// The most notes of one pitch in a row that a walk of the graph can sing: the first note and
// the longest run of nodes of step 0; INT_MAX when such nodes form a cycle.
int laengster_lauf_im(const std::vector<int>& schritt, const std::vector<int>& anfang,
                      const std::vector<int>& nachfolger)
{
    // Longest run ending at each node of step 0, by depth-first search; 0 unvisited, -1 open.
    const std::size_t n = schritt.size();
    std::vector<int> lauf(n, 0);
    int laengster = 1;
    std::vector<std::pair<std::size_t, int>> stapel;
    for (std::size_t wurzel = 0; wurzel < n; ++wurzel) {
        if (schritt[wurzel] != 0 || lauf[wurzel] != 0)
            continue;
        stapel.emplace_back(wurzel, anfang[wurzel]);
        lauf[wurzel] = -1;
        while (!stapel.empty()) {
            auto& [k, p] = stapel.back();
            if (p == anfang[k + 1]) {
                int bester = 1;
                for (int q = anfang[k]; q < anfang[k + 1]; ++q) {
                    const auto j = static_cast<std::size_t>(nachfolger[static_cast<std::size_t>(q)]);
                    if (schritt[j] == 0)
                        bester = std::max(bester, lauf[j] + 1);
                }
                lauf[k] = bester;
                laengster = std::max(laengster, bester + 1);
                stapel.pop_back();
                continue;
            }
            const auto j = static_cast<std::size_t>(nachfolger[static_cast<std::size_t>(p++)]);
            if (schritt[j] != 0)
                continue;
            if (lauf[j] == -1)
                return INT_MAX;
            if (lauf[j] == 0) {
                lauf[j] = -1;
                stapel.emplace_back(j, anfang[j]);
            }
        }
    }
    return laengster;
}

long tonschranke_fuer(int laenge, int groesster)
{
    return static_cast<long>(groesster) * ((laenge - 1) / 2);
}

} // namespace

erreichbarkeit::erreichbarkeit(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, long speicher,
                               std::ostream* terminal, const randknoten& rand)
    : m_laenge(laenge), m_rand(rand)
{
    const int n = kanongraph.get_anzahl_knoten();
    m_anfang.push_back(0);
    for (int k = 0; k < n; ++k) {
        const knoten& kn = kanongraph.get_knoten(k);
        m_schritt.push_back(kn.get_wert());
        for (int p = 0; p < kn.get_anzahl_adjazenzen(); ++p)
            m_nachfolger.push_back(kn.get_adjazenz_nummer(p));
        m_anfang.push_back(static_cast<int>(m_nachfolger.size()));
    }
    if (laenge == 1) { // the first note alone, when some node may begin
        m_moeglich =
            rand.anfang.empty() || std::any_of(rand.anfang.begin(), rand.anfang.end(), [](char ja) { return ja != 0; });
        return;
    }
    m_schritte_da = m_schritt;
    std::sort(m_schritte_da.begin(), m_schritte_da.end());
    m_schritte_da.erase(std::unique(m_schritte_da.begin(), m_schritte_da.end()), m_schritte_da.end());
    for (int s : m_schritte_da)
        m_groesster_schritt = std::max(m_groesster_schritt, std::abs(s));
    m_laengster_lauf = laengster_lauf_im(m_schritt, m_anfang, m_nachfolger);
    const bool summen = vorgaben.ton_unbegrenzt() && summen_berechnen(vorgaben, laenge, speicher, terminal);
    const int mit_summen = m_hoechste_laenge;
    if (!summen &&
        (!schluessel_aufzaehlen(vorgaben, laenge, speicher) || !ebenen_berechnen(laenge, speicher, terminal))) {
        m_vollstaendig = false;
        if (vorgaben.ton_unbegrenzt())
            m_hoechste_laenge = std::max(mit_summen, laengste_passende(vorgaben, laenge, speicher));
        m_weiter.clear();
        m_ebenen.clear();
        return;
    }
    for (int k = 0; k < n && !m_moeglich; ++k) {
        if (!darf_beginnen(k))
            continue;
        const int schritt = m_schritt[static_cast<std::size_t>(k)];
        const int q = weiter(m_schluessel_anfang, schritt);
        m_moeglich = q >= 0 && fortsetzbar(k, q, schritt, laenge - 2);
    }
}

// ---- Sums of the rest, for an ending on the first pitch without a range ----

// The keys without the pitch, and for every state the sums its rest can reach. When they do not
// fit, the lengths whose levels were computed still fit.
bool erreichbarkeit::summen_berechnen(const melodievorgaben& vorgaben, int laenge, long speicher,
                                      std::ostream* terminal)
{
    schluesselraum raum = aufzaehlen(vorgaben.ohne_schluss(), m_schritte_da, 0, m_laengster_lauf,
                                     hoechste_schluesselzahl(speicher, m_schritte_da.size(), 1, 0));
    if (!raum.vollstaendig)
        return false;
    m_weiter = std::move(raum.weiter);
    const schrittsummen::eingabe e{
        m_schritt, m_anfang, m_nachfolger, m_weiter, static_cast<int>(raum.am_ziel.size()), &m_rand.schluss};
    m_summen = std::make_unique<schrittsummen>(e, laenge - 1, speicher, terminal);
    if (m_summen->vollstaendig())
        return true;
    m_hoechste_laenge = m_summen->gueltige_ebenen() + 1;
    m_summen.reset();
    m_weiter.clear();
    return false;
}

// ---- Keys ----

bool erreichbarkeit::schluessel_aufzaehlen(const melodievorgaben& vorgaben, int laenge, long speicher)
{
    const int n = static_cast<int>(m_schritt.size());
    schluesselraum raum = aufzaehlen(vorgaben, m_schritte_da, tonschranke_fuer(laenge, m_groesster_schritt),
                                     m_laengster_lauf, hoechste_schluesselzahl(speicher, m_schritte_da.size(), n, 1));
    if (!raum.vollstaendig) {
        m_hoechste_laenge = 1;
        return false;
    }
    m_weiter = std::move(raum.weiter);
    m_schluesselzahl = static_cast<int>(raum.am_ziel.size());
    m_woerter = woerter_fuer(m_schluesselzahl);
    // Level 0 of every node that may end a melody: the keys at which it may end; none elsewhere.
    std::vector<std::uint64_t> ziel(m_woerter, 0);
    const std::vector<std::uint64_t> keiner(m_woerter, 0);
    for (int q = 0; q < m_schluesselzahl; ++q)
        if (raum.am_ziel[static_cast<std::size_t>(q)] != 0)
            ziel[static_cast<std::size_t>(q / 64)] |= std::uint64_t{1} << (q % 64);
    m_ebenen.emplace_back();
    m_ebenen[0].reserve(m_woerter * static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const std::vector<std::uint64_t>& ebene0 = m_rand.darf_enden(k) ? ziel : keiner;
        m_ebenen[0].insert(m_ebenen[0].end(), ebene0.begin(), ebene0.end());
    }
    m_gespeichert = 1;
    return true;
}

// A key of unbounded pitch grows with the length: the longest length whose keys and levels
// fit, should the levels not repeat.
int erreichbarkeit::laengste_passende(const melodievorgaben& vorgaben, int laenge, long speicher) const
{
    const int n = static_cast<int>(m_schritt.size());
    int unten = 1;
    int oben = laenge - 1;
    while (unten < oben) {
        const int mitte = unten + (oben - unten + 1) / 2;
        const long hoechstens = hoechste_schluesselzahl(speicher, m_schritte_da.size(), n, mitte - 1);
        if (aufzaehlen(vorgaben, m_schritte_da, tonschranke_fuer(mitte, m_groesster_schritt), m_laengster_lauf,
                       hoechstens)
                .vollstaendig)
            unten = mitte;
        else
            oben = mitte - 1;
    }
    return unten;
}

// ---- Levels ----

bool erreichbarkeit::ebenen_berechnen(int laenge, long speicher, std::ostream* terminal)
{
    const std::size_t n = m_schritt.size();
    const std::size_t w = m_woerter;
    const long je_ebene = static_cast<long>(w * n * 8);
    const long feste = speicherbedarf(m_schluesselzahl, m_schritte_da.size(), static_cast<int>(n), 0);
    std::vector<std::uint64_t> zurueck(w * n); // per node: the keys its step leads into its level
    std::vector<std::size_t> pruefsummen{
        std::hash<std::string_view>()({reinterpret_cast<const char*>(m_ebenen[0].data()), m_ebenen[0].size() * 8})};
    fortschritt zeile(terminal, "Tabellen", "Noten", laenge - 1);
    for (int rest = 1; rest <= laenge - 2; ++rest) {
        zeile.melden(rest);
        const std::vector<std::uint64_t>& vorige = m_ebenen.back();
        std::fill(zurueck.begin(), zurueck.end(), 0);
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint64_t* von = vorige.data() + j * w;
            if (std::all_of(von, von + w, [](std::uint64_t x) { return x == 0; }))
                continue;
            const std::vector<int>& nach = m_weiter[static_cast<std::size_t>(m_schritt[j] + 7)];
            std::uint64_t* hin = zurueck.data() + j * w;
            for (int q = 0; q < m_schluesselzahl; ++q) {
                const int z = nach[static_cast<std::size_t>(q)];
                if (z >= 0 && (von[z / 64] >> (z % 64) & 1) != 0)
                    hin[q / 64] |= std::uint64_t{1} << (q % 64);
            }
        }
        std::vector<std::uint64_t> neu(w * n, 0);
        for (std::size_t k = 0; k < n; ++k)
            for (int p = m_anfang[k]; p < m_anfang[k + 1]; ++p) {
                const std::uint64_t* von =
                    zurueck.data() + static_cast<std::size_t>(m_nachfolger[static_cast<std::size_t>(p)]) * w;
                for (std::size_t i = 0; i < w; ++i)
                    neu[k * w + i] |= von[i];
            }
        const std::size_t summe =
            std::hash<std::string_view>()({reinterpret_cast<const char*>(neu.data()), neu.size() * 8});
        for (int frueher = 0; frueher < m_gespeichert; ++frueher)
            if (pruefsummen[static_cast<std::size_t>(frueher)] == summe &&
                m_ebenen[static_cast<std::size_t>(frueher)] == neu) {
                m_vorlauf = frueher;
                m_periode = rest - frueher;
                return true;
            }
        if (feste + (m_gespeichert + 1) * je_ebene > speicher) {
            m_hoechste_laenge = m_gespeichert + 1;
            return false;
        }
        m_ebenen.push_back(std::move(neu));
        pruefsummen.push_back(summe);
        ++m_gespeichert;
    }
    return true;
}

int erreichbarkeit::ebene(int rest) const
{
    if (rest < m_gespeichert)
        return rest;
    return m_vorlauf + (rest - m_vorlauf) % m_periode;
}

bool erreichbarkeit::gesetzt(int ebene_nummer, int knoten_nummer, int schluessel) const
{
    const std::uint64_t wort =
        m_ebenen[static_cast<std::size_t>(ebene_nummer)]
                [static_cast<std::size_t>(knoten_nummer) * m_woerter + static_cast<std::size_t>(schluessel / 64)];
    return (wort >> (schluessel % 64) & 1) != 0;
}

// ---- Drawing ----

folge erreichbarkeit::ziehen(zufall& quelle) const
{
    std::vector<int> werte{0};
    werte.reserve(static_cast<std::size_t>(m_laenge));
    if (m_laenge == 1)
        return folge(1, werte.data());
    std::vector<int> moegliche;  // the nodes that can still finish
    std::vector<int> schluessel; // and the key at each
    const auto sammeln = [&](int k, int q, int rest) {
        const int z = weiter(q, m_schritt[static_cast<std::size_t>(k)]);
        if (z >= 0 && fortsetzbar(k, z, werte.back() + m_schritt[static_cast<std::size_t>(k)], rest)) {
            moegliche.push_back(k);
            schluessel.push_back(z);
        }
    };
    for (int k = 0; k < static_cast<int>(m_schritt.size()); ++k)
        if (darf_beginnen(k))
            sammeln(k, m_schluessel_anfang, m_laenge - 2);
    // The start node is always drawn, as the walk without limits draws it.
    std::size_t wahl = static_cast<std::size_t>(quelle.zufallszahl_bis(static_cast<int>(moegliche.size())));
    int k = moegliche[wahl];
    int q = schluessel[wahl];
    werte.push_back(m_schritt[static_cast<std::size_t>(k)]);
    for (int rest = m_laenge - 3; rest >= 0; --rest) {
        moegliche.clear();
        schluessel.clear();
        for (int p = m_anfang[static_cast<std::size_t>(k)]; p < m_anfang[static_cast<std::size_t>(k) + 1]; ++p)
            sammeln(m_nachfolger[static_cast<std::size_t>(p)], q, rest);
        wahl = moegliche.size() == 1
                   ? 0
                   : static_cast<std::size_t>(quelle.zufallszahl_bis(static_cast<int>(moegliche.size())));
        k = moegliche[wahl];
        q = schluessel[wahl];
        werte.push_back(werte.back() + m_schritt[static_cast<std::size_t>(k)]);
    }
    return folge(static_cast<int>(werte.size()), werte.data());
}

} // namespace kanonsatz
