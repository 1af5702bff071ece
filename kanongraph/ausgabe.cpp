// Listing and graph file of the builder: the lines for human readers here, the records in
// the shared format (graphendatei.h).
#include "ausgabe.h"

#include "bauplatz.h"
#include "datei_ersetzen.h"
#include "einstellungen.h"
#include "graphendatei.h"
#include "namen.h"
#include "regeln.h"
#include "stueckweise.h"

#include <ostream>
#include <utility>
#include <vector>

namespace kanongraph {

// ---------------------------------------------------------------- schema section

void kgra_kopf(const einstellungen& e, std::ostream& strom)
{
    stueckweise aus(strom);
    aus << "#Kanongraph zu folgendem Einsatzschema\n";
    aus << "#Stimme\tRhythm. Abs.\tInterv.Abs\n";
    for (int k = 1; k <= e.anz_stim; ++k) {
        aus << "#" << k << "\t" << e.r_abs[k - 1] << "\t" << e.i_abs[k - 1] << '\n';
    }
    aus << "#Groesstmoeglicher Sprung: " << intervallname(e.maxsprung) << '\n';
    aus << "#Quarte " << (e.quarte == quartenregel::konsonant ? "generell als Konsonanz" : "je nach Lage") << '\n';
    std::vector<std::pair<int, int>> stimmen;
    for (int k = 0; k < e.anz_stim; ++k) {
        stimmen.emplace_back(e.r_abs[k], e.i_abs[k]);
    }
    stimmen_schreiben(aus, stimmen);
    aus.leeren();
}

// ---------------------------------------------------------------- graph section

static bool ist_graphknoten(const knoten& k)
{
    return k.vertreter == &k;
}

// Writes the nummer of every entry of the list, each followed by a blank.
static void nummern(stueckweise& aus, const listenelement* e, int abzug)
{
    for (; e != nullptr; e = e->naechstes) {
        aus << e->kn->nummer - abzug << ' ';
    }
}

static const char* richtung(int schritt)
{
    if (schritt < 0) {
        return "abw. ";
    }
    return schritt > 0 ? "aufw. " : "";
}

// On a graph with node details: the pitch class by its letter (or "-" on a modal graph) and
// "Schluss" on a node a melody may end on, "-" on the others.
static void angaben(stueckweise& aus, const graphart& art, const knoten& k)
{
    if (!art.schlussmarken && !art.tonal) {
        return;
    }
    aus << '\t';
    if (art.tonal) {
        aus << tonname(k.tonklasse);
    } else {
        aus << '-';
    }
    aus << '\t' << (k.schluss != 0 ? "Schluss" : "-");
}

static void menschenlesbar(stueckweise& aus, const graphart& art, const knoten& k)
{
    aus << "#" << k.nummer << '\t' << intervallname(betrag(k.intervall)) << ' ' << richtung(k.intervall) << '\t';
    nummern(aus, k.wohin, 0);
    aus << '\t';
    nummern(aus, k.woher, 0);
    angaben(aus, art, k);
    aus << '\n';
}

// The node's record, numbers counted from 0; `nachfolger` is room that every node reuses.
static void maschinenlesbar(stueckweise& aus, const knoten& k, std::vector<int>& nachfolger)
{
    nachfolger.clear();
    for (const listenelement* e = k.wohin; e != nullptr; e = e->naechstes) {
        nachfolger.push_back(e->kn->nummer - 1);
    }
    knotensatz_schreiben(aus, k.nummer - 1, k.intervall, nachfolger);
}

// Per pool index: 1 on the graph node that stands for a child of the tree's root.
static std::vector<char> anfangsknoten(const bauplatz& platz)
{
    std::vector<char> anfang(static_cast<std::size_t>(platz.knoten_vergeben()), 0);
    for (const listenelement* e = platz.wurzel().wohin; e != nullptr; e = e->naechstes) {
        if (e->kn != nullptr && e->kn->vertreter != nullptr) {
            anfang[static_cast<std::size_t>(platz.index_von(e->kn->vertreter))] = 1;
        }
    }
    return anfang;
}

// The section of node details (graphendatei.h): the kind, the one-note verdicts, a line per node.
static void knotenangaben(stueckweise& aus, const bauplatz& platz)
{
    const graphart& art = platz.art();
    std::vector<char> einton;
    for (int klasse = 0; klasse < (art.tonal ? 7 : 1); ++klasse) {
        einton.push_back(!art.schlussmarken || art.einton[static_cast<std::size_t>(klasse)] ? 1 : 0);
    }
    knotenangaben_kopf_schreiben(aus, art.tonal, art.schlussmarken, einton);
    const std::vector<char> anfang = anfangsknoten(platz);
    for (int i = 0; i < platz.knoten_vergeben() && aus.offen(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        if (ist_graphknoten(k)) {
            knotenangabe_schreiben(aus, k.nummer - 1, art.tonal ? k.tonklasse : -1, k.schluss != 0,
                                   anfang[static_cast<std::size_t>(i)] != 0);
        }
    }
}

void kgraph(const bauplatz& platz, std::ostream& strom)
{
    stueckweise aus(strom);
    const int knoten_vergeben = platz.knoten_vergeben();
    aus << "#Insgesamt " << platz.graphknoten() << " Knoten\n";
    const graphart& art = platz.art();
    const bool mit_angaben = art.tonal || art.schlussmarken;
    aus << (mit_angaben ? "#Nummer\tIntervall\tWohin\tWoher\tTonklasse\tSchluss\n"
                        : "#Nummer\tIntervall\tWohin\tWoher\n");
    for (int i = 0; i < knoten_vergeben && aus.offen(); ++i) {
        if (ist_graphknoten(platz.knoten_bei(i))) {
            menschenlesbar(aus, art, platz.knoten_bei(i));
        }
    }
    aus << "#Fuer die Berechnung: " << knoten_vergeben << " Knoten " << platz.listenelemente_vergeben() << " Kanten\n";
    knotenzahl_schreiben(aus, platz.graphknoten());
    std::vector<int> nachfolger;
    for (int i = 0; i < knoten_vergeben && aus.offen(); ++i) {
        if (ist_graphknoten(platz.knoten_bei(i))) {
            maschinenlesbar(aus, platz.knoten_bei(i), nachfolger);
        }
    }
    if (mit_angaben) {
        knotenangaben(aus, platz);
    }
    aus.leeren();
}

// ---------------------------------------------------------------- graph file

bool datei_ersetzen_oder_melden(const std::string& art, const std::string& dateiname,
                                const std::function<void(std::ostream&)>& schreiben, std::ostream& meldungen)
{
    ersetzungsfehler fehler;
    const bool ersetzt = datei_ersetzen(
        dateiname,
        [&](std::ostream& datei) {
            schreiben(datei);
            return true;
        },
        fehler);
    if (!ersetzt) {
        meldungen << "Fehler: " << art << " \"" << dateiname << "\" konnte nicht geschrieben werden (" << fehler.grund()
                  << ")" << std::endl;
    }
    return ersetzt;
}

bool speichern(const einstellungen& e, const bauplatz& platz, const std::string& dateiname, std::ostream& meldungen)
{
    return datei_ersetzen_oder_melden(
        "Graphendatei", dateiname,
        [&](std::ostream& datei) {
            kgra_kopf(e, datei);
            kgraph(platz, datei);
        },
        meldungen);
}

} // namespace kanongraph
