// Counting and drawing melodies under limits. The states of one level are deduplicated by what
// decides their future: the node (or node set) and the limits' key of the melody's stand; so
// two different walks that spell one melody meet in one state of art::melodien, and a melody
// is counted once. Counts are exact big integers; a draw picks among them with an exact
// uniform big number, so no melody is favoured by rounding.
#include "melodiezaehlung.h"

#include "fortschritt.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>

namespace kanonsatz {

namespace {

// Random bits of one draw of the generator: RAND_MAX is 2^k - 1.
int bits_je_zufallszahl()
{
    int bits = 0;
    for (unsigned long long grenze = static_cast<unsigned long long>(RAND_MAX) + 1; grenze > 1; grenze >>= 1)
        ++bits;
    return bits;
}

// Key of a state within one level.
struct zustandsschluessel {
    int automat;
    std::uint64_t stand;
    std::uint64_t schluss; // the cadence's part of the stand, 0 without one
};

// The places of one level's states by their key, as first met: open addressing in one array, so
// that a level of millions of states costs no allocation per state.
class zustandstabelle
{
public:
    explicit zustandstabelle(std::size_t erwartet)
    {
        std::size_t groesse = 16;
        while (groesse < 2 * erwartet)
            groesse *= 2;
        m_plaetze.assign(groesse, frei);
    }

    // The place of `schluessel`; entered as `neu` when it is not there yet.
    int eintragen(const zustandsschluessel& schluessel, int neu)
    {
        if (2 * (m_belegt + 1) > m_plaetze.size())
            verdoppeln();
        eintrag& e = m_plaetze[suchen(schluessel)];
        if (e.platz < 0) {
            e = eintrag{schluessel.stand, schluessel.schluss, schluessel.automat, neu};
            ++m_belegt;
        }
        return e.platz;
    }

private:
    struct eintrag {
        std::uint64_t stand;
        std::uint64_t schluss;
        int automat;
        int platz; // -1: free
        bool traegt(const zustandsschluessel& k) const
        {
            return automat == k.automat && stand == k.stand && schluss == k.schluss;
        }
    };
    static constexpr eintrag frei{0, 0, 0, -1};

    // The slot holding `schluessel`, or the free slot where it belongs.
    std::size_t suchen(const zustandsschluessel& k) const
    {
        const std::uint64_t h =
            (k.stand * std::uint64_t{0x9E3779B97F4A7C15} ^ k.schluss) * std::uint64_t{0xC2B2AE3D27D4EB4F} ^
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.automat));
        const std::size_t maske = m_plaetze.size() - 1;
        std::size_t i = static_cast<std::size_t>((h * std::uint64_t{0x9E3779B97F4A7C15}) >> 32) & maske;
        while (m_plaetze[i].platz >= 0 && !m_plaetze[i].traegt(k))
            i = (i + 1) & maske;
        return i;
    }

    void verdoppeln()
    {
        std::vector<eintrag> alt(2 * m_plaetze.size(), frei);
        alt.swap(m_plaetze);
        for (const eintrag& e : alt)
            if (e.platz >= 0)
                m_plaetze[suchen(zustandsschluessel{e.automat, e.stand, e.schluss})] = e;
    }

    std::vector<eintrag> m_plaetze; // a power of two, at most half of them taken
    std::size_t m_belegt = 0;
};

// Per node its strongly connected part (Tarjan's algorithm without recursion), -1 for a node
// on no cycle: a closed walk never leaves the part of its first node.
std::vector<int> kreisteile(const std::vector<std::vector<int>>& nachfolger)
{
    const std::size_t n = nachfolger.size();
    std::vector<int> teil(n, -1), index(n, -1), tiefster(n, 0);
    std::vector<char> auf_stapel(n, 0);
    std::vector<int> stapel;
    std::vector<std::pair<int, std::size_t>> pfad; // node and its next successor to look at
    int zaehler = 0;
    int teile = 0;
    for (std::size_t wurzel = 0; wurzel < n; ++wurzel) {
        if (index[wurzel] >= 0)
            continue;
        pfad.emplace_back(static_cast<int>(wurzel), 0);
        while (!pfad.empty()) {
            const auto v = static_cast<std::size_t>(pfad.back().first);
            if (pfad.back().second == 0 && index[v] < 0) {
                index[v] = tiefster[v] = zaehler++;
                stapel.push_back(static_cast<int>(v));
                auf_stapel[v] = 1;
            }
            if (pfad.back().second < nachfolger[v].size()) {
                const auto w = static_cast<std::size_t>(nachfolger[v][pfad.back().second++]);
                if (index[w] < 0)
                    pfad.emplace_back(static_cast<int>(w), 0);
                else if (auf_stapel[w] != 0)
                    tiefster[v] = std::min(tiefster[v], index[w]);
                continue;
            }
            pfad.pop_back();
            if (!pfad.empty()) {
                const auto u = static_cast<std::size_t>(pfad.back().first);
                tiefster[u] = std::min(tiefster[u], tiefster[v]);
            }
            if (tiefster[v] != index[v])
                continue;
            std::vector<int> mitglieder;
            for (int w = -1; w != static_cast<int>(v);) {
                w = stapel.back();
                stapel.pop_back();
                auf_stapel[static_cast<std::size_t>(w)] = 0;
                mitglieder.push_back(w);
            }
            const std::vector<int>& eigene = nachfolger[v];
            const bool kreis = mitglieder.size() > 1 || std::find(eigene.begin(), eigene.end(), v) != eigene.end();
            for (int w : mitglieder)
                teil[static_cast<std::size_t>(w)] = kreis ? teile : -1;
            ++teile;
        }
    }
    return teil;
}

} // namespace

mpz_class gleichverteilt_unter(const mpz_class& n, zufall& quelle)
{
    static const int bits_je_zug = bits_je_zufallszahl();
    const std::size_t bits = mpz_sizeinbase(n.get_mpz_t(), 2);
    for (;;) {
        mpz_class zahl = 0;
        std::size_t gezogen = 0;
        while (gezogen < bits) {
            zahl <<= static_cast<mp_bitcnt_t>(bits_je_zug);
            zahl += quelle.zufallszahl();
            gezogen += static_cast<std::size_t>(bits_je_zug);
        }
        zahl >>= static_cast<mp_bitcnt_t>(gezogen - bits);
        if (zahl < n)
            return zahl;
    }
}

std::size_t melodiezaehlung::mengen_hash::operator()(const std::vector<int>& menge) const
{
    std::uint64_t h = 1469598103934665603;
    for (int k : menge)
        h = (h ^ static_cast<std::uint64_t>(k)) * std::uint64_t{1099511628211};
    return static_cast<std::size_t>(h);
}

melodiezaehlung::melodiezaehlung(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, art wie,
                                 const zaehlgrenzen& bis, std::ostream* terminal, const randknoten& rand)
    : m_art(wie), m_rund(vorgaben.rund()), m_rand(rand), m_grenzen(bis), m_terminal(terminal), m_laenge(laenge),
      m_passende_ebenen(laenge)
{
    const int n = kanongraph.get_anzahl_knoten();
    m_schritt.resize(static_cast<std::size_t>(n));
    m_nachfolger.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const knoten& kn = kanongraph.get_knoten(k);
        m_schritt[static_cast<std::size_t>(k)] = kn.get_wert();
        for (int p = 0; p < kn.get_anzahl_adjazenzen(); ++p)
            m_nachfolger[static_cast<std::size_t>(k)].push_back(kn.get_adjazenz_nummer(p));
        m_groesster_schritt = std::max(m_groesster_schritt, static_cast<long>(std::abs(kn.get_wert())));
    }
    if (m_rund)
        m_teil = kreisteile(m_nachfolger);
    if (ebenen_aufbauen(vorgaben, laenge, terminal) && zaehlen(vorgaben, terminal))
        return;
    m_ebenen.clear();
    m_melodien.clear();
    m_moeglich.clear();
}

// A shorter melody never needs more states or larger counts, so the lengths that fit form a
// prefix. The levels that were built before a limit was hit fit as a melody of that length,
// which is tried first; otherwise the length is found by halving.
int melodiezaehlung::hoechste_laenge(const graph& kanongraph, const melodievorgaben& vorgaben) const
{
    fortschritt zeile(m_terminal, "Laengste moegliche Laenge suchen", "Versuche");
    long versuche = 0;
    const auto passt = [&](int laenge) {
        zeile.melden(++versuche);
        return melodiezaehlung(kanongraph, vorgaben, laenge, m_art, m_grenzen, nullptr, m_rand).vollstaendig();
    };
    const int vermutet = std::min(m_laenge - 1, m_passende_ebenen);
    if (vermutet >= 1 && passt(vermutet))
        return vermutet;
    int unten = 0;
    int oben = vermutet - 1;
    while (unten < oben) {
        const int mitte = unten + (oben - unten + 1) / 2;
        if (passt(mitte))
            unten = mitte;
        else
            oben = mitte - 1;
    }
    return unten;
}

// ---- The graph as an automaton over steps ----

// The entry of a walk that began on `anfang` and stands on `knoten`: the node itself, or for a
// round the pair, numbered as first met; -1 for a round that can no longer close.
int melodiezaehlung::eintrag_von(int anfang, int knoten)
{
    if (!m_rund)
        return knoten;
    const int teil = m_teil[static_cast<std::size_t>(anfang)];
    if (teil < 0 || m_teil[static_cast<std::size_t>(knoten)] != teil)
        return -1;
    const std::uint64_t schluessel =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(anfang)) << 32) | static_cast<std::uint32_t>(knoten);
    const auto [platz, neu] = m_paarnummer.emplace(schluessel, static_cast<int>(m_paare.size()));
    if (neu)
        m_paare.emplace_back(anfang, knoten);
    return platz->second;
}

int melodiezaehlung::menge_eintragen(std::vector<int>& menge)
{
    std::sort(menge.begin(), menge.end());
    menge.erase(std::unique(menge.begin(), menge.end()), menge.end());
    const auto gefunden = m_mengennummer.find(menge);
    if (gefunden != m_mengennummer.end())
        return gefunden->second;
    const int nummer = static_cast<int>(m_mengen.size());
    m_mengenelemente += static_cast<long>(menge.size());
    m_mengennummer.emplace(menge, nummer);
    m_mengen.push_back(menge);
    m_mengen_uebergaenge.emplace_back();
    m_uebergaenge_da.push_back(false);
    return nummer;
}

// The steps that lead on from a state and where to. State -1 is the start, before any node:
// every node that may begin a melody may come first. art::wege: a state is a node, and each
// successor is an edge of its own. art::melodien: a state is a set of nodes, and one step leads to the set of all
// successors of its members that carry that step. The list stays valid until the next call.
const std::vector<std::pair<int, int>>& melodiezaehlung::uebergaenge(int zustand)
{
    if (m_art == art::wege) {
        std::vector<std::pair<int, int>>& aus = m_knoten_uebergaenge;
        aus.clear();
        if (zustand < 0) {
            for (std::size_t k = 0; k < m_schritt.size(); ++k) {
                const int eintrag = eintrag_von(static_cast<int>(k), static_cast<int>(k));
                if (m_rand.darf_beginnen(static_cast<int>(k)) && eintrag >= 0)
                    aus.emplace_back(m_schritt[k], eintrag);
            }
        } else {
            const int anfang = m_rund ? m_paare[static_cast<std::size_t>(zustand)].first : 0;
            for (int ziel : m_nachfolger[static_cast<std::size_t>(knoten_von(zustand))]) {
                const int eintrag = eintrag_von(anfang, ziel);
                if (eintrag >= 0)
                    aus.emplace_back(m_schritt[static_cast<std::size_t>(ziel)], eintrag);
            }
        }
        return aus;
    }
    const auto eintrag = static_cast<std::size_t>(zustand + 1); // the start set is kept in front of the others
    if (m_uebergaenge_da[eintrag])
        return m_mengen_uebergaenge[eintrag];
    std::vector<std::pair<int, int>> aus;
    std::map<int, std::vector<int>> nach_schritt;
    auto hinzu = [&](int anfang, int ziel) {
        const int paar = eintrag_von(anfang, ziel);
        if (paar >= 0)
            nach_schritt[m_schritt[static_cast<std::size_t>(ziel)]].push_back(paar);
    };
    if (zustand < 0) {
        for (std::size_t k = 0; k < m_schritt.size(); ++k)
            if (m_rand.darf_beginnen(static_cast<int>(k)))
                hinzu(static_cast<int>(k), static_cast<int>(k));
    } else {
        for (int mitglied : m_mengen[static_cast<std::size_t>(zustand)]) {
            const int anfang = m_rund ? m_paare[static_cast<std::size_t>(mitglied)].first : 0;
            for (int ziel : m_nachfolger[static_cast<std::size_t>(knoten_von(mitglied))])
                hinzu(anfang, ziel);
        }
    }
    for (auto& [schritt, menge] : nach_schritt)
        aus.emplace_back(schritt, menge_eintragen(menge));
    m_mengen_uebergaenge[eintrag] = std::move(aus);
    m_uebergaenge_da[eintrag] = true;
    return m_mengen_uebergaenge[eintrag];
}

// ---- Levels ----

bool melodiezaehlung::ebenen_aufbauen(const melodievorgaben& vorgaben, int laenge, std::ostream* terminal)
{
    fortschritt zeile(terminal, "Melodien aufzaehlen", "Noten", laenge);
    // Sets are numbered from 0; transitions of set z are kept under z + 1, so shift by one.
    m_mengen_uebergaenge.emplace_back();
    m_uebergaenge_da.push_back(false);
    m_ebenen.assign(static_cast<std::size_t>(laenge), ebene{});
    m_ebenen[0].automat.push_back(-1);
    m_ebenen[0].staende.push_back(melodievorgaben::anfang());
    long zustaende = 1;
    // Without limits a state is its node or node set alone: found by number, not by hashing.
    const bool nur_automat = vorgaben.keine();
    std::vector<int> ort;
    for (int stufe = 0; stufe + 1 < laenge; ++stufe) {
        zeile.melden(stufe + 1);
        ebene& jetzt = m_ebenen[static_cast<std::size_t>(stufe)];
        ebene& naechste = m_ebenen[static_cast<std::size_t>(stufe + 1)];
        zustandstabelle gesehen(nur_automat ? 0 : jetzt.automat.size());
        const int rest = laenge - 2 - stufe; // steps after the one taken now
        for (std::size_t i = 0; i < jetzt.automat.size(); ++i) {
            jetzt.kinder_anfang.push_back(static_cast<int>(jetzt.kinder.size()));
            for (const auto& [schritt, ziel] : uebergaenge(jetzt.automat[i])) {
                melodievorgaben::stand s = jetzt.staende[i];
                if (!vorgaben.weiter(s, schritt) || !vorgaben.erreichbar(s, rest) ||
                    (m_rund && std::abs(s.ton) > m_groesster_schritt * (rest + 1L)))
                    continue;
                const int neuer_platz = static_cast<int>(naechste.automat.size());
                int platz = neuer_platz;
                if (nur_automat) {
                    if (static_cast<std::size_t>(ziel) >= ort.size())
                        ort.resize(static_cast<std::size_t>(ziel) + 1 + ort.size() / 2, -1);
                    int& bekannt = ort[static_cast<std::size_t>(ziel)];
                    if (bekannt < 0)
                        bekannt = neuer_platz;
                    platz = bekannt;
                } else {
                    const zustandsschluessel schluessel{ziel, vorgaben.schluessel(s), vorgaben.schluss_schluessel(s)};
                    platz = gesehen.eintragen(schluessel, neuer_platz);
                }
                if (platz == neuer_platz) {
                    naechste.automat.push_back(ziel);
                    naechste.staende.push_back(s);
                }
                jetzt.kinder.push_back(platz);
                jetzt.schritte.push_back(schritt);
            }
            if (static_cast<long>(m_mengen.size()) > m_grenzen.mengen) {
                m_grund = "mehr als " + std::to_string(m_grenzen.mengen) + " Knotenmengen";
                m_passende_ebenen = stufe + 1;
                return false;
            }
        }
        jetzt.kinder_anfang.push_back(static_cast<int>(jetzt.kinder.size()));
        for (std::size_t i = 0; nur_automat && i < naechste.automat.size(); ++i)
            ort[static_cast<std::size_t>(naechste.automat[i])] = -1;
        zustaende += static_cast<long>(naechste.automat.size());
        if (zustaende > m_grenzen.zustaende) {
            m_grund = "mehr als " + std::to_string(m_grenzen.zustaende) + " Zustaende";
            m_passende_ebenen = stufe + 1;
            return false;
        }
    }
    ebene& letzte = m_ebenen.back();
    letzte.kinder_anfang.assign(letzte.automat.size() + 1, 0);
    return true;
}

// From the last level back to the first: an entry's count is the sum of its children's.
// False when the counts together outgrow their memory limit.
bool melodiezaehlung::zaehlen(const melodievorgaben& vorgaben, std::ostream* terminal)
{
    long zahlbytes = 0;
    const std::size_t stufen = m_ebenen.size();
    if (m_art == art::melodien)
        m_melodien.resize(stufen);
    else
        m_moeglich.resize(stufen);
    fortschritt zeile(terminal, "Melodien zaehlen", "Noten", static_cast<long>(stufen));
    for (std::size_t stufe = stufen; stufe-- > 0;) {
        zeile.melden(static_cast<long>(stufen - stufe));
        const ebene& e = m_ebenen[stufe];
        const std::size_t anzahl = e.automat.size();
        if (m_art == art::melodien)
            m_melodien[stufe].assign(anzahl, mpz_class(0));
        else
            m_moeglich[stufe].assign(anzahl, 0);
        for (std::size_t i = 0; i < anzahl; ++i) {
            if (stufe + 1 == stufen) {
                const bool ziel = vorgaben.am_ziel(e.staende[i]) && darf_enden(e.automat[i], e.staende[i].ton);
                if (m_art == art::melodien)
                    m_melodien[stufe][i] = ziel ? 1 : 0;
                else
                    m_moeglich[stufe][i] = ziel ? 1 : 0;
                continue;
            }
            for (int k = e.kinder_anfang[i]; k < e.kinder_anfang[i + 1]; ++k) {
                const auto kind = static_cast<std::size_t>(e.kinder[static_cast<std::size_t>(k)]);
                if (m_art == art::melodien)
                    m_melodien[stufe][i] += m_melodien[stufe + 1][kind];
                else if (m_moeglich[stufe + 1][kind] != 0)
                    m_moeglich[stufe][i] = 1;
            }
            if (m_art == art::melodien)
                zahlbytes += static_cast<long>(sizeof(mpz_class) +
                                               mpz_size(m_melodien[stufe][i].get_mpz_t()) * sizeof(mp_limb_t));
        }
        if (zahlbytes > m_grenzen.zahlbytes) {
            m_grund = "die Zahlen brauchen mehr als " + std::to_string(m_grenzen.zahlbytes >> 20) + " MiB";
            return false;
        }
    }
    if (m_art == art::melodien)
        m_anzahl = m_melodien[0][0];
    else
        m_anzahl = m_moeglich[0][0];
    return true;
}

// Whether a melody at pitch `ton` may end in this state: some entry of it may end one; the
// start, before any node, when some node may begin one (a melody of one note; a round of one
// note also needs a node of step 0 that may end and follows itself).
bool melodiezaehlung::darf_enden(int zustand, int ton) const
{
    if (zustand < 0) {
        for (std::size_t k = 0; k < m_schritt.size(); ++k) {
            const int kn = static_cast<int>(k);
            const std::vector<int>& danach = m_nachfolger[k];
            const bool schleife = m_schritt[k] == 0 && std::find(danach.begin(), danach.end(), kn) != danach.end();
            if (m_rand.darf_beginnen(kn) && (!m_rund || (m_rand.darf_enden(kn) && schleife)))
                return true;
        }
        return m_schritt.empty() && !m_rund;
    }
    if (m_art == art::wege)
        return eintrag_darf_enden(zustand, ton);
    const std::vector<int>& menge = m_mengen[static_cast<std::size_t>(zustand)];
    return std::any_of(menge.begin(), menge.end(), [&](int eintrag) { return eintrag_darf_enden(eintrag, ton); });
}

bool melodiezaehlung::eintrag_darf_enden(int eintrag, int ton) const
{
    if (!m_rand.darf_enden(knoten_von(eintrag)))
        return false;
    if (!m_rund)
        return true;
    const auto& [anfang, letzter] = m_paare[static_cast<std::size_t>(eintrag)];
    return schliesst(anfang, letzter, ton);
}

// Whether a walk from `anfang` to `letzter` at pitch `ton` closes: some successor of the last
// node steps back to pitch 0 and leads on to the first node.
bool melodiezaehlung::schliesst(int anfang, int letzter, int ton) const
{
    for (int j : m_nachfolger[static_cast<std::size_t>(letzter)]) {
        if (m_schritt[static_cast<std::size_t>(j)] != -ton)
            continue;
        const std::vector<int>& danach = m_nachfolger[static_cast<std::size_t>(j)];
        if (std::find(danach.begin(), danach.end(), anfang) != danach.end())
            return true;
    }
    return false;
}

// ---- Drawing ----

// The edge of entry `eintrag` on level `stufe` that the melody takes.
int melodiezaehlung::waehlen(int stufe, int eintrag, zufall& quelle) const
{
    const ebene& e = m_ebenen[static_cast<std::size_t>(stufe)];
    const auto naechste = static_cast<std::size_t>(stufe + 1);
    const int von = e.kinder_anfang[static_cast<std::size_t>(eintrag)];
    const int bis = e.kinder_anfang[static_cast<std::size_t>(eintrag) + 1];
    if (m_art == art::melodien) {
        mpz_class zahl = gleichverteilt_unter(
            m_melodien[static_cast<std::size_t>(stufe)][static_cast<std::size_t>(eintrag)], quelle);
        for (int k = von; k < bis; ++k) {
            const mpz_class& dort =
                m_melodien[naechste][static_cast<std::size_t>(e.kinder[static_cast<std::size_t>(k)])];
            if (zahl < dort)
                return k;
            zahl -= dort;
        }
        return bis - 1; // unreachable: the counts of the children sum to the parent's
    }
    std::vector<int> moegliche;
    for (int k = von; k < bis; ++k)
        if (m_moeglich[naechste][static_cast<std::size_t>(e.kinder[static_cast<std::size_t>(k)])] != 0)
            moegliche.push_back(k);
    // The start node is always drawn; a single successor that can go on is taken without a draw.
    if (stufe > 0 && moegliche.size() == 1)
        return moegliche[0];
    return moegliche[static_cast<std::size_t>(quelle.zufallszahl_bis(static_cast<int>(moegliche.size())))];
}

folge melodiezaehlung::ziehen(zufall& quelle) const
{
    std::vector<int> werte{0};
    int eintrag = 0;
    for (int stufe = 0; stufe + 1 < static_cast<int>(m_ebenen.size()); ++stufe) {
        const int kante = waehlen(stufe, eintrag, quelle);
        const ebene& e = m_ebenen[static_cast<std::size_t>(stufe)];
        werte.push_back(werte.back() + e.schritte[static_cast<std::size_t>(kante)]);
        eintrag = e.kinder[static_cast<std::size_t>(kante)];
    }
    return folge(static_cast<int>(werte.size()), werte.data());
}

} // namespace kanonsatz
