// The composer's command line: parsed once, at the program's edge, into the settings of the run;
// the stages read only the settings.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "partiturvorgaben.h"

namespace kanonsatz {

// Everything a run of kanonsatz can be told. The defaults are the run without options.
struct satz_einstellungen {
    std::string graphendatei = "graphendatei.txt";
    std::string ausgabe = "kanon.ly";
    int laenge = 16;                // notes asked of the walk, 1 to hoechste_laenge
    bool startwert_gegeben = false; // false: the walk is seeded with the clock
    std::uint32_t startwert = 0;
    bool ohne_lilypond = false;
    bool gleichverteilt = false;     // every distinct melody equally likely
    int umfang = -1;                 // largest range of the melody in diatonic steps; -1: any
    int wiederholungen = -1;         // most notes of one pitch in a row; -1: any
    bool schluss_auf_anfang = false; // the melody ends on its first pitch
    int grundton = -1;               // pitch class 0 (c) to 6 (h) of the leader's first note; -1: not given
    bool rund = false;               // a round: the melody closes into a walk of the graph
    int durchlaeufe = 2;             // how often the leader sings a round in the score
    bool schluss_gemeinsam = false;  // every voice ends with the leader's last note
    bool kadenz = false;             // a cadence on the first note's pitch class
    bool nur_zaehlen = false;        // name the number of melodies, write nothing
    partiturvorgaben partitur;       // title, tempo, instruments, clefs
    std::string musicxml;            // also write the canon as MusicXML there; empty: not
    std::string audio;               // also render lilypond's MIDI there, WAV or FLAC by the ending; empty: not
    // True when the command line held anything at all; lilypond is then started directly with
    // an argument list, never through the command interpreter.
    bool mit_optionen = false;
    // The command line as given, without the program's name and a final "--", for the seed
    // line that repeats the run.
    std::vector<std::string> argumente;
};

// What the command line asks for.
enum class optionen_ergebnis {
    ausfuehren, // compose with the settings
    hilfe,      // print hilfetext() on standard output, exit 0
    version,    // print versionszeile on standard output, exit 0
    fehler,     // print the message and aufrufzeile on standard error, exit 2
};

extern const int hoechste_laenge;
extern const char* const aufrufzeile;   // "Aufruf: kanonsatz [--startwert N] ..."
extern const char* const versionszeile; // "kanonsatz 1.1"

// Parses argv (argv[0] is the program) with getopt_long, in order; the first help, version or
// fault decides. On fehler, `meldung` holds one German line without line end naming the option
// and the value. Resets getopt's state first, so it may be called many times in one process;
// argv is not reordered.
optionen_ergebnis optionen_lesen(int argc, char* const argv[], satz_einstellungen& einstellungen, std::string& meldung);

// The word as a POSIX shell reads it back: a word of only [A-Za-z0-9_./:=,+-] as it is,
// any other (the empty word too) in single quotes, each quote in it written as '\''.
std::string fuer_die_shell(const std::string& wort);

// The command that repeats a run seeded with `startwert`: "kanonsatz", the arguments in their
// order, then "--startwert" and the seed, every word fuer_die_shell.
std::string wiederholungsbefehl(const std::vector<std::string>& argumente, std::uint32_t startwert);

// The walk's seed: the one given, or else the clock's (whole seconds without options, so that
// the run draws what the composer always drew; nanoseconds with them), which is then named on
// meldungen as "Startwert N (wiederholen mit: <wiederholungsbefehl>)".
std::uint32_t startwert_waehlen(const satz_einstellungen& einstellungen, std::ostream& meldungen);

// The usage in German: the usage line, then every option with its range and default.
std::string hilfetext();

} // namespace kanonsatz
