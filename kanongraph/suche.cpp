// Depth-first search for admissible windows and insertion into the opening tree.
// The look-ahead leaves for the next note exactly the values that pass the slots they complete,
// without those that no admissible window can take, so the search tries only those and tests no
// slot itself. Windows are still found in ascending order, so the tree, the pools and their
// messages are those of the exhaustive search. Branches whose continuations depend on the
// same placed notes have the same subtree: the search works out each such subtree once and
// copies it afterwards, node by node in the order in which the search would have made them.
#include "suche.h"

#include "bauplatz.h"
#include "einstellungen.h"
#include "faeden.h"
#include "fortschritt.h"
#include "regeln.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kanongraph {

// ---------------------------------------------------------------- slot tests

int spalte_besteht(const einstellungen& e, const satzmatrix& satz, int d)
{
    if (prf_kons(e, satz, d) == 0) {
        return 0;
    }
    if (e.quarte == quartenregel::dissonant && prf_bass_quart(e, satz, d) == 0) {
        return 0;
    }
    return prf_parallelen(e, satz, d);
}

int eroeffnung_besteht(const einstellungen& e, const satzmatrix& satz)
{
    if (prf_kons(e, satz, 0) == 0) {
        return 0;
    }
    return e.quarte == quartenregel::dissonant ? prf_bass_quart(e, satz, 0) : 1;
}

int schluss_besteht(const einstellungen& e, const satzmatrix& satz)
{
    for (int j = e.kanon_tiefe + 1; j <= e.unters_tiefe; ++j) {
        if (prf_kons(e, satz, j) == 0 || prf_parallelen(e, satz, j) == 0) {
            return 0;
        }
    }
    return 1;
}

// ---------------------------------------------------------------- growing the tree

// A new child with the given step at the head of the parent's list, the list element taken
// first, exactly as eintragen makes it; null when a pool ran out.
inline knoten* fenstersuche::kind_anhaengen(knoten* eltern, int schritt, int tonklasse)
{
    listenelement* element = m_platz->neues_listenelement();
    if (element == nullptr) {
        return nullptr;
    }
    element->naechstes = eltern->wohin;
    eltern->wohin = element;
    knoten* kind = m_platz->neuer_knoten();
    element->kn = kind;
    if (kind == nullptr) {
        return nullptr;
    }
    kind->intervall = static_cast<std::int8_t>(schritt);
    kind->tonklasse = static_cast<std::int8_t>(tonklasse);
    return kind;
}

// Makes the nodes of leader notes 1 to `tiefe` that are still missing, from the top. Windows come
// in ascending order, so a node of the current notes, once made, is the head of its parent's
// list, and eintragen would find it there or make it. False when a pool ran out.
inline bool fenstersuche::pfad_anlegen(int tiefe)
{
    int k = tiefe;
    while (m_pfad[k] == nullptr) {
        --k;
    }
    for (++k; k <= tiefe; ++k) {
        const int klasse = m_e->tonal ? pitch_class(m_grundklasse + m_melodie[k - 1]) : 0;
        m_pfad[k] = kind_anhaengen(m_pfad[k - 1], m_melodie[k] - m_melodie[k - 1], klasse);
        if (m_pfad[k] == nullptr) {
            return false;
        }
    }
    return true;
}

// Copies the subtree below `vorlage` below `ziel`, children in ascending order (the reverse of
// their list) and each before its own children: the order in which the search finds them.
// False when a pool ran out.
inline bool fenstersuche::teilbaum_kopieren(const knoten* vorlage, knoten* ziel)
{
    const knoten* kinder[2 * groesster_schritt + 1];
    int anzahl = 0;
    for (const listenelement* l = vorlage->wohin; l != nullptr; l = l->naechstes) {
        kinder[anzahl++] = l->kn;
    }
    while (anzahl > 0) {
        const knoten* kind = kinder[--anzahl];
        knoten* kopie = kind_anhaengen(ziel, kind->intervall, kind->tonklasse);
        if (kopie == nullptr || !teilbaum_kopieren(kind, kopie)) {
            return false;
        }
    }
    return true;
}

// Copies the subtree below pool node `vorlage`, made of the nodes vorlage+1 to ende-1, below the
// new node `ziel`. In the search every node comes with its list element, so a subtree's nodes
// and elements share their indices and form a closed block in pool order: when the pools have
// room for all of it, the block is copied in one pass with its links moved along. Otherwise
// node by node, so that the pool runs out at the same record as in the search.
inline bool fenstersuche::block_kopieren(int vorlage, int ende, knoten* ziel)
{
    bauplatz& platz = *m_platz;
    const int anzahl = ende - vorlage - 1;
    const int knoten_da = platz.knoten_vergeben();
    const int elemente_da = platz.listenelemente_vergeben();
    if (elemente_da != knoten_da || knoten_da + anzahl > platz.knoten_kapazitaet() ||
        elemente_da + anzahl > platz.listen_kapazitaet()) {
        return teilbaum_kopieren(&platz.knoten_bei(vorlage), ziel);
    }
    const std::ptrdiff_t versatz = knoten_da - (vorlage + 1);
    platz.paare_vergeben(anzahl);
    for (int i = vorlage + 1; i < ende; ++i) {
        listenelement* element = &platz.element_bei(i + static_cast<int>(versatz));
        knoten* kopie = &platz.knoten_bei(i + static_cast<int>(versatz));
        const knoten& k = platz.knoten_bei(i);
        const listenelement& l = platz.element_bei(i);
        kopie->intervall = k.intervall;
        kopie->tonklasse = k.tonklasse;
        kopie->wohin = k.wohin != nullptr ? k.wohin + versatz : nullptr;
        element->kn = l.kn + versatz;
        element->naechstes = l.naechstes != nullptr ? l.naechstes + versatz : nullptr;
    }
    ziel->wohin = platz.knoten_bei(vorlage).wohin + versatz;
    return true;
}

// ---------------------------------------------------------------- subtrees already searched

// The table grows with the node pool, from 2^16 to 2^20 entries; without room the search
// simply searches every branch.
inline void fenstersuche::teilbaeume_vorbereiten()
{
    std::size_t groesse = std::size_t{1} << 16;
    const auto raum = static_cast<std::size_t>(m_platz->knoten_kapazitaet() - m_platz->knoten_vergeben());
    while (groesse < (std::size_t{1} << 20) && groesse < 4 * raum) {
        groesse *= 2;
    }
    if (m_tafelgroesse != groesse || ++m_laufnummer == 0) {
        m_teilbaeume.reset(static_cast<teilbaum*>(std::calloc(groesse, sizeof(teilbaum))));
        m_tafelgroesse = m_teilbaeume ? groesse : 0;
        m_laufnummer = 1;
    }
    m_belegt = 0;
    merkstellen_bestimmen();
}

// The depths whose branches can share their subtrees, with the notes that decide them.
inline void fenstersuche::merkstellen_bestimmen()
{
    for (int d = 0; d < m_e->kanon_tiefe; ++d) {
        const int noten = m_vorausschau.entscheidende_noten(d) | tonal_entscheidend(d);
        m_merken[d] = d > 0 && noten != (2 << d) - 1 ? noten : 0;
    }
}

// The decisive notes of depth d as a key: each pitch in one byte, taken relative to note d
// when note 0 is not among them, since then a transposed branch has the same continuations.
// The tonal rules read the pitch class, so a tonal key holds that of the note it is taken from.
inline void fenstersuche::schluessel_bilden(int d, std::uint64_t* schluessel) const
{
    const int noten = m_merken[d];
    const int basis = (noten & 1) != 0 ? 0 : m_melodie[d];
    const int klasse = m_e->tonal ? pitch_class(m_grundklasse + basis) + 1 : 0;
    schluessel[0] = static_cast<std::uint64_t>(d) | static_cast<std::uint64_t>(klasse) << 8;
    schluessel[1] = 0;
    int stelle = 1;
    for (int m = 0; m <= d; ++m) {
        if (((noten >> m) & 1) != 0) {
            const std::uint64_t byte = static_cast<std::uint8_t>(m_melodie[m] - basis);
            schluessel[stelle >> 3] |= byte << ((stelle & 7) * 8);
            ++stelle;
        }
    }
}

static std::size_t streuwert(const std::uint64_t* schluessel)
{
    std::uint64_t h = schluessel[0] * 0x9E3779B97F4A7C15u ^ schluessel[1] * 0xC2B2AE3D27D4EB4Fu;
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9u >> 20);
}

std::size_t fenstersuche::schluesselstreuung::operator()(const std::pair<std::uint64_t, std::uint64_t>& s) const
{
    const std::uint64_t schluessel[2] = {s.first, s.second};
    return streuwert(schluessel);
}

// The entry of the key, or the free place for it; null when the table is full there.
inline fenstersuche::teilbaum* fenstersuche::platz_suchen(const std::uint64_t* schluessel)
{
    if (m_tafelgroesse == 0) {
        return nullptr;
    }
    const std::size_t maske = m_tafelgroesse - 1;
    std::size_t i = streuwert(schluessel) & maske;
    for (int versuch = 0; versuch < 64; ++versuch, i = (i + 1) & maske) {
        teilbaum& t = m_teilbaeume[i];
        if (t.lauf != m_laufnummer) {
            return &t;
        }
        if (t.schluessel[0] == schluessel[0] && t.schluessel[1] == schluessel[1]) {
            return &t;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- tonal rules

// The voice pairs of the vertical rule; none for a modal search.
inline void fenstersuche::tonal_vorbereiten()
{
    m_anz_paare = 0;
    if (!m_e->tonal) {
        return;
    }
    for (int v = 0; v < m_e->anz_stim; ++v) {
        for (int w = 0; w < m_e->anz_stim; ++w) {
            if (v != w && m_e->r_abs[w] >= m_e->r_abs[v]) {
                m_paare[m_anz_paare++] = {m_e->r_abs[w] - m_e->r_abs[v], m_e->i_abs[v], m_e->i_abs[w]};
            }
        }
    }
}

// Whether leader note `index` (at least 1) with pitch `ton` keeps the tonal rules with the notes
// before it: no voice steps between f and h, and it sounds f against h with no earlier note.
inline bool fenstersuche::tonal_zulaessig(int index, int ton) const
{
    if (!m_e->tonal) {
        return true;
    }
    const int vorher = m_grundklasse + m_melodie[index - 1];
    const int jetzt = m_grundklasse + ton;
    for (int v = 0; v < m_e->anz_stim; ++v) {
        if (tritonus(vorher + m_e->i_abs[v], jetzt + m_e->i_abs[v])) {
            return false;
        }
    }
    for (int p = 0; p < m_anz_paare; ++p) {
        const stimmenpaar& paar = m_paare[p];
        const int frueher = index - paar.abstand;
        if (frueher >= 0) {
            const int anderer = m_grundklasse + (paar.abstand == 0 ? ton : m_melodie[frueher]);
            if (tritonus(jetzt + paar.oben, anderer + paar.unten)) {
                return false;
            }
        }
    }
    return true;
}

// The placed notes that a vertical tonal rule still to be tested after note d reads: those that
// sound with a later note of the window.
inline int fenstersuche::tonal_entscheidend(int d) const
{
    int noten = 0;
    for (int p = 0; p < m_anz_paare; ++p) {
        const int abstand = m_paare[p].abstand;
        for (int a = d - abstand + 1; abstand > 0 && a <= d; ++a) {
            if (a >= 0 && a + abstand <= m_e->kanon_tiefe) {
                noten |= 1 << a;
            }
        }
    }
    return noten;
}

// The windows whose first note has the pitch class `grundklasse` (0 on a modal search): the
// opening chord, then the notes after it.
inline void fenstersuche::von_grundklasse(int grundklasse)
{
    const einstellungen& e = *m_e;
    m_grundklasse = grundklasse;
    for (knoten*& k : m_pfad) {
        k = nullptr;
    }
    m_pfad[0] = &m_platz->wurzel();
    if (eroeffnung_besteht(e, m_platz->satz()) == 0 ||
        (e.tonal && prf_tritonus(e, m_platz->satz(), 0, grundklasse) == 0)) {
        return;
    }
    m_bereiche[0] = alle_bereiche();
    if (m_vorausschau.eingrenzen(0, m_melodie, m_bereiche[0])) {
        versuche(1);
    }
}

// ---------------------------------------------------------------- search

void fenstersuche::suchen(const einstellungen& e, bauplatz& platz)
{
    fortschritt still(nullptr, "", "");
    suchen(e, platz, still);
}

void fenstersuche::suchen(const einstellungen& e, bauplatz& platz, fortschritt& meldung)
{
    m_e = &e;
    m_platz = &platz;
    m_meldung = &meldung;
    erster_ton();
    m_e = nullptr;
    m_platz = nullptr;
    m_meldung = nullptr;
}

void fenster_suchen(const einstellungen& e, bauplatz& platz)
{
    fenstersuche suche;
    suche.suchen(e, platz);
}

void fenster_suchen_mit_fortschritt(const einstellungen& e, bauplatz& platz, fortschritt& meldung)
{
    fenstersuche suche;
    suche.suchen(e, platz, meldung);
}

// Leader note 0 is fixed at pitch 0; the search goes on only if the opening chord passes and
// some window can follow it, on a tonal search once for each pitch class of note 0.
inline void fenstersuche::erster_ton()
{
    const einstellungen& e = *m_e;
    m_platz->statistik() = suchstatistik{};
    m_vorausschau.vorbereiten(e);
    tonal_vorbereiten();
    teilbaeume_vorbereiten();
    m_melodie[0] = 0;
    setze(e, m_platz->satz(), 0, 0);
    for (int klasse = 0; klasse < (e.tonal ? 7 : 1) && m_platz->pools_intakt(); ++klasse) {
        von_grundklasse(klasse);
    }
}

// Below leader note `index`: the look-ahead, then the next note.
inline void fenstersuche::absteigen(int index)
{
    m_bereiche[index] = m_bereiche[index - 1];
    if (m_vorausschau.eingrenzen(index, m_melodie, m_bereiche[index])) {
        versuche(index + 1);
    }
}

// A branch whose decisive notes were searched before takes a copy of that subtree; a new one
// is searched and remembered (while the table has room).
inline void fenstersuche::absteigen_oder_kopieren(int index)
{
    std::uint64_t schluessel[2];
    schluessel_bilden(index, schluessel);
    teilbaum* t = platz_suchen(schluessel);
    if (t != nullptr && t->lauf == m_laufnummer) {
        if (t->vorlage >= 0 && pfad_anlegen(index)) {
            block_kopieren(t->vorlage, t->ende, m_pfad[index]);
            m_meldung->melden(m_platz->knoten_vergeben());
        }
        return;
    }
    absteigen(index);
    if (t != nullptr && m_platz->pools_intakt() && 2 * m_belegt < m_tafelgroesse) {
        t->schluessel[0] = schluessel[0];
        t->schluessel[1] = schluessel[1];
        t->vorlage = m_pfad[index] != nullptr ? m_platz->index_von(m_pfad[index]) : -1;
        t->ende = m_platz->knoten_vergeben();
        t->lauf = m_laufnummer;
        ++m_belegt;
    }
}

// Calls f(ton) for every pitch of the set, ascending, while the pools of platz hold out.
template <typename F>
static void fuer_jeden_ton(const tonmenge& m, const bauplatz& platz, F f)
{
    for (int w = 0; w < 3; ++w) {
        for (std::uint64_t bits = m.wort[w]; bits != 0 && platz.pools_intakt(); bits &= bits - 1) {
            f(w * 64 + __builtin_ctzll(bits) + tonmenge::tiefster);
        }
    }
}

// Only values the look-ahead left are tried; at the last note each is a window. Once a pool
// is exhausted nothing more can be recorded, so the search stops.
void fenstersuche::versuche(int index)
{
    const tonmenge& moeglich = m_bereiche[index - 1].note[index];
    suchstatistik& statistik = m_platz->statistik();
    if (index == m_e->kanon_tiefe) {
        fuer_jeden_ton(moeglich, *m_platz, [&](int x) {
            ++statistik.gepruefte_kandidaten;
            if (!tonal_zulaessig(index, x)) {
                return;
            }
            m_melodie[index] = x;
            pfad_anlegen(index);
            m_pfad[index] = nullptr;
            m_meldung->melden(m_platz->knoten_vergeben());
        });
        return;
    }
    const bool merkbar = m_merken[index] != 0;
    fuer_jeden_ton(moeglich, *m_platz, [&](int x) {
        ++statistik.gepruefte_kandidaten;
        if (!tonal_zulaessig(index, x)) {
            return;
        }
        m_melodie[index] = x;
        if (merkbar) {
            absteigen_oder_kopieren(index);
        } else {
            absteigen(index);
        }
        m_pfad[index] = nullptr;
    });
}

// ---------------------------------------------------------------- the search in parts

// The branches below leader note index-1 down to depth `tiefe`, as the search comes to them.
void fenstersuche::teile_sammeln(int index, int tiefe, std::vector<teilsuche>& teile)
{
    const tonmenge& moeglich = m_bereiche[index - 1].note[index];
    fuer_jeden_ton(moeglich, *m_platz, [&](int x) {
        ++m_platz->statistik().gepruefte_kandidaten;
        if (!tonal_zulaessig(index, x)) {
            return;
        }
        m_melodie[index] = x;
        m_bereiche[index] = m_bereiche[index - 1];
        if (!m_vorausschau.eingrenzen(index, m_melodie, m_bereiche[index])) {
            return;
        }
        if (index < tiefe) {
            teile_sammeln(index + 1, tiefe, teile);
            return;
        }
        teilsuche t;
        t.tiefe = tiefe;
        t.grundklasse = m_grundklasse;
        std::copy(m_melodie, m_melodie + tiefe + 1, t.melodie);
        t.bereiche = m_bereiche[tiefe];
        teile.push_back(t);
    });
}

// The tree nodes that the search makes below the branch of leader notes 0 to index-1: a node
// for each note that some window goes through. Branches with the same key have as many. Once
// more than m_zaehlgrenze are counted the count is given up: it only says that there are more.
long long fenstersuche::zaehlen(int index)
{
    const tonmenge& moeglich = m_bereiche[index - 1].note[index];
    const bool letzte = index == m_e->kanon_tiefe;
    auto darunter = [&] {
        m_bereiche[index] = m_bereiche[index - 1];
        return m_vorausschau.eingrenzen(index, m_melodie, m_bereiche[index]) ? zaehlen(index + 1) : 0;
    };
    long long knoten = 0;
    fuer_jeden_ton(moeglich, *m_platz, [&](int x) {
        if (knoten > m_zaehlgrenze || !tonal_zulaessig(index, x)) {
            return;
        }
        if (letzte) {
            ++knoten;
            return;
        }
        m_melodie[index] = x;
        long long unten = 0;
        if (m_merken[index] != 0) {
            std::uint64_t schluessel[2];
            schluessel_bilden(index, schluessel);
            const auto gefunden = m_gezaehlt.find({schluessel[0], schluessel[1]});
            unten = gefunden != m_gezaehlt.end() ? gefunden->second : darunter();
            if (unten <= m_zaehlgrenze) {
                m_gezaehlt.emplace(std::make_pair(schluessel[0], schluessel[1]), unten);
            }
        } else {
            unten = darunter();
        }
        knoten += unten > 0 ? unten + 1 : 0;
    });
    return knoten;
}

std::vector<fenstersuche::teilsuche> fenstersuche::teile_zaehlen(const einstellungen& e, bauplatz& platz, int tiefe,
                                                                 long long grenze)
{
    m_e = &e;
    m_platz = &platz;
    platz.statistik() = suchstatistik{};
    m_vorausschau.vorbereiten(e);
    tonal_vorbereiten();
    merkstellen_bestimmen();
    m_gezaehlt.clear();
    m_melodie[0] = 0;
    setze(e, platz.satz(), 0, 0);
    std::vector<teilsuche> teile;
    for (int klasse = 0; klasse < (e.tonal ? 7 : 1); ++klasse) {
        m_grundklasse = klasse;
        if (eroeffnung_besteht(e, platz.satz()) == 0 || (e.tonal && prf_tritonus(e, platz.satz(), 0, klasse) == 0)) {
            continue;
        }
        m_bereiche[0] = alle_bereiche();
        if (m_vorausschau.eingrenzen(0, m_melodie, m_bereiche[0])) {
            teile_sammeln(1, tiefe, teile);
        }
    }
    m_zaehlgrenze = grenze;
    for (teilsuche& t : teile) {
        if (m_zaehlgrenze < 0) {
            break;
        }
        m_grundklasse = t.grundklasse;
        std::copy(t.melodie, t.melodie + tiefe + 1, m_melodie);
        m_bereiche[tiefe] = t.bereiche;
        t.knotenzahl = zaehlen(tiefe + 1);
        m_zaehlgrenze -= t.knotenzahl;
    }
    m_gezaehlt.clear();
    m_e = nullptr;
    m_platz = nullptr;
    return teile;
}

void fenstersuche::teile_vorbereiten(const einstellungen& e)
{
    m_vorausschau.vorbereiten(e);
}

void fenstersuche::teil_fuellen(const einstellungen& e, const teilsuche& t, bauplatz& abschnitt)
{
    fortschritt still(nullptr, "", "");
    m_e = &e;
    m_platz = &abschnitt;
    m_meldung = &still;
    tonal_vorbereiten();
    teilbaeume_vorbereiten();
    m_grundklasse = t.grundklasse;
    std::copy(t.melodie, t.melodie + t.tiefe + 1, m_melodie);
    m_bereiche[t.tiefe] = t.bereiche;
    std::fill(std::begin(m_pfad), std::end(m_pfad), nullptr);
    m_pfad[t.tiefe] = &abschnitt.wurzel();
    versuche(t.tiefe + 1);
    m_e = nullptr;
    m_platz = nullptr;
    m_meldung = nullptr;
}

using teilsuche = fenstersuche::teilsuche;

int gemeinsame_noten(const teilsuche* a, const teilsuche& b)
{
    if (a == nullptr || a->grundklasse != b.grundklasse) {
        return 0;
    }
    int k = 1;
    while (k <= b.tiefe && a->melodie[k] == b.melodie[k]) {
        ++k;
    }
    return k - 1;
}

long long plaetze_verteilen(std::vector<teilsuche>& teile)
{
    long long naechster = 0;
    const teilsuche* voriger = nullptr;
    for (teilsuche& t : teile) {
        if (t.knotenzahl > 0) {
            naechster += t.tiefe - gemeinsame_noten(voriger, t);
            t.anfang = naechster;
            naechster += t.knotenzahl;
            voriger = &t;
        }
    }
    return naechster;
}

namespace {

// Sets up the nodes of the parts' branches in their places, each with its list element at the
// head of its parent's list, and hands each part its branch's node.
void pfade_anlegen(const einstellungen& e, bauplatz& platz, std::vector<teilsuche>& teile)
{
    knoten* pfad[fenstersuche::notenplaetze];
    pfad[0] = &platz.wurzel();
    const teilsuche* voriger = nullptr;
    for (teilsuche& t : teile) {
        if (t.knotenzahl == 0) {
            continue;
        }
        const int gemeinsam = gemeinsame_noten(voriger, t);
        int i = static_cast<int>(t.anfang) - (t.tiefe - gemeinsam);
        for (int k = gemeinsam + 1; k <= t.tiefe; ++k, ++i) {
            knoten& kind = platz.knoten_bei(i);
            listenelement& element = platz.element_bei(i);
            kind = knoten{};
            kind.intervall = static_cast<std::int8_t>(t.melodie[k] - t.melodie[k - 1]);
            kind.tonklasse = static_cast<std::int8_t>(e.tonal ? pitch_class(t.grundklasse + t.melodie[k - 1]) : 0);
            element.kn = &kind;
            element.naechstes = pfad[k - 1]->wohin;
            pfad[k - 1]->wohin = &element;
            pfad[k] = &kind;
        }
        t.pfad = pfad[t.tiefe];
        voriger = &t;
    }
}

} // namespace

void fenster_suchen_parallel(const einstellungen& e, bauplatz& platz, int faeden, fortschritt& meldung)
{
    // Three notes deep give up to 3,375 parts; a tree of fewer levels is small.
    const int tiefe = e.kanon_tiefe > 4 ? 3 : e.kanon_tiefe - 1;
    faeden = faeden_fuer(faeden, platz.knoten_kapazitaet());
    if (faeden <= 1 || tiefe < 1) {
        fenster_suchen_mit_fortschritt(e, platz, meldung);
        return;
    }
    std::vector<teilsuche> teile = fenstersuche().teile_zaehlen(e, platz, tiefe, platz.knoten_kapazitaet());
    const long long gesamt = plaetze_verteilen(teile);
    if (gesamt > platz.knoten_kapazitaet()) {
        // Each tree node comes with its list element, so the search would hand out every node
        // and run out of nodes before list elements.
        platz.knotenpool_voll_melden();
        return;
    }
    platz.paare_ungefuellt_vergeben(static_cast<int>(gesamt));
    pfade_anlegen(e, platz, teile);
    // The largest parts first, so that the threads end about together.
    std::vector<int> reihenfolge(teile.size());
    for (std::size_t i = 0; i < teile.size(); ++i) {
        reihenfolge[i] = static_cast<int>(i);
    }
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&](int a, int b) {
        return teile[static_cast<std::size_t>(a)].knotenzahl > teile[static_cast<std::size_t>(b)].knotenzahl;
    });
    std::vector<std::unique_ptr<fenstersuche>> suchen(static_cast<std::size_t>(faeden));
    std::vector<long long> kandidaten(static_cast<std::size_t>(faeden), 0);
    std::atomic<long> gefuellt{0};
    parallel_abarbeiten(faeden, static_cast<int>(teile.size()), [&](int job, int faden) {
        const teilsuche& t = teile[static_cast<std::size_t>(reihenfolge[static_cast<std::size_t>(job)])];
        if (t.knotenzahl == 0) {
            return;
        }
        std::unique_ptr<fenstersuche>& suche = suchen[static_cast<std::size_t>(faden)];
        if (!suche) {
            suche = std::make_unique<fenstersuche>();
            suche->teile_vorbereiten(e);
        }
        const std::unique_ptr<bauplatz> abschnitt =
            bauplatz::abschnitt(platz, static_cast<int>(t.anfang), static_cast<int>(t.anfang + t.knotenzahl));
        suche->teil_fuellen(e, t, *abschnitt);
        t.pfad->wohin = abschnitt->wurzel().wohin;
        kandidaten[static_cast<std::size_t>(faden)] += abschnitt->statistik().gepruefte_kandidaten;
        gefuellt += static_cast<long>(t.knotenzahl);
        if (faden == 0) {
            meldung.melden(gefuellt);
        }
    });
    for (const long long k : kandidaten) {
        platz.statistik().gepruefte_kandidaten += k;
    }
}

void schrittfolge(const einstellungen& e, const satzmatrix& satz, int* schritte)
{
    for (int k = 0; k < e.kanon_tiefe; ++k) {
        const auto zeit = static_cast<std::size_t>(k);
        schritte[k] = satz[0][zeit + 1] - satz[0][zeit];
    }
}

// ---------------------------------------------------------------- opening tree

static knoten* kind_mit_schritt(knoten* eltern, int schritt)
{
    for (listenelement* e = eltern->wohin; e != nullptr; e = e->naechstes) {
        if (e->kn->intervall == schritt) {
            return e->kn;
        }
    }
    return nullptr;
}

void eintragen(const einstellungen& e, bauplatz& platz, const int* s, knoten* eltern, int tiefe)
{
    knoten* kind = kind_mit_schritt(eltern, s[0]);
    if (kind == nullptr) {
        listenelement* element = platz.neues_listenelement();
        if (element == nullptr) {
            return;
        }
        element->naechstes = eltern->wohin;
        eltern->wohin = element;
        kind = platz.neuer_knoten();
        element->kn = kind;
        if (kind == nullptr) {
            return;
        }
        kind->intervall = static_cast<std::int8_t>(s[0]);
        kind->vertreter = nullptr;
        kind->wohin = nullptr;
    }
    if (tiefe < e.kanon_tiefe - 1) {
        eintragen(e, platz, s + 1, kind, tiefe + 1);
    }
}

} // namespace kanongraph
