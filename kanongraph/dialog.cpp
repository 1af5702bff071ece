// Main loop, canon run and settings dialogue of the builder.
#include "dialog.h"

#include "ausgabe.h"
#include "einstellungen.h"
#include "faltung.h"
#include "konsole.h"
#include "regeln.h"
#include "speicher.h"
#include "suche.h"

#include <cctype>
#include <climits>
#include <istream>
#include <ostream>

int r_abs[max_stimmen];
int i_abs[max_stimmen];
int anz_stim = 2;
int maxsprung = 1;
int maxabst = 0;
int kanon_tiefe = 1;
int unters_tiefe = 0;
int quart_flag = 2;
bool sackgassen_entfernen_flag = false;

void tiefen_ableiten()
{
    kanon_tiefe = maxabst + 1;
    unters_tiefe = 2 * maxabst;
}

// ---------------------------------------------------------------- number and yes/no input

static const char* const zu_gross = "Eingabe zu gro\x81" "\xDF";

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

bool ja_nein(const std::string& frage, bool* ja)
{
    for (;;) {
        zeile(frage);
        char antwort = 0;
        if (!(*konsole_ein >> antwort)) {
            return false;
        }
        if (antwort == 'j' || antwort == 'J' || antwort == 'n' || antwort == 'N') {
            *ja = antwort == 'j' || antwort == 'J';
            return true;
        }
    }
}

// ---------------------------------------------------------------- settings dialogue

// Asks for the two distances of voice k (2 to 5) and raises maxabst to its rhythmic distance.
static bool stimme_eingeben(int k)
{
    zeile("Rhythmischer Einsatzabstand");
    if (zahlein(&r_abs[k - 1], 0, 9) == 0) {
        return false;
    }
    if (r_abs[k - 1] > maxabst) {
        maxabst = r_abs[k - 1];
    }
    zeile("Intervallischer Einsatzabstand");
    return zahlein(&i_abs[k - 1], -35, 35) == 1;
}

bool kanon_schema()
{
    maxabst = 0;
    r_abs[0] = 0;
    i_abs[0] = 0;
    zeile("Eingabe 2. Stimme");
    if (!stimme_eingeben(2)) {
        return false;
    }
    anz_stim = 2;
    for (int k = 3; k <= max_stimmen; ++k) {
        bool ja = false;
        if (!ja_nein("Eingabe " + std::to_string(k) + ". Stimme? (j/n)", &ja)) {
            return false;
        }
        if (!ja) {
            break;
        }
        if (!stimme_eingeben(k)) {
            return false;
        }
        anz_stim = k;
    }
    bool dissonant = false;
    if (!ja_nein("Sollen Quarten zum Bass dissonant sein? (j/n)", &dissonant)) {
        return false;
    }
    quart_flag = dissonant ? 2 : 1;
    return true;
}

bool weite()
{
    zeile("Groesster Sprung?");
    return zahlein(&maxsprung, 1, 7) == 1;
}

bool sollen_sackgassen_entfernt_werden()
{
    return ja_nein("Sollen Sackgassen entfernt werden? (j/n)", &sackgassen_entfernen_flag);
}

// ---------------------------------------------------------------- canon run

static void zuruecksetzen()
{
    pools_zuruecksetzen();
    satz_leeren();
}

static bool dialog()
{
    return kanon_schema() && weite() && sollen_sackgassen_entfernt_werden();
}

static void falten()
{
    alle_kinder(&wurzel, 0);
    verschmelzen();
    alle_umschreiben();
    if (sackgassen_entfernen_flag) {
        zeile("Sackgassen werden entfernt");
        sackgassen_loeschen();
    }
    zaehlen();
}

stufenende suchen_und_auflisten(void (*suche)())
{
    zeile("Untersuchung der Moeglichkeiten");
    suche();
    if (kont_knt != 1 || kont_lst != 1) {
        return stufenende::suche_erschoepft;
    }
    falten();
    zeile("Inzidenzlisten erstellen");
    if (inzidenzlisten_erstellen() == 0) {
        zeile("Zu wenig Speicherplatz fuer neues Listenelement");
        return stufenende::listenpool_voll;
    }
    zeile("Umnummerieren");
    umnummerieren();
    kgra_kopf(*konsole_aus);
    kgraph(*konsole_aus);
    return stufenende::aufgelistet;
}

static void ab_erster_note_suchen()
{
    versuche(0);
}

laufende kanon()
{
    zuruecksetzen();
    if (!dialog()) {
        return laufende::eingabe_zu_ende;
    }
    tiefen_ableiten();
    const stufenende ende = suchen_und_auflisten(&ab_erster_note_suchen);
    if (ende == stufenende::listenpool_voll) {
        return laufende::speicher_voll;
    }
    if (ende == stufenende::suche_erschoepft) {
        return laufende::fertig;
    }
    bool sichern = false;
    if (!ja_nein("Graph abspeichern? (j/n)", &sichern)) {
        return laufende::eingabe_zu_ende;
    }
    if (sichern) {
        speichern();
    }
    return laufende::fertig;
}

// ---------------------------------------------------------------- program run

// Canon after canon until the user declines; the end of input at the question counts as "n".
static int kanon_folge()
{
    for (;;) {
        const laufende ende = kanon();
        if (ende == laufende::speicher_voll) {
            return 1;
        }
        if (ende == laufende::eingabe_zu_ende) {
            meldung("Eingabe vorzeitig beendet");
            return 2;
        }
        bool noch_einer = false;
        if (!ja_nein("Neuer Kanon? (j/n)", &noch_einer) || !noch_einer) {
            return 0;
        }
    }
}

int kanongraph_ausfuehren(std::istream& eingabe, std::ostream& ausgabe, std::ostream& meldungen)
{
    std::istream* altes_ein = konsole_ein;
    std::ostream* altes_aus = konsole_aus;
    std::ostream* altes_fehler = konsole_fehler;
    konsole_ein = &eingabe;
    konsole_aus = &ausgabe;
    konsole_fehler = &meldungen;
    int status = 1;
    if (pools_anlegen()) {
        status = kanon_folge();
        pools_freigeben();
    } else {
        meldung("Arbeitsspeicher reicht nicht!");
    }
    konsole_ein = altes_ein;
    konsole_aus = altes_aus;
    konsole_fehler = altes_fehler;
    return status;
}
