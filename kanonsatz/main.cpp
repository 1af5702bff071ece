// The composer kanonsatz: walk, score and engraving over the loaded graph file. main itself is
// left out under KANONSATZ_BIBLIOTHEK, so that tests and fuzzers link the same driver as a
// library, without a second main.
#include "main.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#include "anordnung.h"
#include "ausgabeziele.h"
#include "datei_ersetzen.h"
#include "dateiziel.h"
#include "erreichbarkeit.h"
#include "fortschritt.h"
#include "laufzeit.h"
#include "lilypond_partitur.h"
#include "melodiezaehlung.h"
#include "musicxml_partitur.h"
#include "standardausgabe.h"
#include "tonname.h"
#include "zufall.h"

extern char** environ;

namespace kanonsatz {

namespace {

const char* const notensatzbefehl = "lilypond kanon.ly";
const char* const notensatzprogramm = "lilypond";
// The signals the composer ignores (laufzeit_einrichten) and its children must not.
const int kindersignale[] = {SIGPIPE, SIGXFSZ};
// Notes further than two octaves outside MIDI's 0 to 127 are refused: their names grow with
// their octave, so a melody climbing without end would make a score quadratic in its length.
const long tiefster_erlaubter_ton = -24;
const long hoechster_erlaubter_ton = 151;

// ---- Score ----

// Replaces dateiname by what schreiben renders of the arrangement.
bool satz_ersetzen(const anordnung& satz, void (*schreiben)(const anordnung&, std::ostream&),
                   const std::string& dateiname, ersetzungsfehler& fehler)
{
    return datei_ersetzen(
        dateiname,
        [&](std::ostream& strom) {
            schreiben(satz, strom);
            return true;
        },
        fehler);
}

// Writes one file of the canon; a failure is reported as "Die <art> "name" kann nicht ...".
bool satz_schreiben(const anordnung& satz, void (*schreiben)(const anordnung&, std::ostream&),
                    const std::string& dateiname, const char* art)
{
    ersetzungsfehler fehler;
    if (satz_ersetzen(satz, schreiben, dateiname, fehler))
        return true;
    std::cerr << "Die " << art << " \"" << dateiname << "\" kann nicht "
              << (fehler.stufe == ersetzungsfehler::ersetzen ? "ersetzt" : "geschrieben") << " werden ("
              << fehler.grund();
    if (fehler.stufe == ersetzungsfehler::schreiben && fehler.zwischendatei != dateiname)
        std::cerr << ", Zwischendatei \"" << fehler.zwischendatei << "\"";
    std::cerr << ")." << std::endl;
    return false;
}

// The lowest and the highest note of a staff beyond [unten, oben], as a warning's words, or
// empty when the staff stays inside.
std::string ausserhalb(const anordnung::notensystem& system, long unten, long oben)
{
    if (system.toene.empty())
        return "";
    const auto grenzen = std::minmax_element(system.toene.begin(), system.toene.end());
    const auto benennen = [](int ton) { return tonname(ton) + " (MIDI " + std::to_string(midi_tonnummer(ton)) + ")"; };
    const bool zu_tief = midi_tonnummer(*grenzen.first) < unten;
    const bool zu_hoch = midi_tonnummer(*grenzen.second) > oben;
    if (zu_tief && zu_hoch)
        return "reicht bis zu den Toenen " + benennen(*grenzen.first) + " und " + benennen(*grenzen.second);
    if (zu_tief || zu_hoch)
        return "reicht bis zum Ton " + benennen(zu_tief ? *grenzen.first : *grenzen.second);
    return "";
}

// The note of the staff beyond the limit `grenze` (below it when `unten`) nearest to it, or
// nullptr when none lies beyond. The nearest, since a centred canon may begin far out.
const int* naechster_jenseits(const anordnung::notensystem& system, long grenze, bool unten)
{
    const int* naechster = nullptr;
    for (const int& ton : system.toene) {
        const long midi = midi_tonnummer(ton);
        if ((unten ? midi < grenze : midi > grenze) &&
            (naechster == nullptr || (unten ? ton > *naechster : ton < *naechster)))
            naechster = &ton;
    }
    return naechster;
}

// One German line on meldungen for each staff, and each side, with notes more than two octaves
// outside MIDI's range, naming the voice and the note nearest to the range; true when none is.
bool tonumfang_begrenzt(const anordnung& satz, std::ostream& meldungen)
{
    bool begrenzt = true;
    for (const anordnung::notensystem& system : satz.notensysteme()) {
        for (const bool unten : {true, false}) {
            const int* ton =
                naechster_jenseits(system, unten ? tiefster_erlaubter_ton : hoechster_erlaubter_ton, unten);
            if (ton == nullptr)
                continue;
            meldungen << "kanonsatz: Stimme " << system.stimme << " reicht mit dem Ton " << tonname(*ton) << " (MIDI "
                      << midi_tonnummer(*ton) << ") mehr als zwei Oktaven " << (unten ? "unter" : "ueber")
                      << " den MIDI-Bereich 0 bis 127 (erlaubt: MIDI " << tiefster_erlaubter_ton << " bis "
                      << hoechster_erlaubter_ton << "); mit --umfang bleibt die Melodie enger." << std::endl;
            begrenzt = false;
        }
    }
    return begrenzt;
}

// ---- Engraving ----

// While it lives, the signals of kindersignale have their default actions, so that a child
// started through the command interpreter does not inherit them ignored.
class standardsignale
{
public:
    standardsignale()
    {
        struct sigaction standard = {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (std::size_t i = 0; i < anzahl; ++i)
            sigaction(kindersignale[i], &standard, &m_vorher[i]);
    }
    ~standardsignale()
    {
        for (std::size_t i = 0; i < anzahl; ++i)
            sigaction(kindersignale[i], &m_vorher[i], nullptr);
    }
    standardsignale(const standardsignale&) = delete;
    standardsignale& operator=(const standardsignale&) = delete;

private:
    static constexpr std::size_t anzahl = sizeof kindersignale / sizeof kindersignale[0];
    struct sigaction m_vorher[anzahl];
};

// posix_spawnp with the signals of kindersignale back at their default actions in the child.
int mit_standardsignalen_starten(pid_t& kind, const posix_spawn_file_actions_t& aktionen, char* const argumente[])
{
    posix_spawnattr_t eigenschaften;
    int fehlernummer = posix_spawnattr_init(&eigenschaften);
    if (fehlernummer != 0)
        return fehlernummer;
    sigset_t signale;
    sigemptyset(&signale);
    for (int signal : kindersignale)
        sigaddset(&signale, signal);
    fehlernummer = posix_spawnattr_setsigdefault(&eigenschaften, &signale);
    if (fehlernummer == 0)
        fehlernummer = posix_spawnattr_setflags(&eigenschaften, POSIX_SPAWN_SETSIGDEF);
    if (fehlernummer == 0)
        fehlernummer = posix_spawnp(&kind, notensatzprogramm, &aktionen, &eigenschaften, argumente, environ);
    posix_spawnattr_destroy(&eigenschaften);
    return fehlernummer;
}

// Starts lilypond with an argument list in the score's folder and waits for it. The score is
// named "./" and its file name, so that no name is taken for an option and no character of
// it reaches a command interpreter; SIGPIPE and SIGXFSZ are back at their default actions in
// lilypond. Returns the wait status, or -1 with fehlernummer set when lilypond could not be
// started.
int lilypond_direkt(const std::string& partitur, int& fehlernummer)
{
    const std::string ordner = ordner_von(partitur);
    std::string programm = notensatzprogramm;
    std::string name = "./" + partitur.substr(partitur.rfind('/') + 1);
    char* const argumente[] = {&programm[0], &name[0], nullptr};

    posix_spawn_file_actions_t aktionen;
    fehlernummer = posix_spawn_file_actions_init(&aktionen);
    if (fehlernummer != 0)
        return -1;
    pid_t kind = -1;
    fehlernummer = posix_spawn_file_actions_addchdir_np(&aktionen, ordner.c_str());
    if (fehlernummer == 0)
        fehlernummer = mit_standardsignalen_starten(kind, aktionen, argumente);
    posix_spawn_file_actions_destroy(&aktionen);
    if (fehlernummer != 0)
        return -1;
    int status = 0;
    while (waitpid(kind, &status, 0) == -1) {
        if (errno != EINTR) {
            fehlernummer = errno;
            return -1;
        }
    }
    return status;
}

// Why a melody of the asked length cannot be had: beyond the graph or beyond the limits.
void keine_melodie(const melodievorgaben& vorgaben, int laenge)
{
    const std::string noten = std::to_string(laenge) + " Noten";
    if (vorgaben.keine())
        std::cerr << "Keine Melodie mit " << noten << " laesst sich im Graphen gehen; jeder Weg endet vorher in einer "
                  << "Sackgasse." << std::endl;
    else
        std::cerr << "Keine Melodie mit " << noten << " erfuellt die Vorgaben (" << vorgaben.beschreibung() << ")."
                  << std::endl;
}

// The fair walk over exact counts; when they do not fit, names the longest length that does.
bool gleichverteilt_ziehen(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, zufall& quelle,
                           folge& melodie)
{
    const melodiezaehlung auswahl(kanongraph, vorgaben, laenge, melodiezaehlung::art::melodien, zaehlgrenzen(),
                                  fortschritt_terminal());
    if (!auswahl.vollstaendig()) {
        const int hoechstens = auswahl.hoechste_laenge(kanongraph, vorgaben);
        if (hoechstens < 2)
            std::cerr << "Der Graph ist fuer die gleichverteilte Auswahl zu gross (" << auswahl.grund() << ")."
                      << std::endl;
        else
            std::cerr << "Die Laenge " << laenge << " ist fuer die gleichverteilte Auswahl auf diesem Graphen zu gross "
                      << "(hoechstens " << hoechstens << " Noten)." << std::endl;
        return false;
    }
    const std::string noten = std::to_string(laenge) + " Noten";
    if (sgn(auswahl.anzahl()) == 0) {
        if (vorgaben.keine())
            std::cerr << "Der Graph erlaubt keine Melodie mit " << noten << "." << std::endl;
        else
            keine_melodie(vorgaben, laenge);
        return false;
    }
    std::cerr << "Der Graph erlaubt " << auswahl.anzahl() << " verschiedene Melodien mit " << noten
              << (vorgaben.keine() ? "" : " unter den Vorgaben " + vorgaben.beschreibung()) << "." << std::endl;
    melodie = auswahl.ziehen(quelle);
    return true;
}

// Draws from a complete level-by-level walk, or says that no melody of the length exists.
bool stufen_ziehen(const melodiezaehlung& stufen, const melodievorgaben& vorgaben, int laenge, zufall& quelle,
                   folge& melodie)
{
    if (sgn(stufen.anzahl()) == 0) {
        keine_melodie(vorgaben, laenge);
        return false;
    }
    melodie = stufen.ziehen(quelle);
    return true;
}

// The walk over every reachable state level by level, when the tables per node and key of
// erreichbarkeit do not fit: short melodies under wide limits on large graphs. It draws as the
// tables would; when it does not fit either, the refusal names the longest length the tables fit.
bool stufenweise_ziehen(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, zufall& quelle,
                        folge& melodie, std::ostream* terminal, int hoechstens)
{
    const melodiezaehlung stufen(kanongraph, vorgaben, laenge, melodiezaehlung::art::wege, zaehlgrenzen(), terminal);
    if (stufen.vollstaendig())
        return stufen_ziehen(stufen, vorgaben, laenge, quelle, melodie);
    const std::string welche = vorgaben.keine() ? "den Weg" : "die Vorgaben " + vorgaben.beschreibung();
    if (hoechstens < 2)
        std::cerr << "Der Graph ist fuer " << welche << " zu gross." << std::endl;
    else
        std::cerr << "Die Laenge " << laenge << " ist fuer " << welche << " auf diesem Graphen zu gross (hoechstens "
                  << hoechstens << " Noten)." << std::endl;
    return false;
}

// The ordinary walk with options, over the tables of which successors can still finish.
bool weg_ziehen(const graph& kanongraph, const melodievorgaben& vorgaben, int laenge, zufall& quelle, folge& melodie,
                std::ostream* terminal)
{
    // Short melodies on small graphs: every reachable state level by level is quickest, and it
    // draws exactly as the tables would.
    zaehlgrenzen wenig;
    wenig.zustaende = 200000;
    const melodiezaehlung schnell(kanongraph, vorgaben, laenge, melodiezaehlung::art::wege, wenig);
    if (schnell.vollstaendig())
        return stufen_ziehen(schnell, vorgaben, laenge, quelle, melodie);
    int hoechstens = 0;
    { // the tables go before the level-by-level walk may need the memory
        const erreichbarkeit weg(kanongraph, vorgaben, laenge, erreichbarkeit::standard_speicher, terminal);
        if (weg.vollstaendig()) {
            if (!weg.moeglich()) {
                keine_melodie(vorgaben, laenge);
                return false;
            }
            melodie = weg.ziehen(quelle);
            return true;
        }
        hoechstens = weg.hoechste_laenge();
    }
    return stufenweise_ziehen(kanongraph, vorgaben, laenge, quelle, melodie, terminal, hoechstens);
}

// Draws the melody. Without options the walk of old, which may end early in a dead end, and
// then says so. With options the walk takes only successors from which a melody of the asked
// length within the limits can still be finished, so it gives exactly that many notes, or a
// message when there is no such melody; --gleichverteilt draws every melody equally likely.
// False after a message when there is no melody or the tables do not fit.
bool melodie_ziehen(const satz_einstellungen& einstellungen, const graph& kanongraph, zufall& quelle, folge& melodie)
{
    const melodievorgaben vorgaben(einstellungen.umfang, einstellungen.wiederholungen,
                                   einstellungen.schluss_auf_anfang);
    const int laenge = einstellungen.laenge;
    if (!einstellungen.mit_optionen) {
        melodie = kanongraph.zufallsfolge(laenge, quelle);
        if (melodie.get_laenge() < laenge)
            std::cerr << "Die Melodie endet nach " << melodie.get_laenge() << " von " << laenge
                      << " Noten in einer Sackgasse des Graphen." << std::endl;
        return true;
    }
    return einstellungen.gleichverteilt
               ? gleichverteilt_ziehen(kanongraph, vorgaben, laenge, quelle, melodie)
               : weg_ziehen(kanongraph, vorgaben, laenge, quelle, melodie, fortschritt_terminal());
}

// Engraving thousands of bars takes lilypond minutes; the user hears why before it starts.
void langen_notensatz_ankuendigen(const satz_einstellungen& einstellungen)
{
    if (einstellungen.laenge > 2000)
        std::cerr << "Hinweis: Der Notensatz von " << einstellungen.laenge << " Noten durch Lilypond dauert lange; mit "
                  << "--ohne-lilypond entfaellt er, mit --musicxml laesst sich der Kanon in einem Notenprogramm "
                  << "oeffnen." << std::endl;
}

} // namespace

// The three keep the old contract: the caller's schema ends up sorted in the staves' order.
void partitur_setzen(einsatzschema& schema, const folge& melodie, std::ostream& strom)
{
    const anordnung satz(schema, melodie, partiturvorgaben());
    schema.sortieren();
    lilypond_partitur_schreiben(satz, strom);
}

bool partitur_schreiben(einsatzschema& schema, const folge& melodie, const std::string& dateiname)
{
    const anordnung satz(schema, melodie, partiturvorgaben());
    schema.sortieren();
    ersetzungsfehler fehler;
    return satz_ersetzen(satz, lilypond_partitur_schreiben, dateiname, fehler);
}

bool schreibe_lilypond_datei(einsatzschema& schema, const folge& melodie, const std::string& dateiname)
{
    const anordnung satz(schema, melodie, partiturvorgaben());
    schema.sortieren();
    return schreibe_lilypond_datei(satz, dateiname);
}

bool schreibe_lilypond_datei(const anordnung& satz, const std::string& dateiname)
{
    return satz_schreiben(satz, lilypond_partitur_schreiben, dateiname, "Notensatzdatei");
}

bool schreibe_musicxml_datei(const anordnung& satz, const std::string& dateiname)
{
    return satz_schreiben(satz, musicxml_partitur_schreiben, dateiname, "MusicXML-Datei");
}

void tonumfang_pruefen(const anordnung& satz, bool musicxml, std::ostream& meldungen)
{
    for (const anordnung::notensystem& system : satz.notensysteme()) {
        const std::string midi = ausserhalb(system, 0, 127);
        if (!midi.empty()) {
            meldungen << "Warnung: Stimme " << system.stimme << " " << midi
                      << ", ausserhalb des MIDI-Bereichs 0 bis 127." << std::endl;
            continue;
        }
        // MusicXML counts octaves from 0 to 9, C0 (MIDI 12) to B9 (MIDI 131).
        const std::string oktaven = musicxml ? ausserhalb(system, 12, 131) : "";
        if (!oktaven.empty())
            meldungen << "Warnung: Stimme " << system.stimme << " " << oktaven
                      << ", unter den Oktaven 0 bis 9 von MusicXML (ab C0, MIDI 12)." << std::endl;
    }
}

// The status of system and waitpid is a wait status: an exit status or the ending signal. The
// command interpreter starts with the default actions of SIGPIPE and SIGXFSZ, as lilypond does.
void notensatz_starten(const satz_einstellungen& einstellungen)
{
    int fehlernummer = 0;
    int status = 0;
    if (einstellungen.mit_optionen) {
        status = lilypond_direkt(einstellungen.ausgabe, fehlernummer);
    } else {
        const standardsignale fuer_die_shell;
        status = std::system(notensatzbefehl);
    }
    std::string grund;
    if (status == -1)
        grund = std::string("Befehl \"") + (einstellungen.mit_optionen ? notensatzprogramm : notensatzbefehl) +
                "\" kann nicht gestartet werden.";
    else if (WIFSIGNALED(status))
        grund = "beendet durch Signal " + std::to_string(WTERMSIG(status)) + ".";
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        grund = "Exit-Status " + std::to_string(WEXITSTATUS(status)) + ".";
    if (grund.empty())
        return;
    alte_notensatzdateien_entfernen(einstellungen.ausgabe);
    std::cerr << "Notensatz durch Lilypond fehlgeschlagen: " << grund << " Es wurden keine PDF- und MIDI-Datei erzeugt."
              << std::endl;
}

int kanonsatz_ausfuehren(const satz_einstellungen& einstellungen)
{
    std::ifstream eingabe(einstellungen.graphendatei);
    if (!eingabe.is_open()) {
        std::cerr << "Die Graphendatei \"" << einstellungen.graphendatei << "\" kann nicht geoeffnet werden."
                  << std::endl;
        return 2;
    }
    kanondaten daten;
    if (!graphendatei_laden(eingabe, einstellungen.graphendatei, daten, std::cerr))
        return 2;
    const std::size_t anzahl_instrumente = einstellungen.partitur.instrumente.size();
    if (!instrumente_passen(anzahl_instrumente, daten.schema->get_anzahl_stimmen())) {
        const int anzahl_stimmen = daten.schema->get_anzahl_stimmen();
        std::cerr << "kanonsatz: --instrumente nennt " << anzahl_instrumente << " Instrumente fuer " << anzahl_stimmen
                  << (anzahl_stimmen == 1 ? " Notensystem" : " Notensysteme")
                  << " (erlaubt: eines fuer alle oder eines je Notensystem).\n"
                  << aufrufzeile << std::endl;
        return 2;
    }
    if (!ziele_pruefen(einstellungen, std::cerr))
        return 2;
    std::uint32_t startwert = einstellungen.startwert;
    if (!einstellungen.startwert_gegeben) {
        startwert =
            einstellungen.mit_optionen ? zufall::startwert_der_uhr_in_nanosekunden() : zufall::startwert_der_uhr();
        std::cerr << "Startwert " << startwert
                  << " (wiederholen mit: " << wiederholungsbefehl(einstellungen.argumente, startwert) << ")"
                  << std::endl;
    }
    std::cout << "Zufaellige Folge wird konstruiert" << std::endl;
    zufall quelle(startwert);
    folge melodie(0, nullptr);
    if (!melodie_ziehen(einstellungen, *daten.kanongraph, quelle, melodie))
        return 2;
    const anordnung satz(*daten.schema, melodie, einstellungen.partitur);
    if (!tonumfang_begrenzt(satz, std::cerr))
        return 2;
    std::cout << "Notensatzdatei \"" << einstellungen.ausgabe << "\" wird erstellt" << std::endl;
    tonumfang_pruefen(satz, !einstellungen.musicxml.empty(), std::cerr);
    if (!schreibe_lilypond_datei(satz, einstellungen.ausgabe))
        return 2;
    if (!einstellungen.musicxml.empty()) {
        std::cout << "MusicXML-Datei \"" << einstellungen.musicxml << "\" wird erstellt" << std::endl;
        if (!schreibe_musicxml_datei(satz, einstellungen.musicxml))
            return 2;
    }
    if (einstellungen.ohne_lilypond)
        return 0;
    if (!mit_notensatz(einstellungen)) {
        std::cerr << "Die Notensatzdatei \"" << einstellungen.ausgabe
                  << "\" ist keine gewoehnliche Datei; lilypond wird nicht gestartet." << std::endl;
        return 0;
    }
    langen_notensatz_ankuendigen(einstellungen);
    std::cout << "Konvertierung durch Lilypond" << std::endl;
    notensatz_starten(einstellungen);
    return 0;
}

int kanonsatz_programm(int argc, char* argv[])
{
    satz_einstellungen einstellungen;
    std::string meldung;
    switch (optionen_lesen(argc, argv, einstellungen, meldung)) {
    case optionen_ergebnis::hilfe:
        std::cout << hilfetext() << std::flush;
        return 0;
    case optionen_ergebnis::version:
        std::cout << versionszeile << std::endl;
        return 0;
    case optionen_ergebnis::fehler:
        std::cerr << meldung << "\n" << aufrufzeile << std::endl;
        return 2;
    case optionen_ergebnis::ausfuehren:
        break;
    }
    return kanonsatz_ausfuehren(einstellungen);
}

} // namespace kanonsatz

#ifndef KANONSATZ_BIBLIOTHEK
// A failed allocation (new or GMP) ends with a message and exit status 1; otherwise the run
// decides, and a standard output that could not be written makes a successful run end with 1.
// A reader of standard output that went away is no failure: the run does its work regardless.
int main(int argc, char* argv[])
{
    laufzeit_einrichten();
    standardausgabe ausgabe;
    int status = 1;
    try {
        status = kanonsatz::kanonsatz_programm(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "kanonsatz: Arbeitsspeicher reicht nicht." << std::endl;
    }
    if (!ausgabe.abschliessen("kanonsatz") && status == 0)
        status = 1;
    return status;
}
#endif
