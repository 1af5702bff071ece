// Main loop, canon run and settings dialogue of the builder.
#include "dialog.h"

#include "ausgabe.h"
#include "bauplatz.h"
#include "bild.h"
#include "einstellungen.h"
#include "faltung.h"
#include "konsole.h"
#include "optionen.h"
#include "suche.h"
#include "zaehlung.h"

#include "dateiziel.h"
#include "fortschritt.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>

namespace kanongraph {

// ---------------------------------------------------------------- number and yes/no input

static const char* const zu_gross = "Eingabe zu gro\x81"
                                    "\xDF";

enum class token_art { zahl, keine_zahl, ende };

// Reads the next white-space separated token whole. It is a number only when it is an
// optional sign followed by decimal digits and nothing else: "12abc" is no number and is
// dropped whole, so that no half-read token leaks into the next question. Digits beyond
// the range of int saturate, so that such a number still counts as too large or too small.
static token_art zahl_lesen(long long* wert)
{
    std::string token;
    if (!(*konsole_ein >> token)) {
        return token_art::ende;
    }
    std::size_t i = 0;
    const bool negativ = token[0] == '-';
    if (token[0] == '-' || token[0] == '+') {
        i = 1;
    }
    if (i == token.size()) {
        return token_art::keine_zahl;
    }
    long long betrag_wert = 0;
    for (; i < token.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(token[i]))) {
            return token_art::keine_zahl;
        }
        if (betrag_wert <= INT_MAX) {
            betrag_wert = betrag_wert * 10 + (token[i] - '0');
        }
    }
    *wert = negativ ? -betrag_wert : betrag_wert;
    return token_art::zahl;
}

int zahlein(int* ziel, int unten, int oben)
{
    for (;;) {
        long long wert = 0;
        const token_art art = zahl_lesen(&wert);
        if (art == token_art::ende) {
            return 0;
        }
        if (art == token_art::keine_zahl) {
            meldung("Eingabe ist keine Zahl");
        } else if (wert > oben) {
            zeile(zu_gross);
        } else if (wert < unten) {
            zeile("Eingabe zu klein");
        } else {
            *ziel = static_cast<int>(wert);
            return 1;
        }
    }
}

// The whole tokens that answer a yes/no question.
static const char* const ja_woerter[] = {"j", "J", "ja", "Ja", "JA"};
static const char* const nein_woerter[] = {"n", "N", "nein", "Nein", "NEIN"};

static bool eines_von(const std::string& token, const char* const (&woerter)[5])
{
    return std::find(std::begin(woerter), std::end(woerter), token) != std::end(woerter);
}

bool ja_nein(const std::string& frage, bool* ja)
{
    for (;;) {
        zeile(frage);
        std::string antwort;
        if (!(*konsole_ein >> antwort)) {
            return false;
        }
        if (eines_von(antwort, ja_woerter) || eines_von(antwort, nein_woerter)) {
            *ja = eines_von(antwort, ja_woerter);
            return true;
        }
    }
}

// ---------------------------------------------------------------- settings dialogue

// Asks for the two distances of voice k (2 to 5) and raises maxabst to its rhythmic distance.
static bool stimme_eingeben(einstellungen& e, int k)
{
    zeile("Rhythmischer Einsatzabstand");
    if (zahlein(&e.r_abs[k - 1], 0, groesster_rhythmischer_abstand) == 0) {
        return false;
    }
    if (e.r_abs[k - 1] > e.maxabst) {
        e.maxabst = e.r_abs[k - 1];
    }
    zeile("Intervallischer Einsatzabstand");
    return zahlein(&e.i_abs[k - 1], -groesster_intervallischer_abstand, groesster_intervallischer_abstand) == 1;
}

bool kanon_schema(einstellungen& e)
{
    e.maxabst = 0;
    e.r_abs[0] = 0;
    e.i_abs[0] = 0;
    zeile("Eingabe 2. Stimme");
    if (!stimme_eingeben(e, 2)) {
        return false;
    }
    e.anz_stim = 2;
    for (int k = 3; k <= hoechste_stimmenzahl; ++k) {
        bool ja = false;
        if (!ja_nein("Eingabe " + std::to_string(k) + ". Stimme? (j/n)", &ja)) {
            return false;
        }
        if (!ja) {
            break;
        }
        if (!stimme_eingeben(e, k)) {
            return false;
        }
        e.anz_stim = k;
    }
    bool dissonant = false;
    if (!ja_nein("Sollen Quarten zum Bass dissonant sein? (j/n)", &dissonant)) {
        return false;
    }
    e.quarte = dissonant ? quartenregel::dissonant : quartenregel::konsonant;
    return true;
}

bool weite(einstellungen& e)
{
    zeile("Groesster Sprung?");
    return zahlein(&e.maxsprung, kleinster_sprung, groesster_sprung) == 1;
}

bool sollen_sackgassen_entfernt_werden(einstellungen& e)
{
    return ja_nein("Sollen Sackgassen entfernt werden? (j/n)", &e.sackgassen_entfernen);
}

// ---------------------------------------------------------------- canon run

static bool dialog(einstellungen& e)
{
    return kanon_schema(e) && weite(e) && sollen_sackgassen_entfernt_werden(e);
}

// Folds the opening tree; counts the canons on the merged graph before any dead end goes,
// since a melody counts whether or not it can be continued.
static void falten(const einstellungen& e, bauplatz& platz, const optionen& opt, kanonzahlen& zahlen)
{
    fenster_verknuepfen(e, platz);
    {
        fortschritt stufen(opt.fortschritt_terminal, "Verschmelzen", "Stufen", verschmelzungsstufen(e));
        verschmelzen(e, platz, stufen);
    }
    alle_umschreiben(platz);
    if (opt.zaehlen > 0) {
        fortschritt noten(opt.fortschritt_terminal, "Zaehlen", "Noten", opt.zaehlen);
        zahlen = kanons_zaehlen(platz, opt.zaehlen, noten);
    }
    if (e.sackgassen_entfernen) {
        platz.zeile("Sackgassen werden entfernt");
        sackgassen_loeschen(platz);
    }
    graphknoten_zaehlen(platz);
}

// After a pool ran out: how to give the schema more room.
static void mehr_speicher_empfehlen(const bauplatz& platz)
{
    const int knoten_kapazitaet = platz.knoten_kapazitaet();
    if (knoten_kapazitaet >= groesste_knotenzahl) {
        return;
    }
    const long groesser = knoten_kapazitaet == standard_knoten ? 100000L : 10L * knoten_kapazitaet;
    const long vorschlag = groesser < groesste_knotenzahl ? groesser : groesste_knotenzahl;
    meldung("Hinweis: mit \"kanongraph --knoten " + std::to_string(vorschlag) +
            "\" steht mehr Speicher zur Verfuegung.");
}

// The stages with a search that is handed the progress line of its stage.
static stufenende stufen(const einstellungen& e, bauplatz& platz, const std::function<void(fortschritt&)>& suche,
                         const optionen& opt)
{
    platz.zeile("Untersuchung der Moeglichkeiten");
    {
        fortschritt knoten(opt.fortschritt_terminal, "Untersuchung der Moeglichkeiten", "Knoten");
        suche(knoten);
    }
    if (!platz.pools_intakt()) {
        mehr_speicher_empfehlen(platz);
        return stufenende::suche_erschoepft;
    }
    kanonzahlen zahlen;
    falten(e, platz, opt, zahlen);
    platz.zeile("Inzidenzlisten erstellen");
    if (inzidenzlisten_erstellen(platz) == 0) {
        meldung("Zu wenig Speicherplatz fuer neues Listenelement");
        mehr_speicher_empfehlen(platz);
        return stufenende::listenpool_voll;
    }
    platz.zeile("Umnummerieren");
    umnummerieren(platz);
    if (!opt.ohne_liste) {
        kgra_kopf(e, platz.mitschrift());
        kgraph(platz, platz.mitschrift());
    }
    if (opt.zaehlen > 0) {
        kanonzahlen_ausgeben(zahlen, platz.mitschrift());
    }
    return stufenende::aufgelistet;
}

stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, suchverfahren suche, const optionen& opt)
{
    return stufen(
        e, platz, [&](fortschritt& knoten) { suche(e, platz, knoten); }, opt);
}

stufenende suchen_und_auflisten(const einstellungen& e, bauplatz& platz, void (*suche)(const einstellungen&, bauplatz&),
                                const optionen& opt)
{
    return stufen(
        e, platz, [&](fortschritt&) { suche(e, platz); }, opt);
}

laufende kanon(const optionen& opt, bauplatz& platz)
{
    platz.zuruecksetzen();
    einstellungen e;
    if (!dialog(e)) {
        return laufende::eingabe_zu_ende;
    }
    e.tiefen_ableiten();
    const stufenende ende = suchen_und_auflisten(e, platz, &fenster_suchen_mit_fortschritt, opt);
    if (ende == stufenende::listenpool_voll) {
        return laufende::speicher_voll;
    }
    if (ende == stufenende::suche_erschoepft) {
        return laufende::fertig;
    }
    const bool bild_da = opt.bild.empty() || bild_speichern(e, platz, opt.bild);
    bool sichern = false;
    if (!ja_nein("Graph abspeichern? (j/n)", &sichern)) {
        return laufende::eingabe_zu_ende;
    }
    const bool graph_da = !sichern || speichern(e, platz, opt.datei);
    return bild_da && graph_da ? laufende::fertig : laufende::nicht_geschrieben;
}

// Whether the file `dateiname` (described as `art`) can be written; says why not.
static bool ziel_schreibbar(const std::string& art, const std::string& dateiname)
{
    const std::string grund = ziel_pruefen(dateiname);
    if (!grund.empty()) {
        meldung("Fehler: " + art + " \"" + dateiname + "\" kann nicht geschrieben werden (" + grund + ")");
    }
    return grund.empty();
}

// Names the saved graph file beside the transcript, and an empty graph for what it is.
static void gespeichert_melden(const bauplatz& platz, const std::string& dateiname)
{
    const std::string knoten = std::to_string(platz.graphknoten()) + " Knoten";
    meldung("Graph gespeichert in " + dateiname + " (" +
            (platz.graphknoten() == 0 ? knoten + ": das Einsatzschema ergibt keinen Kanon" : knoten) + ")");
}

// The one canon of the command line: no question, the graph saved unless opt.nicht_speichern.
// Every target is checked first, so that nothing is built for a file that cannot be written.
// 0 when everything is written, 1 when a target cannot be written or a pool ran out.
static int kanon_ohne_dialog(const optionen& opt, bauplatz& platz)
{
    const bool ziele_da = (opt.nicht_speichern || ziel_schreibbar("Graphendatei", opt.datei)) &&
                          (opt.bild.empty() || ziel_schreibbar("Bilddatei", opt.bild));
    if (!ziele_da) {
        return 1;
    }
    platz.zuruecksetzen();
    const stufenende ende = suchen_und_auflisten(opt.schema, platz, &fenster_suchen_mit_fortschritt, opt);
    if (ende != stufenende::aufgelistet) {
        return 1;
    }
    const bool bild_da = opt.bild.empty() || bild_speichern(opt.schema, platz, opt.bild);
    if (opt.nicht_speichern) {
        return bild_da ? 0 : 1;
    }
    const bool graph_da = speichern(opt.schema, platz, opt.datei);
    if (graph_da) {
        gespeichert_melden(platz, opt.datei);
    }
    return graph_da && bild_da ? 0 : 1;
}

// ---------------------------------------------------------------- program run

// Canon after canon until the user declines; the end of input at the question counts as "n".
// 1 at the end when a file of some canon could not be written.
static int kanon_folge(const optionen& opt, bauplatz& platz)
{
    bool alles_geschrieben = true;
    for (;;) {
        const laufende ende = kanon(opt, platz);
        if (ende == laufende::speicher_voll) {
            return 1;
        }
        if (ende == laufende::eingabe_zu_ende) {
            meldung("Eingabe vorzeitig beendet");
            return 2;
        }
        alles_geschrieben = alles_geschrieben && ende != laufende::nicht_geschrieben;
        bool noch_einer = false;
        if (!ja_nein("Neuer Kanon? (j/n)", &noch_einer) || !noch_einer) {
            return alles_geschrieben ? 0 : 1;
        }
    }
}

int kanongraph_ausfuehren(std::istream& eingabe, std::ostream& ausgabe, std::ostream& meldungen)
{
    return kanongraph_ausfuehren(optionen{}, eingabe, ausgabe, meldungen);
}

// The run in an allocated bauplatz; memory that the system refuses to a stage ends it in words.
static int im_bauplatz(const optionen& opt, bauplatz& platz)
{
    try {
        return opt.schema_gegeben ? kanon_ohne_dialog(opt, platz) : kanon_folge(opt, platz);
    } catch (const std::bad_alloc&) {
        meldung("Arbeitsspeicher reicht nicht!");
        return 1;
    }
}

int kanongraph_ausfuehren(const optionen& opt, std::istream& eingabe, std::ostream& ausgabe, std::ostream& meldungen)
{
    std::istream* altes_ein = konsole_ein;
    std::ostream* altes_aus = konsole_aus;
    std::ostream* altes_fehler = konsole_fehler;
    konsole_ein = &eingabe;
    konsole_aus = &ausgabe;
    konsole_fehler = &meldungen;
    int status = 1;
    if (const std::unique_ptr<bauplatz> platz = bauplatz::anlegen(opt.knoten, ausgabe)) {
        status = im_bauplatz(opt, *platz);
    } else {
        meldung("Arbeitsspeicher reicht nicht!");
    }
    konsole_ein = altes_ein;
    konsole_aus = altes_aus;
    konsole_fehler = altes_fehler;
    return status;
}

int kanongraph_aufrufen(int argc, char* const* argv, std::istream& eingabe, std::ostream& ausgabe,
                        std::ostream& meldungen, std::ostream* fortschritt_terminal)
{
    optionen opt;
    switch (optionen_lesen(argc, argv, opt, ausgabe, meldungen)) {
    case aufrufende::fertig:
        return 0;
    case aufrufende::fehler:
        return 2;
    case aufrufende::laufen:
        break;
    }
    opt.fortschritt_terminal = fortschritt_terminal;
    return kanongraph_ausfuehren(opt, eingabe, ausgabe, meldungen);
}

} // namespace kanongraph
