// Listing and graph file of the builder: the lines for human readers here, the records in
// the shared format (graphendatei.h).
#include "ausgabe.h"

#include "bauplatz.h"
#include "datei_ersetzen.h"
#include "einstellungen.h"
#include "faeden.h"
#include "faltung.h"
#include "graphendatei.h"
#include "namen.h"
#include "regeln.h"
#include "stueckweise.h"

#include <algorithm>
#include <ostream>
#include <streambuf>
#include <string>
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

static void menschenlesbar(stueckweise& aus, const graphart& art, const knoten& k, const vorgaengerlisten& vorgaenger)
{
    aus << "#" << k.nummer << '\t' << intervallname(betrag(k.intervall)) << ' ' << richtung(k.intervall) << '\t';
    nummern(aus, k.wohin, 0);
    aus << '\t';
    for (const int* v = vorgaenger.von(k.nummer); v != vorgaenger.bis(k.nummer); ++v) {
        aus << *v << ' ';
    }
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

// The head of the graph section, before the lines of the nodes.
static void graphkopf(stueckweise& aus, const bauplatz& platz)
{
    const graphart& art = platz.art();
    aus << "#Insgesamt " << platz.graphknoten() << " Knoten\n";
    aus << (art.tonal || art.schlussmarken ? "#Nummer\tIntervall\tWohin\tWoher\tTonklasse\tSchluss\n"
                                           : "#Nummer\tIntervall\tWohin\tWoher\n");
}

// The pool indices of the graph nodes in pool order, gathered piece by piece on up to `faeden` threads.
static std::vector<int> graphknoten_liste(const bauplatz& platz, int faeden)
{
    const long long n = platz.knoten_vergeben();
    const int stuecke = static_cast<int>(std::min<long long>(n / 65536 + 1, 8LL * faeden));
    std::vector<std::vector<int>> teile(static_cast<std::size_t>(stuecke));
    parallel_abarbeiten(faeden, stuecke, [&](int stueck, int) {
        for (long long i = n * stueck / stuecke; i < n * (stueck + 1) / stuecke; ++i) {
            if (ist_graphknoten(platz.knoten_bei(static_cast<int>(i)))) {
                teile[static_cast<std::size_t>(stueck)].push_back(static_cast<int>(i));
            }
        }
    });
    std::vector<int> liste;
    liste.reserve(static_cast<std::size_t>(platz.graphknoten()));
    for (const std::vector<int>& teil : teile) {
        liste.insert(liste.end(), teil.begin(), teil.end());
    }
    return liste;
}

// The graph nodes of one piece of the listing: pool indices erster to ende-1 of graphknoten_liste.
struct knotenstueck {
    const int* erster;
    const int* ende;
};

// The line for human readers of each graph node of the piece.
static void menschenlesbare_zeilen(stueckweise& aus, const bauplatz& platz, const vorgaengerlisten& vorgaenger,
                                   knotenstueck stueck)
{
    for (const int* i = stueck.erster; i != stueck.ende && aus.offen(); ++i) {
        menschenlesbar(aus, platz.art(), platz.knoten_bei(*i), vorgaenger);
    }
}

// Between the lines for human readers and the records: the pool's figures and the node count.
static void rechenkopf(stueckweise& aus, const bauplatz& platz)
{
    aus << "#Fuer die Berechnung: " << platz.knoten_insgesamt() << " Knoten " << platz.listenelemente_insgesamt()
        << " Kanten\n";
    knotenzahl_schreiben(aus, platz.graphknoten());
}

// The record of each graph node of the piece.
static void knotensaetze(stueckweise& aus, const bauplatz& platz, knotenstueck stueck)
{
    std::vector<int> nachfolger;
    for (const int* i = stueck.erster; i != stueck.ende && aus.offen(); ++i) {
        maschinenlesbar(aus, platz.knoten_bei(*i), nachfolger);
    }
}

static bool mit_angaben(const bauplatz& platz)
{
    return platz.art().tonal || platz.art().schlussmarken;
}

// The head of the node details (graphendatei.h): the kind and the one-note verdicts.
static void angabenkopf(stueckweise& aus, const bauplatz& platz)
{
    const graphart& art = platz.art();
    std::vector<char> einton;
    for (int klasse = 0; klasse < (art.tonal ? 7 : 1); ++klasse) {
        einton.push_back(!art.schlussmarken || art.einton[static_cast<std::size_t>(klasse)] ? 1 : 0);
    }
    knotenangaben_kopf_schreiben(aus, art.tonal, art.schlussmarken, einton);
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

// The node details of each graph node of the piece; anfang as anfangsknoten gives it.
static void knotenangaben(stueckweise& aus, const bauplatz& platz, const std::vector<char>& anfang, knotenstueck stueck)
{
    const graphart& art = platz.art();
    for (const int* i = stueck.erster; i != stueck.ende && aus.offen(); ++i) {
        const knoten& k = platz.knoten_bei(*i);
        knotenangabe_schreiben(aus, k.nummer - 1, art.tonal ? k.tonklasse : -1, k.schluss != 0,
                               anfang[static_cast<std::size_t>(*i)] != 0);
    }
}

void kgraph(const bauplatz& platz, std::ostream& strom)
{
    stueckweise aus(strom);
    const std::vector<int> liste = graphknoten_liste(platz, 1);
    const knotenstueck alle{liste.data(), liste.data() + liste.size()};
    graphkopf(aus, platz);
    menschenlesbare_zeilen(aus, platz, vorgaenger_sammeln(platz), alle);
    rechenkopf(aus, platz);
    knotensaetze(aus, platz, alle);
    if (mit_angaben(platz)) {
        angabenkopf(aus, platz);
        knotenangaben(aus, platz, anfangsknoten(platz), alle);
    }
    aus.leeren();
}

// ---------------------------------------------------------------- formatted once

namespace {

// A stream buffer that appends what is written to a string.
class textpuffer : public std::streambuf
{
public:
    explicit textpuffer(std::string& ziel) : m_ziel(ziel) {}

protected:
    int_type overflow(int_type zeichen) override
    {
        if (!traits_type::eq_int_type(zeichen, traits_type::eof())) {
            m_ziel.push_back(traits_type::to_char_type(zeichen));
        }
        return traits_type::not_eof(zeichen);
    }
    std::streamsize xsputn(const char* text, std::streamsize anzahl) override
    {
        m_ziel.append(text, static_cast<std::size_t>(anzahl));
        return anzahl;
    }

private:
    std::string& m_ziel;
};

} // namespace

// What `schreiben` writes, appended to `ziel`.
template <typename F>
static void anhaengen(std::string& ziel, F schreiben)
{
    textpuffer puffer(ziel);
    std::ostream strom(&puffer);
    stueckweise aus(strom);
    schreiben(aus);
}

// What `schreiben` writes, as one piece of text.
template <typename F>
static std::string als_text(F schreiben)
{
    std::string text;
    anhaengen(text, schreiben);
    return text;
}

// Takes the pieces of a text in their order; may move from them.
using stueckziel = std::function<void(std::string&)>;

// The lines that `zeilen` writes for the graph nodes of `liste`, handed to `ziel` in pool order in
// pieces of consecutive nodes, formatted side by side a few pieces per thread at a time, so that only
// those few are held at once. Each thread formats into room it reuses and keeps a copy of just
// the piece's size.
template <typename F>
static void in_stuecken(const stueckziel& ziel, const bauplatz& platz, const std::vector<int>& liste, int faeden,
                        F zeilen)
{
    const long long n = static_cast<long long>(liste.size());
    const int jobs = static_cast<int>(std::max<long long>(8LL * faeden, n / 8192 + 1));
    const int runde = 4 * faeden;
    std::vector<std::string> raum(static_cast<std::size_t>(faeden));
    std::vector<std::string> stuecke(static_cast<std::size_t>(runde));
    for (int erster = 0; erster < jobs; erster += runde) {
        const int anzahl = std::min(runde, jobs - erster);
        parallel_abarbeiten(faeden, anzahl, [&](int stueck, int faden) {
            const long long job = erster + stueck;
            std::string& puffer = raum[static_cast<std::size_t>(faden)];
            puffer.clear();
            anhaengen(puffer, [&](stueckweise& aus) {
                zeilen(aus, platz, knotenstueck{liste.data() + n * job / jobs, liste.data() + n * (job + 1) / jobs});
            });
            stuecke[static_cast<std::size_t>(stueck)] = puffer;
        });
        for (int stueck = 0; stueck < anzahl; ++stueck) {
            ziel(stuecke[static_cast<std::size_t>(stueck)]);
        }
    }
}

// The pieces of the schema and graph sections, in order.
static void graph_stuecke(const einstellungen& e, const bauplatz& platz, int faeden, const stueckziel& ziel)
{
    std::string kopf;
    {
        textpuffer puffer(kopf);
        std::ostream strom(&puffer);
        kgra_kopf(e, strom);
    }
    ziel(kopf);
    const std::vector<int> liste = graphknoten_liste(platz, faeden);
    auto einzeln = [&](auto schreiben) {
        std::string text = als_text(schreiben);
        ziel(text);
    };
    einzeln([&](stueckweise& aus) { graphkopf(aus, platz); });
    {
        const vorgaengerlisten vorgaenger = vorgaenger_sammeln(platz, faeden);
        in_stuecken(ziel, platz, liste, faeden,
                    [&vorgaenger](stueckweise& aus, const bauplatz& p, knotenstueck stueck) {
                        menschenlesbare_zeilen(aus, p, vorgaenger, stueck);
                    });
    }
    einzeln([&](stueckweise& aus) { rechenkopf(aus, platz); });
    in_stuecken(ziel, platz, liste, faeden, knotensaetze);
    if (mit_angaben(platz)) {
        einzeln([&](stueckweise& aus) { angabenkopf(aus, platz); });
        const std::vector<char> anfang = anfangsknoten(platz);
        in_stuecken(ziel, platz, liste, faeden, [&anfang](stueckweise& aus, const bauplatz& p, knotenstueck stueck) {
            knotenangaben(aus, p, anfang, stueck);
        });
    }
}

graphtext graph_formatieren(const einstellungen& e, const bauplatz& platz, int faeden)
{
    graphtext text;
    graph_stuecke(e, platz, faeden, [&](std::string& stueck) { text.push_back(std::move(stueck)); });
    return text;
}

void graph_schreiben(const einstellungen& e, const bauplatz& platz, int faeden, std::ostream& strom, std::ostream* auch)
{
    stueckweise aus(strom);
    graph_stuecke(e, platz, faeden, [&](const std::string& stueck) {
        if (aus.offen()) {
            aus << stueck.c_str();
        }
        if (auch != nullptr && auch->good()) {
            auch->write(stueck.data(), static_cast<std::streamsize>(stueck.size()));
        }
    });
    aus.leeren();
}

void text_schreiben(const graphtext& text, std::ostream& strom)
{
    stueckweise aus(strom);
    for (std::size_t i = 0; i < text.size() && aus.offen(); ++i) {
        aus << text[i].c_str();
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
        ersetzungsfehler_melden(art, dateiname, fehler, meldungen);
    }
    return ersetzt;
}

void ersetzungsfehler_melden(const std::string& art, const std::string& dateiname, const ersetzungsfehler& fehler,
                             std::ostream& meldungen)
{
    meldungen << "Fehler: " << art << " \"" << dateiname << "\" konnte nicht geschrieben werden (" << fehler.grund()
              << ")" << std::endl;
}

bool speichern(const graphtext& text, const std::string& dateiname, std::ostream& meldungen)
{
    return datei_ersetzen_oder_melden(
        "Graphendatei", dateiname, [&](std::ostream& datei) { text_schreiben(text, datei); }, meldungen);
}

bool speichern(const einstellungen& e, const bauplatz& platz, const std::string& dateiname, std::ostream& meldungen,
               int faeden)
{
    return datei_ersetzen_oder_melden(
        "Graphendatei", dateiname, [&](std::ostream& datei) { graph_schreiben(e, platz, faeden, datei); }, meldungen);
}

} // namespace kanongraph
