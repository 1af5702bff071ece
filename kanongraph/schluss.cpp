// End marks: a walk through the opening tree that keeps the canon of the node it stands on in a
// score matrix of its own, so the marks need nothing from the search. A node's complete slots are
// its parent's and the one its note completes; only the closing slots are judged afresh.
#include "schluss.h"

#include "bauplatz.h"
#include "einstellungen.h"
#include "regeln.h"

namespace kanongraph {

namespace {

// The walk under way: its settings, the pitch class of the first note of the melodies being
// marked, and the canon of the current melody, the cells of later notes empty.
struct markierung {
    const einstellungen& e;
    int grundklasse;
    satzmatrix satz;
};

// Whether slot t of the canon passes every rule: triads, the fourth rule while fourths are
// dissonant, parallels and the tonal rules from the slot before (for t >= 1). A slot with one
// note or none keeps every rule but the tonal step, so the rest is only asked of fuller slots.
bool slot_besteht(const einstellungen& e, const satzmatrix& satz, int t, int grundklasse)
{
    int klang[hoechste_stimmenzahl];
    int vorher[hoechste_stimmenzahl];
    int klingend = 0;
    for (int v = 0; v < e.anz_stim; ++v) {
        const auto zeile = static_cast<std::size_t>(v);
        klang[v] = satz[zeile][static_cast<std::size_t>(t)];
        vorher[v] = t > 0 ? satz[zeile][static_cast<std::size_t>(t - 1)] : KEIN_TON;
        klingend += klang[v] != KEIN_TON ? 1 : 0;
        if (e.tonal && vorher[v] != KEIN_TON && klang[v] != KEIN_TON &&
            tritonus(vorher[v] + grundklasse, klang[v] + grundklasse)) {
            return false;
        }
    }
    if (klingend < 2) {
        return true;
    }
    return kons(klang, e.anz_stim) == 1 &&
           (e.quarte != quartenregel::dissonant || bass_quart(klang, e.anz_stim) == 1) &&
           parallelen(vorher, klang, e.anz_stim) == 1 &&
           (!e.tonal || ohne_tritonus(klang, e.anz_stim, grundklasse) == 1);
}

// Whether the closing slots of the canon of the n notes in m.satz, n to n+maxabst-1, pass.
bool schluss_besteht_ab(const markierung& m, int n)
{
    for (int t = n; t < n + m.e.maxabst; ++t) {
        if (!slot_besteht(m.e, m.satz, t, m.grundklasse)) {
            return false;
        }
    }
    return true;
}

// Marks node k, which stands for leader note `index` of pitch `ton` below the notes already in
// m.satz, and its subtree; `vorne` says whether slots 0 to index-1 pass. Leaves the cells of
// note `index` empty again.
void markieren(markierung& m, knoten& k, int index, int ton, bool vorne)
{
    setze(m.e, m.satz, ton, index);
    const bool innen = vorne && slot_besteht(m.e, m.satz, index, m.grundklasse);
    k.schluss = innen && schluss_besteht_ab(m, index + 1) ? 1 : 0;
    if (index < m.e.kanon_tiefe) {
        for (listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
            markieren(m, *el->kn, index + 1, ton + el->kn->intervall, innen);
        }
    }
    setze(m.e, m.satz, KEIN_TON, index);
}

// The branch's notes 1 to tiefe placed in m.satz after note 0, with marke[k] for each when
// given; whether slots 0 to tiefe pass.
bool zweig_setzen(markierung& m, const int* melodie, int tiefe, int* marke)
{
    bool vorne = slot_besteht(m.e, m.satz, 0, m.grundklasse);
    for (int k = 1; k <= tiefe; ++k) {
        setze(m.e, m.satz, melodie[k], k);
        vorne = vorne && slot_besteht(m.e, m.satz, k, m.grundklasse);
        if (marke != nullptr) { // judged, as in markieren, before any later note is placed
            marke[k] = vorne && schluss_besteht_ab(m, k + 1) ? 1 : 0;
        }
    }
    return vorne;
}

// A walk's start: note 0 placed, for first-note class `grundklasse`.
markierung anfangen(const einstellungen& e, int grundklasse)
{
    markierung m{e, grundklasse, {}};
    satz_leeren(m.satz);
    setze(e, m.satz, 0, 0);
    return m;
}

} // namespace

graphart schlussart(const einstellungen& e)
{
    graphart art{e.tonal, true, {}};
    for (int klasse = 0; klasse < (e.tonal ? 7 : 1); ++klasse) {
        markierung m = anfangen(e, klasse);
        art.einton[static_cast<std::size_t>(klasse)] = slot_besteht(e, m.satz, 0, klasse) && schluss_besteht_ab(m, 1);
    }
    return art;
}

void schlussmarken_setzen(const einstellungen& e, bauplatz& platz)
{
    markierung m = anfangen(e, 0);
    for (listenelement* el = platz.wurzel().wohin; el != nullptr; el = el->naechstes) {
        m.grundklasse = el->kn->tonklasse;
        markieren(m, *el->kn, 1, el->kn->intervall, slot_besteht(e, m.satz, 0, m.grundklasse));
    }
    platz.art_setzen(schlussart(e));
}

void zweig_markieren(const einstellungen& e, const int* melodie, int tiefe, int grundklasse, int* marke)
{
    markierung m = anfangen(e, grundklasse);
    zweig_setzen(m, melodie, tiefe, marke);
}

void teil_markieren(const einstellungen& e, const int* melodie, int tiefe, int grundklasse, bauplatz& teil)
{
    markierung m = anfangen(e, grundklasse);
    const bool vorne = zweig_setzen(m, melodie, tiefe, nullptr);
    for (listenelement* el = teil.wurzel().wohin; el != nullptr; el = el->naechstes) {
        markieren(m, *el->kn, tiefe + 1, melodie[tiefe] + el->kn->intervall, vorne);
    }
}

} // namespace kanongraph
