// The builder's pipeline: the stages of one canon, the saving of graph and picture, and the
// frame of the bauplatz.
#include "ablauf.h"

#include "ausgabe.h"
#include "bauplatz.h"
#include "bild.h"
#include "einstellungen.h"
#include "faeden.h"
#include "faltung.h"
#include "optionen.h"
#include "schluss.h"
#include "suche.h"
#include "verdichtung.h"
#include "zaehlung.h"

#include "datei_ersetzen.h"
#include "dateiziel.h"
#include "fortschritt.h"

#include <algorithm>
#include <memory>
#include <new>
#include <ostream>
#include <string>

namespace kanongraph {

// Writes one line beside the transcript and flushes it.
static void melden(std::ostream& meldungen, const std::string& text)
{
    meldungen << text << std::endl;
}

// ---------------------------------------------------------------- stages up to the listing

// Folds the opening tree.
static void falten(const einstellungen& e, bauplatz& platz, const optionen& opt, int faeden)
{
    fenster_verknuepfen(e, platz, faeden);
    {
        fortschritt stufen(opt.fortschritt_terminal, "Verschmelzen", "Stufen", verschmelzungsstufen(e));
        verschmelzen(e, platz, stufen, faeden);
    }
    umschreiben_und_freigeben(platz, faeden);
}

// Begins counting the canons on the merged graph before any dead end goes, since a melody counts
// whether or not it can be continued; then the dead ends, while the counting goes on beside them.
static void zaehlen_und_kuerzen(const einstellungen& e, bauplatz& platz, const optionen& opt, int faeden,
                                nebenzaehlung& zahlen)
{
    if (opt.zaehlen > 0) {
        zahlen.beginnen(platz, opt.zaehlen, opt.grundton, faeden, opt.fortschritt_terminal);
    }
    if (e.sackgassen_entfernen) {
        platz.zeile("Sackgassen werden entfernt");
        sackgassen_loeschen(platz);
    }
    graphknoten_zaehlen(platz, faeden);
}

// After a pool ran out: how to give the schema more room. None when the limit is the largest, or
// when the pool that ran out holds the most records a pool holds and the tree was held whole.
static void mehr_speicher_empfehlen(const einstellungen& e, const bauplatz& platz, std::ostream& meldungen)
{
    const long long grenze = platz.knoten_grenze();
    if (grenze >= groesste_knotenzahl || (grenze > platz.knoten_kapazitaet() && !verdichtet_faltbar(e))) {
        return;
    }
    const long long groesser = grenze == standard_knoten ? 100000LL : 10LL * grenze;
    const long long vorschlag = std::min(groesser, groesste_knotenzahl);
    melden(meldungen, "Hinweis: mit \"kanongraph --knoten " + std::to_string(vorschlag) +
                          "\" steht mehr Speicher zur Verfuegung.");
}

// A search that is handed the progress line of its stage and says whether it left the folded
// graph rather than the opening tree.
using suchlauf = std::function<bool(fortschritt&)>;

// The stages up to the numbered graph, the counting begun in `zahlen`; stufenende::aufgelistet when
// the graph is ready to be listed.
static stufenende bis_zur_liste(const einstellungen& e, bauplatz& platz, const suchlauf& suche, const optionen& opt,
                                std::ostream& meldungen, nebenzaehlung& zahlen)
{
    platz.zeile("Untersuchung der Moeglichkeiten");
    bool gefaltet = false;
    {
        fortschritt knoten(opt.fortschritt_terminal, "Untersuchung der Moeglichkeiten", "Knoten");
        gefaltet = suche(knoten);
    }
    if (!platz.pools_intakt()) {
        mehr_speicher_empfehlen(e, platz, meldungen);
        return stufenende::suche_erschoepft;
    }
    if (e.schluss_geprueft() && !gefaltet) {
        schlussmarken_setzen(e, platz);
    }
    const int faeden = faeden_fuer(opt.faeden, platz.knoten_vergeben());
    if (!gefaltet) {
        falten(e, platz, opt, faeden);
    }
    zaehlen_und_kuerzen(e, platz, opt, faeden, zahlen);
    platz.zeile("Inzidenzlisten erstellen");
    if (inzidenzlisten_erstellen(platz, faeden) == 0) {
        melden(meldungen, "Zu wenig Speicherplatz fuer neues Listenelement");
        mehr_speicher_empfehlen(e, platz, meldungen);
        return stufenende::listenpool_voll;
    }
    platz.zeile("Umnummerieren");
    umnummerieren(platz, faeden);
    return stufenende::aufgelistet;
}

// The listing unless opt.ohne_liste, then the counts when asked for. The listing's text goes into
// `text` unless it is null, so that the graph file need not be formatted again, or is written
// into `datei` beside the transcript as it is formatted.
static void auflisten(const einstellungen& e, bauplatz& platz, const optionen& opt, nebenzaehlung& zahlen,
                      graphtext* text, std::ostream* datei)
{
    const int faeden = faeden_fuer(opt.faeden, platz.knoten_vergeben());
    if (!opt.ohne_liste && text != nullptr) {
        *text = graph_formatieren(e, platz, faeden);
        text_schreiben(*text, platz.mitschrift());
    } else if (!opt.ohne_liste) {
        graph_schreiben(e, platz, faeden, platz.mitschrift(), datei);
    }
    if (opt.zaehlen > 0) {
        kanonzahlen_ausgeben(zahlen.abwarten(), platz.mitschrift());
    }
}

// The stages with a search as bis_zur_liste takes it, then the listing and the counts.
static stufenende stufen(const einstellungen& e, bauplatz& platz, const suchlauf& suche, const optionen& opt,
                         std::ostream& meldungen, graphtext* text)
{
    nebenzaehlung zahlen;
    const stufenende ende = bis_zur_liste(e, platz, suche, opt, meldungen, zahlen);
    if (ende == stufenende::aufgelistet) {
        auflisten(e, platz, opt, zahlen, text, nullptr);
    }
    return ende;
}

// The program's search on opt.faeden threads. Where it can, it folds as it goes, without holding
// the whole opening tree.
static suchlauf programmsuche(const einstellungen& e, bauplatz& platz, const optionen& opt)
{
    return [&e, &platz, &opt](fortschritt& knoten) {
        if (verdichtet_faltbar(e)) {
            verdichtet_falten(e, platz, opt.faeden, knoten, opt.fortschritt_terminal);
            return true;
        }
        fenster_suchen_parallel(e, platz, opt.faeden, knoten);
        return false;
    };
}

// The stages with the program's search, the listing's text kept in `text` unless it is null.
static stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, const optionen& opt,
                                       std::ostream& meldungen, graphtext* text)
{
    return stufen(e, platz, programmsuche(e, platz, opt), opt, meldungen, text);
}

stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, suchverfahren suche, const optionen& opt,
                                std::ostream& meldungen)
{
    return stufen(
        e, platz,
        [&](fortschritt& knoten) {
            suche(e, platz, opt.faeden, knoten);
            return false;
        },
        opt, meldungen, nullptr);
}

stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, void (*suche)(const einstellungen&, bauplatz&),
                                const optionen& opt, std::ostream& meldungen)
{
    return stufen(
        e, platz,
        [&](fortschritt&) {
            suche(e, platz);
            return false;
        },
        opt, meldungen, nullptr);
}

// Saves the graph in platz to opt.datei from the listing's text, or formatted as it is written
// when there was no listing.
static bool graph_sichern(const einstellungen& e, const bauplatz& platz, const optionen& opt, const graphtext& text,
                          std::ostream& meldungen)
{
    if (text.empty()) {
        return speichern(e, platz, opt.datei, meldungen, faeden_fuer(opt.faeden, platz.knoten_vergeben()));
    }
    return speichern(text, opt.datei, meldungen);
}

// ---------------------------------------------------------------- one canon

// The picture of the listed graph when opt.bild asks for one; false when it could not be written.
static bool bild_sichern(const einstellungen& e, const bauplatz& platz, const optionen& opt, std::ostream& meldungen)
{
    return opt.bild.empty() || bild_speichern(e, platz, opt.bild, meldungen);
}

laufende kanon_bauen(const einstellungen& e, bauplatz& platz, const optionen& opt, const speicherfrage& abspeichern,
                     std::ostream& meldungen)
{
    platz.zuruecksetzen();
    graphtext text; // the dialogue asks whether to save only after the listing
    const stufenende ende = suchen_und_auflisten(e, platz, opt, meldungen, &text);
    if (ende == stufenende::listenpool_voll) {
        return laufende::speicher_voll;
    }
    if (ende == stufenende::suche_erschoepft) {
        return laufende::fertig;
    }
    const bool bild_da = bild_sichern(e, platz, opt, meldungen);
    bool sichern = false;
    if (!abspeichern(&sichern)) {
        return laufende::eingabe_zu_ende;
    }
    const bool graph_da = !sichern || graph_sichern(e, platz, opt, text, meldungen);
    return bild_da && graph_da ? laufende::fertig : laufende::nicht_geschrieben;
}

// Whether the file `dateiname` (described as `art`) can be written; says why not.
static bool ziel_schreibbar(const std::string& art, const std::string& dateiname, std::ostream& meldungen)
{
    const std::string grund = ziel_pruefen(dateiname);
    if (!grund.empty()) {
        melden(meldungen, "Fehler: " + art + " \"" + dateiname + "\" kann nicht geschrieben werden (" + grund + ")");
    }
    return grund.empty();
}

// Names the saved graph file beside the transcript, and an empty graph for what it is.
static void gespeichert_melden(const bauplatz& platz, const std::string& dateiname, std::ostream& meldungen)
{
    const std::string knoten = std::to_string(platz.graphknoten()) + " Knoten";
    melden(meldungen, "Graph gespeichert in " + dateiname + " (" +
                          (platz.graphknoten() == 0 ? knoten + ": das Einsatzschema ergibt keinen Kanon" : knoten) +
                          ")");
}

// The listing, the counts and the picture, the graph file opt.datei written beside the listing as
// it is formatted, so that its text is never held as a whole; the file takes the place of the
// old one once the picture is written, and a failure is said after the picture as when the file
// is written afterwards. False when the picture or the graph file could not be written.
static bool auflisten_und_sichern(const einstellungen& e, bauplatz& platz, const optionen& opt, nebenzaehlung& zahlen,
                                  std::ostream& meldungen)
{
    bool aufgelistet = false;
    bool bild_da = false;
    ersetzungsfehler fehler;
    const bool graph_da = datei_ersetzen(
        opt.datei,
        [&](std::ostream& datei) {
            aufgelistet = true;
            auflisten(e, platz, opt, zahlen, nullptr, &datei);
            bild_da = bild_sichern(e, platz, opt, meldungen);
            return true;
        },
        fehler);
    if (!aufgelistet) {
        auflisten(e, platz, opt, zahlen, nullptr, nullptr);
        bild_da = bild_sichern(e, platz, opt, meldungen);
    }
    if (graph_da) {
        gespeichert_melden(platz, opt.datei, meldungen);
    } else {
        ersetzungsfehler_melden("Graphendatei", opt.datei, fehler, meldungen);
    }
    return graph_da && bild_da;
}

int kanon_ohne_dialog(const optionen& opt, bauplatz& platz, std::ostream& meldungen)
{
    const bool ziele_da = (opt.nicht_speichern || ziel_schreibbar("Graphendatei", opt.datei, meldungen)) &&
                          (opt.bild.empty() || ziel_schreibbar("Bilddatei", opt.bild, meldungen));
    if (!ziele_da) {
        return 1;
    }
    platz.zuruecksetzen();
    if (!opt.nicht_speichern && !opt.ohne_liste && !direkt_schreiben(opt.datei)) {
        nebenzaehlung zahlen;
        if (bis_zur_liste(opt.schema, platz, programmsuche(opt.schema, platz, opt), opt, meldungen, zahlen) !=
            stufenende::aufgelistet) {
            return 1;
        }
        return auflisten_und_sichern(opt.schema, platz, opt, zahlen, meldungen) ? 0 : 1;
    }
    graphtext text;
    const stufenende ende =
        suchen_und_auflisten(opt.schema, platz, opt, meldungen, opt.nicht_speichern ? nullptr : &text);
    if (ende != stufenende::aufgelistet) {
        return 1;
    }
    const bool bild_da = bild_sichern(opt.schema, platz, opt, meldungen);
    if (opt.nicht_speichern) {
        return bild_da ? 0 : 1;
    }
    const bool graph_da = graph_sichern(opt.schema, platz, opt, text, meldungen);
    if (graph_da) {
        gespeichert_melden(platz, opt.datei, meldungen);
    }
    return graph_da && bild_da ? 0 : 1;
}

// ---------------------------------------------------------------- the frame

constexpr int kleine_fenster = 4; // steps of a window whose tree is always small

int im_bauplatz(const optionen& opt, std::ostream& mitschrift, std::ostream& meldungen,
                const std::function<int(bauplatz&)>& lauf)
{
    // A schema of the command line folded on the compact tree keeps only its graph in the pools,
    // and one of windows of at most four steps has a tree of a few hundred thousand nodes at most.
    const bool bei_gebrauch =
        opt.schema_gegeben && (verdichtet_faltbar(opt.schema) || opt.schema.kanon_tiefe <= kleine_fenster);
    const std::unique_ptr<bauplatz> platz = bauplatz::anlegen(opt.knoten, mitschrift, bei_gebrauch);
    if (!platz) {
        melden(meldungen, "Arbeitsspeicher reicht nicht!");
        return 1;
    }
    try {
        return lauf(*platz);
    } catch (const std::bad_alloc&) {
        melden(meldungen, "Arbeitsspeicher reicht nicht!");
        return 1;
    }
}

} // namespace kanongraph
