// Settings dialogue and the loop of canons of the builder.
#include "dialog.h"

#include "einstellungen.h"
#include "grenzen.h"
#include "konsole.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <istream>
#include <iterator>
#include <locale>
#include <string>

namespace kanongraph {

// ---------------------------------------------------------------- number and yes/no input

static const char* const zu_gross = "Eingabe zu gro\x81"
                                    "\xDF";

enum class token_art { zahl, keine_zahl, ende };

// Reads the next white-space separated token as operator>> would, but hands it to `zeichen`
// one character at a time instead of keeping it, so that a token of any length (junk without
// white space) costs no memory. False at the end of the input.
template <typename zeichen_t>
static bool token_lesen(std::istream& ein, zeichen_t zeichen)
{
    const std::istream::sentry vorspann(ein);
    if (!vorspann) {
        return false;
    }
    std::streambuf& puffer = *ein.rdbuf();
    for (int c = puffer.sgetc();; c = puffer.snextc()) {
        if (c == std::char_traits<char>::eof()) {
            ein.setstate(std::ios::eofbit);
            return true;
        }
        if (std::isspace(static_cast<char>(c), ein.getloc())) {
            return true;
        }
        zeichen(static_cast<char>(c));
    }
}

// Reads the next white-space separated token whole. It is a number only when it is an
// optional sign followed by decimal digits and nothing else: "12abc" is no number and is
// dropped whole, so that no half-read token leaks into the next question. Digits beyond
// the range of int saturate, so that such a number still counts as too large or too small.
static token_art zahl_lesen(std::istream& ein, long long* wert)
{
    std::size_t stelle = 0;
    bool negativ = false;
    bool ziffern = false;
    bool nur_ziffern = true;
    long long betrag_wert = 0;
    const bool gelesen = token_lesen(ein, [&](char zeichen) {
        if (stelle++ == 0 && (zeichen == '-' || zeichen == '+')) {
            negativ = zeichen == '-';
        } else if (!std::isdigit(static_cast<unsigned char>(zeichen))) {
            nur_ziffern = false;
        } else {
            ziffern = true;
            if (betrag_wert <= INT_MAX) {
                betrag_wert = betrag_wert * 10 + (zeichen - '0');
            }
        }
    });
    if (!gelesen) {
        return token_art::ende;
    }
    if (!ziffern || !nur_ziffern) {
        return token_art::keine_zahl;
    }
    *wert = negativ ? -betrag_wert : betrag_wert;
    return token_art::zahl;
}

int zahlein(const konsole& k, int* ziel, int unten, int oben)
{
    for (;;) {
        long long wert = 0;
        const token_art art = zahl_lesen(k.ein, &wert);
        if (art == token_art::ende) {
            return 0;
        }
        if (art == token_art::keine_zahl) {
            k.meldung("Eingabe ist keine Zahl");
        } else if (wert > oben) {
            k.zeile(zu_gross);
        } else if (wert < unten) {
            k.zeile("Eingabe zu klein");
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

bool ja_nein(const konsole& k, const std::string& frage, bool* ja)
{
    for (;;) {
        k.zeile(frage);
        // The first five characters decide: no answer word is longer than four.
        std::string antwort;
        if (!token_lesen(k.ein, [&antwort](char zeichen) {
                if (antwort.size() < 5) {
                    antwort += zeichen;
                }
            })) {
            return false;
        }
        if (eines_von(antwort, ja_woerter) || eines_von(antwort, nein_woerter)) {
            *ja = eines_von(antwort, ja_woerter);
            return true;
        }
    }
}

// ---------------------------------------------------------------- settings dialogue

// Asks for the two distances of voice `stimme` (2 to 5) and raises maxabst to its rhythmic distance.
static bool stimme_eingeben(const konsole& k, einstellungen& e, int stimme)
{
    k.zeile("Rhythmischer Einsatzabstand");
    if (zahlein(k, &e.r_abs[stimme - 1], 0, groesster_rhythmischer_abstand) == 0) {
        return false;
    }
    if (e.r_abs[stimme - 1] > e.maxabst) {
        e.maxabst = e.r_abs[stimme - 1];
    }
    k.zeile("Intervallischer Einsatzabstand");
    return zahlein(k, &e.i_abs[stimme - 1], -groesster_intervallischer_abstand, groesster_intervallischer_abstand) == 1;
}

bool kanon_schema(const konsole& k, einstellungen& e)
{
    e.maxabst = 0;
    e.r_abs[0] = 0;
    e.i_abs[0] = 0;
    k.zeile("Eingabe 2. Stimme");
    if (!stimme_eingeben(k, e, 2)) {
        return false;
    }
    e.anz_stim = 2;
    for (int stimme = 3; stimme <= hoechste_stimmenzahl; ++stimme) {
        bool ja = false;
        if (!ja_nein(k, "Eingabe " + std::to_string(stimme) + ". Stimme? (j/n)", &ja)) {
            return false;
        }
        if (!ja) {
            break;
        }
        if (!stimme_eingeben(k, e, stimme)) {
            return false;
        }
        e.anz_stim = stimme;
    }
    bool dissonant = false;
    if (!ja_nein(k, "Sollen Quarten zum Bass dissonant sein? (j/n)", &dissonant)) {
        return false;
    }
    e.quarte = dissonant ? quartenregel::dissonant : quartenregel::konsonant;
    return true;
}

bool weite(const konsole& k, einstellungen& e)
{
    k.zeile("Groesster Sprung?");
    return zahlein(k, &e.maxsprung, kleinster_sprung, groesster_sprung) == 1;
}

bool sollen_sackgassen_entfernt_werden(const konsole& k, einstellungen& e)
{
    return ja_nein(k, "Sollen Sackgassen entfernt werden? (j/n)", &e.sackgassen_entfernen);
}

// ---------------------------------------------------------------- canon after canon

static bool dialog(const konsole& k, einstellungen& e)
{
    return kanon_schema(k, e) && weite(k, e) && sollen_sackgassen_entfernt_werden(k, e);
}

laufende kanon(const konsole& k, const optionen& opt, bauplatz& platz)
{
    einstellungen e;
    if (!dialog(k, e)) {
        return laufende::eingabe_zu_ende;
    }
    e.tiefen_ableiten();
    return kanon_bauen(
        e, platz, opt, [&](bool* sichern) { return ja_nein(k, "Graph abspeichern? (j/n)", sichern); }, k.fehler);
}

int kanon_folge(const konsole& k, const optionen& opt, bauplatz& platz)
{
    bool alles_geschrieben = true;
    for (;;) {
        const laufende ende = kanon(k, opt, platz);
        if (ende == laufende::speicher_voll) {
            return 1;
        }
        if (ende == laufende::eingabe_zu_ende) {
            k.meldung("Eingabe vorzeitig beendet");
            return 2;
        }
        alles_geschrieben = alles_geschrieben && ende != laufende::nicht_geschrieben;
        bool noch_einer = false;
        if (!ja_nein(k, "Neuer Kanon? (j/n)", &noch_einer) || !noch_einer) {
            return alles_geschrieben ? 0 : 1;
        }
    }
}

} // namespace kanongraph
