// The canon graph in Graphviz DOT. Node names are the listing's numbers, so the picture, the
// listing and the graph file (which counts from 0) name the same nodes. On a tonal graph a label
// names the pitch class the step starts from; a node a melody may end on is drawn doubled.
#include "bild.h"

#include "ausgabe.h"
#include "bauplatz.h"
#include "einstellungen.h"
#include "namen.h"
#include "regeln.h"

#include <ostream>

namespace kanongraph {

// The step as the listing names it: "Terz abw.", "Quint aufw.", "Prim".
static std::string schrittname(int schritt)
{
    std::string name = intervallname(betrag(schritt));
    if (schritt < 0) {
        name += " abw.";
    } else if (schritt > 0) {
        name += " aufw.";
    }
    return name;
}

// The schema as the picture's caption, e.g. "Einsatzschema 2:4 4:-7, groesster Sprung Quart".
static std::string beschriftung(const einstellungen& e)
{
    std::string text = "Einsatzschema";
    for (int v = 1; v < e.anz_stim; ++v) {
        text += " " + std::to_string(e.r_abs[v]) + ":" + std::to_string(e.i_abs[v]);
    }
    return text + ", groesster Sprung " + intervallname(e.maxsprung) +
           (e.quarte == quartenregel::dissonant ? ", Quarte zum Bass dissonant" : "");
}

void bild_schreiben(const einstellungen& e, const bauplatz& platz, std::ostream& aus)
{
    aus << "digraph kanongraph {\n"
        << "  label=\"" << beschriftung(e) << "\";\n"
        << "  node [shape=box, style=rounded];\n";
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        if (k.vertreter == &k) {
            aus << "  " << k.nummer << " [label=\"" << k.nummer << "\\n" << schrittname(k.intervall);
            if (platz.art().tonal) {
                aus << " von " << tonname(k.tonklasse);
            }
            aus << "\"" << (platz.art().schlussmarken && k.schluss != 0 ? ", peripheries=2" : "") << "];\n";
        }
    }
    for (int i = 0; i < platz.knoten_vergeben(); ++i) {
        const knoten& k = platz.knoten_bei(i);
        if (k.vertreter != &k) {
            continue;
        }
        for (const listenelement* el = k.wohin; el != nullptr; el = el->naechstes) {
            aus << "  " << k.nummer << " -> " << el->kn->nummer << ";\n";
        }
    }
    aus << "}\n";
}

bool bild_speichern(const einstellungen& e, const bauplatz& platz, const std::string& dateiname,
                    std::ostream& meldungen)
{
    return datei_ersetzen_oder_melden(
        "Bilddatei", dateiname, [&](std::ostream& datei) { bild_schreiben(e, platz, datei); }, meldungen);
}

} // namespace kanongraph
