// The composer's command line: getopt_long over the long options, the values checked against
// their ranges, and the help text.
#include "optionen.h"

#include <getopt.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "klang.h"
#include "midi_instrumente.h"
#include "titel.h"
#include "tonname.h"
#include "zufall.h"
#include "zahl.h"

namespace kanonsatz {

// The extern declarations in the header give these three constants external linkage; a
// namespace-level const defined without one would be visible in this file only. This bound is the
// upper limit of --laenge, and hilfetext spells the same 100000 out as text, so a change has to be
// made in both places.
const int hoechste_laenge = 100000;
// hilfetext begins with this line. A new option needs an entry here, in option_nummer, in
// lange_optionen and in hilfetext, plus its handling in optionen_lesen or wert_uebernehmen.
const char* const aufrufzeile =
    "Aufruf: kanonsatz [--startwert N] [--laenge N] [--graph DATEI] [--ausgabe DATEI] [--ohne-lilypond] "
    "[--gleichverteilt] [--umfang N] [--wiederholungen N] [--schluss-auf-anfang] [--grundton X] "
    "[--schluessel-nach-lage] [--titel TEXT] [--tempo N] [--instrumente A,B,...] [--musicxml DATEI] "
    "[--audio DATEI] [--rund] [--durchlaeufe N] [--schluss-gemeinsam] [--kadenz] [--nur-zaehlen] [--help] "
    "[--version]";
const char* const versionszeile = "kanonsatz 1.1";

namespace {

// Values getopt_long returns for the long options; above every character, so that an unknown
// short option can never be taken for one of them.
enum option_nummer {
    // Shares its value with the character 'h', so that -h and --help both come back from
    // getopt_long as the same number and need one branch only.
    opt_hilfe = 'h',
    // Has to stay the lowest of the long options' own values: unbekannt takes an optopt of at
    // least this number for a known long option. The entries after it count up from 257.
    opt_startwert = 256,
    opt_laenge,
    opt_graph,
    opt_ausgabe,
    opt_ohne_lilypond,
    opt_gleichverteilt,
    opt_umfang,
    opt_wiederholungen,
    opt_schluss_auf_anfang,
    opt_grundton,
    opt_schluessel_nach_lage,
    opt_titel,
    opt_tempo,
    opt_instrumente,
    opt_musicxml,
    opt_version,
    opt_audio,
    opt_rund,
    opt_durchlaeufe,
    opt_schluss_gemeinsam,
    opt_kadenz,
    opt_nur_zaehlen,
};

// With a null flag pointer in each row, getopt_long returns the row's last field. The row of zeros
// ends the table for getopt_long; name_von walks the same table to turn a number back into its
// name.
const option lange_optionen[] = {
    {"startwert", required_argument, nullptr, opt_startwert},
    {"laenge", required_argument, nullptr, opt_laenge},
    {"graph", required_argument, nullptr, opt_graph},
    {"ausgabe", required_argument, nullptr, opt_ausgabe},
    {"ohne-lilypond", no_argument, nullptr, opt_ohne_lilypond},
    {"gleichverteilt", no_argument, nullptr, opt_gleichverteilt},
    {"umfang", required_argument, nullptr, opt_umfang},
    {"wiederholungen", required_argument, nullptr, opt_wiederholungen},
    {"schluss-auf-anfang", no_argument, nullptr, opt_schluss_auf_anfang},
    {"grundton", required_argument, nullptr, opt_grundton},
    {"schluessel-nach-lage", no_argument, nullptr, opt_schluessel_nach_lage},
    {"titel", required_argument, nullptr, opt_titel},
    {"tempo", required_argument, nullptr, opt_tempo},
    {"instrumente", required_argument, nullptr, opt_instrumente},
    {"musicxml", required_argument, nullptr, opt_musicxml},
    {"audio", required_argument, nullptr, opt_audio},
    {"rund", no_argument, nullptr, opt_rund},
    {"durchlaeufe", required_argument, nullptr, opt_durchlaeufe},
    {"schluss-gemeinsam", no_argument, nullptr, opt_schluss_gemeinsam},
    {"kadenz", no_argument, nullptr, opt_kadenz},
    {"nur-zaehlen", no_argument, nullptr, opt_nur_zaehlen},
    {"help", no_argument, nullptr, opt_hilfe},
    {"version", no_argument, nullptr, opt_version},
    {nullptr, 0, nullptr, 0},
};

// "+": stop at the first non-option instead of reordering argv; ":": report a missing value
// as ':' rather than printing getopt's own English message.
const char* const kurze_optionen = "+:h";

// Turns a number from getopt_long, or the one it leaves in optopt, into the spelling used in
// messages: 257 gives "--laenge", the character 'x' gives "-x".
std::string name_von(int nummer)
{
    // Asked first because the value is also a plain character.
    if (nummer == opt_hilfe)
        return "--help";
    // A linear search is enough, as names are needed for messages only. The null test keeps the
    // closing row from being turned into a string.
    for (const option& o : lange_optionen) {
        if (o.name != nullptr && o.val == nummer)
            return std::string("--") + o.name;
    }
    // The numbers from 256 up have a row in the table, so what arrives at this point is a short
    // option's character and fits into a char.
    return "-" + std::string(1, static_cast<char>(nummer));
}

// Builds the common sentence for a rejected value; `erlaubt` is the text in the brackets. For
// --laenge 0 it reads: kanonsatz: Ungueltiger Wert "0" fuer --laenge (erlaubt: 1 bis 100000).
std::string ungueltig(int nummer, const char* wert, const std::string& erlaubt)
{
    return "kanonsatz: Ungueltiger Wert \"" + std::string(wert) + "\" fuer " + name_von(nummer) + " (" + erlaubt + ").";
}

// A score needs a file name: not empty, and its last part neither empty nor "." or "..".
bool ist_dateiname(const std::string& name)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    // "noten/kanon.ly" gives "kanon.ly", while "noten/" gives an empty part and is refused.
    const std::string letzter = name.substr(name.rfind('/') + 1);
    return !letzter.empty() && letzter != "." && letzter != "..";
}

bool endet_auf(const std::string& name, const std::string& endung)
{
    // The length is compared first because the subtraction is unsigned and would wrap for a name
    // shorter than the ending. A name that is nothing but the ending counts as ending in it.
    return name.size() >= endung.size() && name.compare(name.size() - endung.size(), endung.size(), endung) == 0;
}

// The endings a file of --ausgabe or --musicxml must not have, and why. lilypond writes its PDF
// and MIDI beside the score, named as the score with these endings: a score of such a name
// would be overwritten by them, and a MusicXML file of such a name (or the score's) taken for one.
struct endungsregel {
    std::vector<std::string> endungen;
    const char* erwartet;
};

// Both rules are built once, on the first call, and live until the program ends, so the returned
// reference stays valid. Every number other than opt_ausgabe gets the MusicXML rule;
// ausgabename_uebernehmen is called for these two options only.
const endungsregel& endungsregel_von(int nummer)
{
    static const endungsregel partitur = {{".pdf", ".midi", ".mid"},
                                          "erwartet: ein Dateiname, der nicht auf .pdf, .midi oder .mid endet; so "
                                          "heissen die PDF- und MIDI-Datei, die lilypond neben die Partitur schreibt"};
    static const endungsregel musicxml = {{".ly", ".pdf", ".midi", ".mid"},
                                          "erwartet: ein Dateiname, der nicht auf .ly, .pdf, .midi oder .mid endet; "
                                          "so heissen die Partitur und die PDF- und MIDI-Datei von lilypond"};
    return nummer == opt_ausgabe ? partitur : musicxml;
}

// A file name for --ausgabe or --musicxml into `ziel`; false with `meldung` otherwise.
bool ausgabename_uebernehmen(int nummer, const char* wert, std::string& ziel, std::string& meldung)
{
    // The general test runs before the endings, so an empty value or a folder name gets the
    // simpler message. `ziel` is written only after both tests, so a refused name leaves the
    // earlier setting in place.
    if (!ist_dateiname(wert)) {
        meldung = ungueltig(nummer, wert, "erwartet: ein Dateiname");
        return false;
    }
    const endungsregel& regel = endungsregel_von(nummer);
    for (const std::string& endung : regel.endungen) {
        if (endet_auf(wert, endung)) {
            meldung = ungueltig(nummer, wert, regel.erwartet);
            return false;
        }
    }
    ziel = wert;
    return true;
}

// The names of a comma-separated list, each without the blanks around it; "" gives one empty name.
std::vector<std::string> namen_der_liste(const std::string& liste)
{
    std::vector<std::string> namen;
    std::string::size_type anfang = 0;
    for (;;) {
        // For "flute, string ensemble 1" the first round finds the comma at 5 and cuts out
        // "flute"; the second starts at 6, finds no comma and takes the rest, " string ensemble
        // 1", whose leading blank is then removed.
        const std::string::size_type komma = liste.find(',', anfang);
        std::string name = liste.substr(anfang, komma == std::string::npos ? std::string::npos : komma - anfang);
        // A name made of blanks only gives npos, which erases everything. On the then empty name
        // the next line also finds npos, which wraps to 0 and erases from the start, so neither
        // step needs a special case.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        namen.push_back(name);
        // Tested after the name is stored, so that the last name is kept. After a trailing comma
        // `anfang` equals the length of the list, where substr is still valid and gives one more
        // empty name.
        if (komma == std::string::npos)
            return namen;
        anfang = komma + 1;
    }
}

// A whole number from `von` to `bis` into `ziel`; false with `meldung` naming the range otherwise.
bool zahl_uebernehmen(int nummer, const char* wert, int von, int bis, int& ziel, std::string& meldung)
{
    // Read into the wider type that ganze_zahl_lesen fills. Both bounds are ints, so a number
    // between them survives the narrowing below; `ziel` stays unchanged on failure.
    long long zahl = 0;
    if (!ganze_zahl_lesen(wert, von, bis, zahl)) {
        meldung = ungueltig(nummer, wert, "erlaubt: " + std::to_string(von) + " bis " + std::to_string(bis));
        return false;
    }
    ziel = static_cast<int>(zahl);
    return true;
}

// Takes the value of option `nummer` into the settings; false with `meldung` when it is bad.
bool wert_uebernehmen(int nummer, const char* wert, satz_einstellungen& einstellungen, std::string& meldung)
{
    long long zahl = 0;
    // Most cases store the value only once it has passed its check; opt_grundton and
    // opt_instrumente store first and check afterwards. After a false return the settings may
    // therefore hold a refused value and must not be used for a run. An option given twice keeps
    // the last value.
    switch (nummer) {
    case opt_startwert:
        // Does not go through zahl_uebernehmen, because the seed uses the full unsigned 32-bit
        // range and 4294967295 does not fit into an int.
        if (!ganze_zahl_lesen(wert, 0, UINT32_MAX, zahl)) {
            meldung = ungueltig(nummer, wert, "erlaubt: 0 bis 4294967295");
            return false;
        }
        einstellungen.startwert = static_cast<std::uint32_t>(zahl);
        // A flag is needed because 0 is itself a valid seed and also the default;
        // startwert_waehlen asks this flag, not the number.
        einstellungen.startwert_gegeben = true;
        return true;
    case opt_laenge:
        return zahl_uebernehmen(nummer, wert, 1, hoechste_laenge, einstellungen.laenge, meldung);
    case opt_umfang:
        // The smallest accepted value is 0, a melody that stays on one pitch. The default -1,
        // which stands for no limit, lies outside the range and so cannot be asked for on the
        // command line; the same holds for --wiederholungen, which starts at 1.
        return zahl_uebernehmen(nummer, wert, 0, 70, einstellungen.umfang, meldung);
    case opt_wiederholungen:
        return zahl_uebernehmen(nummer, wert, 1, 100, einstellungen.wiederholungen, meldung);
    case opt_grundton:
        // A negative result means the name is no note name. It has to be refused, since a negative
        // Grundton in the settings would read as "not given".
        einstellungen.grundton = stufe_von_deutschem_namen(wert);
        if (einstellungen.grundton < 0) {
            meldung = ungueltig(nummer, wert, "erlaubt: c, d, e, f, g, a, h; das deutsche h ist das englische b");
            return false;
        }
        return true;
    case opt_tempo:
        return zahl_uebernehmen(nummer, wert, 10, 300, einstellungen.partitur.tempo, meldung);
    case opt_durchlaeufe:
        return zahl_uebernehmen(nummer, wert, 1, 20, einstellungen.durchlaeufe, meldung);
    case opt_titel:
        // The encoding is checked at this point because partiturvorgaben promises well-formed
        // UTF-8 to whoever reads the title. An empty title is not singled out.
        if (!ist_utf8(wert)) {
            meldung = ungueltig(nummer, wert, "erwartet: ein Text in UTF-8");
            return false;
        }
        einstellungen.partitur.titel = wert;
        return true;
    case opt_instrumente:
        // The new list replaces an earlier one instead of extending it. Only the names are
        // checked; how many of them fit the staves depends on the score and is not decided while
        // the options are read.
        einstellungen.partitur.instrumente = namen_der_liste(wert);
        for (const std::string& name : einstellungen.partitur.instrumente) {
            // The check stops at the first unknown name, and the message quotes that name alone
            // rather than the whole list. Empty names, as between the commas of "flute,,oboe", are
            // looked up like the others.
            if (midi_programm(name) < 0) {
                meldung = "kanonsatz: Unbekanntes Instrument \"" + name + "\" fuer --instrumente (erlaubt: die " +
                          "MIDI-Instrumente von LilyPond, etwa \"acoustic grand\", \"flute\", \"string ensemble 1\").";
                return false;
            }
        }
        return true;
    case opt_musicxml:
        return ausgabename_uebernehmen(nummer, wert, einstellungen.musicxml, meldung);
    case opt_audio:
        // The format follows from the file name, so an empty answer from audioformat means that
        // the ending names none of the accepted formats.
        if (audioformat(wert).empty()) {
            meldung = ungueltig(nummer, wert, "erwartet: ein Dateiname auf .wav oder .flac");
            return false;
        }
        einstellungen.audio = wert;
        return true;
    case opt_graph:
        // The graph is an input, so the rules for the names of written files do not apply; only an
        // empty value, as from "--graph=", is refused.
        if (*wert == '\0') {
            meldung = ungueltig(nummer, wert, "erwartet: ein Dateiname");
            return false;
        }
        einstellungen.graphendatei = wert;
        return true;
    case opt_ausgabe:
        return ausgabename_uebernehmen(nummer, wert, einstellungen.ausgabe, meldung);
    // Not reached by the present table: optionen_lesen handles the options without a value itself,
    // and each option with a value has a case above. A new option with a value but no case would
    // be accepted and ignored.
    default:
        return true;
    }
}

// getopt_long returned '?': an unknown option, or a value given to an option that takes none.
std::string unbekannt(char* const argv[])
{
    // The word scanned last. This holds for long options, which take up a whole word; inside a
    // group of short options optind may not have moved on yet, which is why that message below
    // uses optopt instead of this word.
    const std::string wort = argv[optind - 1];
    // Only long options come back with their own value here ("-h" itself never fails).
    if (optopt >= opt_startwert || optopt == opt_hilfe) {
        // For "--rund=3" the sign is at 6 and the message quotes "3". A sign must be present,
        // because a known option lands here only when a value was attached to it. The name comes
        // from the table, so an abbreviated option is shown in full.
        const std::string::size_type gleich = wort.find('=');
        return "kanonsatz: Die Option " + name_von(optopt) + " nimmt keinen Wert (\"" + wort.substr(gleich + 1) +
               "\").";
    }
    // For an unknown short option optopt holds its character. For an unknown or ambiguous long
    // option it is 0, and the message then quotes the word as typed.
    if (optopt != 0)
        return "kanonsatz: Unbekannte Option \"-" + std::string(1, static_cast<char>(optopt)) + "\".";
    return "kanonsatz: Unbekannte Option \"" + wort + "\".";
}

} // namespace

// Runs in two stages: the loop takes the options one by one into the settings, then the checks
// after it look at what concerns the command line as a whole. The state of getopt is global to the
// process, so two threads must not be in this function at once.
optionen_ergebnis optionen_lesen(int argc, char* const argv[], satz_einstellungen& einstellungen, std::string& meldung)
{
    // Starts from the defaults, so that nothing from an earlier call with the same object is left
    // over.
    einstellungen = satz_einstellungen();
    // Counts words, not recognised options: a lone "--" also makes it true. startwert_waehlen
    // picks the clock's resolution by it.
    einstellungen.mit_optionen = argc > 1;
    meldung.clear();
    optind = 0; // glibc: 0 starts a fresh scan, also after an earlier call
    // Silences getopt's own messages; each fault is put into `meldung` instead.
    opterr = 0;
    // Remembered separately because the setting already holds the default 2, which cannot be told
    // from a given "--durchlaeufe 2".
    bool durchlaeufe_gegeben = false;
    for (;;) {
        // The index of the word the next call will look at. Before the first call optind is 0, but
        // scanning begins at 1, after the program's name.
        const int vorher = std::max(optind, 1);
        const int nummer = getopt_long(argc, argv, kurze_optionen, lange_optionen, nullptr);
        if (nummer == -1) {
            // A "--" that ended the options repeats as nothing: nothing may follow it.
            const bool schluss = optind == vorher + 1 && std::string(argv[vorher]) == "--";
            // For "--rund --" the last round starts at 2 and ends with optind 3, so only "--rund"
            // is kept. In "--titel --" the second word is the title and was consumed with its
            // option; optind does not move in the last round, so the word stays. Dropping the
            // final "--" lets wiederholungsbefehl append an option that is still read as one.
            einstellungen.argumente.assign(argv + 1, argv + (schluss ? vorher : optind));
            break;
        }
        // Returns at once, so the order counts: "--help --laenge 0" shows the help, whereas
        // "--laenge 0 --help" is a fault. `argumente` and the checks after the loop are not
        // reached in this case.
        if (nummer == opt_hilfe)
            return optionen_ergebnis::hilfe;
        if (nummer == opt_version)
            return optionen_ergebnis::version;
        // Comes from the colon in kurze_optionen; optopt then holds the number of the option whose
        // value is missing, which name_von turns into its name.
        if (nummer == ':') {
            meldung = "kanonsatz: Fehlender Wert fuer " + name_von(optopt) + ".";
            return optionen_ergebnis::fehler;
        }
        if (nummer == '?') {
            meldung = unbekannt(argv);
            return optionen_ergebnis::fehler;
        }
        // The options without a value only switch a setting on, so repeating one changes nothing.
        // They have to be handled before the last branch, because optarg is set only for options
        // that take a value.
        if (nummer == opt_ohne_lilypond)
            einstellungen.ohne_lilypond = true;
        else if (nummer == opt_gleichverteilt)
            einstellungen.gleichverteilt = true;
        else if (nummer == opt_schluss_auf_anfang)
            einstellungen.schluss_auf_anfang = true;
        else if (nummer == opt_schluessel_nach_lage)
            einstellungen.partitur.schluessel_nach_lage = true;
        else if (nummer == opt_rund)
            einstellungen.rund = true;
        else if (nummer == opt_schluss_gemeinsam)
            einstellungen.schluss_gemeinsam = true;
        else if (nummer == opt_kadenz)
            einstellungen.kadenz = true;
        else if (nummer == opt_nur_zaehlen)
            einstellungen.nur_zaehlen = true;
        else if (!wert_uebernehmen(nummer, optarg, einstellungen, meldung))
            return optionen_ergebnis::fehler;
        // Reached only when the value was accepted, since a refused one has already returned.
        durchlaeufe_gegeben = durchlaeufe_gegeben || nummer == opt_durchlaeufe;
    }
    // Words left over are either the first non-option, where the "+" stopped the scan, or whatever
    // follows a "--". Neither is accepted, and the message names the first of them.
    if (optind < argc) {
        meldung = "kanonsatz: Unerwartetes Argument \"" + std::string(argv[optind]) + "\".";
        return optionen_ergebnis::fehler;
    }
    // This check and the next concern pairs of options and therefore wait until the loop has
    // ended; the order in which the two were given does not matter.
    if (!einstellungen.audio.empty() && einstellungen.ohne_lilypond) {
        meldung = "kanonsatz: --audio braucht die MIDI-Datei von lilypond und gilt nicht mit --ohne-lilypond.";
        return optionen_ergebnis::fehler;
    }
    if (durchlaeufe_gegeben && !einstellungen.rund) {
        meldung = "kanonsatz: --durchlaeufe gilt nur mit --rund.";
        return optionen_ergebnis::fehler;
    }
    return optionen_ergebnis::ausfuehren;
}

std::string fuer_die_shell(const std::string& wort)
{
    // Characters that a POSIX shell leaves alone inside an argument. Adding one that the shell
    // expands or splits at, such as a blank, '$' or '*', would make the printed command differ
    // from the run it should repeat.
    const char* const sicher = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./:=,+-";
    // The empty word is excluded explicitly: it contains no forbidden character, but unquoted it
    // would vanish from the command.
    if (!wort.empty() && wort.find_first_not_of(sicher) == std::string::npos)
        return wort;
    std::string zitiert = "'";
    // Inside single quotes nothing can be escaped, so a quote closes the string, follows as an
    // escaped quote and opens the string again: it's becomes 'it'\''s'.
    for (char zeichen : wort)
        zitiert += zeichen == '\'' ? std::string("'\\''") : std::string(1, zeichen);
    return zitiert + "'";
}

// The arguments --titel and Mein Kanon with seed 7 give: kanonsatz --titel 'Mein Kanon'
// --startwert 7. The seed comes last, and as the last value wins in optionen_lesen, it would also
// override one among the arguments.
std::string wiederholungsbefehl(const std::vector<std::string>& argumente, std::uint32_t startwert)
{
    std::string befehl = "kanonsatz";
    for (const std::string& argument : argumente)
        befehl += " " + fuer_die_shell(argument);
    return befehl + " --startwert " + std::to_string(startwert);
}

std::uint32_t startwert_waehlen(const satz_einstellungen& einstellungen, std::ostream& meldungen)
{
    // A given seed is returned without a message, as the user's own command already repeats the
    // run.
    if (einstellungen.startwert_gegeben)
        return einstellungen.startwert;
    // The value is taken from the clock once and kept, so that the seed named in the message is
    // the one returned.
    const std::uint32_t startwert =
        einstellungen.mit_optionen ? zufall::startwert_der_uhr_in_nanosekunden() : zufall::startwert_der_uhr();
    meldungen << "Startwert " << startwert
              << " (wiederholen mit: " << wiederholungsbefehl(einstellungen.argumente, startwert) << ")" << std::endl;
    return startwert;
}

std::string hilfetext()
{
    // The std::string around the first part is needed because two character pointers cannot be
    // added; the rest is one literal joined at compile time. Ranges and defaults are plain text,
    // not derived from wert_uebernehmen or satz_einstellungen, so a changed bound such as the 10
    // to 300 of --tempo has to be changed in this text as well.
    return std::string(aufrufzeile) +
           "\n"
           "Zieht eine Melodie aus dem Kanongraphen, schreibt den Kanon als LilyPond-Partitur und\n"
           "laesst lilypond sie setzen (PDF und MIDI neben der Partitur).\n"
           "\n"
           "  --startwert N    Startwert des Zufallsgenerators, 0 bis 4294967295; derselbe Startwert\n"
           "                   ergibt auf demselben Graphen dieselbe Partitur (ohne: die Uhrzeit, in\n"
           "                   Sekunden ohne alle Optionen, sonst in Nanosekunden; die Fehlerausgabe\n"
           "                   nennt sie mit dem ganzen Befehl, der den Lauf wiederholt)\n"
           "  --laenge N       Anzahl der Noten der Melodie, 1 bis 100000 (ohne: 16)\n"
           "  --graph DATEI    die Graphendatei (ohne: graphendatei.txt)\n"
           "  --ausgabe DATEI  die Partitur (ohne: kanon.ly), nicht auf .pdf, .midi oder .mid endend\n"
           "  --ohne-lilypond  nur die Partitur schreiben, lilypond nicht starten\n"
           "  --gleichverteilt jede verschiedene Melodie mit N Noten gleich wahrscheinlich; nennt\n"
           "                   auf der Fehlerausgabe, wie viele es gibt\n"
           "  --umfang N       die Melodie umfasst hoechstens N diatonische Stufen vom tiefsten bis\n"
           "                   zum hoechsten Ton, 0 bis 70 (9 ist eine Dezime)\n"
           "  --wiederholungen N  kein Ton mehr als N-mal hintereinander, 1 bis 100\n"
           "  --schluss-auf-anfang  die Melodie endet auf ihrem ersten Ton\n"
           "  --grundton X     der erste Ton der Fuehrungsstimme, c, d, e, f, g, a oder h: auf einem\n"
           "                   tonalen Graphen beginnt die Melodie nur auf Knoten dieser Tonklasse\n"
           "                   (ohne: c), mit --schluss-auf-anfang also in der Tonart von X; sonst\n"
           "                   legt er nur die Lage fest (ohne: die Mitte des Kanons um das c')\n"
           "  --schluessel-nach-lage  jedes Notensystem im Bassschluessel, wenn mehr als die Haelfte\n"
           "                   seiner Noten unter dem c' liegt, sonst im Violinschluessel (ohne: nach\n"
           "                   der Lage der Stimme gegen die Mitte des Einsatzschemas)\n"
           "  --titel TEXT     Titel der Partitur, ein Text in UTF-8 (ohne: Kanon)\n"
           "  --tempo N        ganze Noten, also Takte, je Minute, 10 bis 300 (ohne: 69)\n"
           "  --instrumente A,B,...  MIDI-Instrumente mit den Namen von LilyPond, etwa \"acoustic\n"
           "                   grand\", \"flute\" oder \"string ensemble 1\": eines fuer alle\n"
           "                   Notensysteme oder eines je Notensystem von oben nach unten (ohne:\n"
           "                   string ensemble 1)\n"
           "  --musicxml DATEI den Kanon zusaetzlich als MusicXML 3.1 schreiben, fuer\n"
           "                   Notensatzprogramme wie MuseScore; nicht auf .ly, .pdf, .midi oder .mid\n"
           "                   endend\n"
           "  --audio DATEI    die MIDI-Datei von lilypond mit fluidsynth und einem General-MIDI-\n"
           "                   Soundfont als Klang in DATEI schreiben, WAV oder FLAC nach der Endung\n"
           "                   (.wav, .flac); nicht mit --ohne-lilypond\n"
           "  --rund           ein Rundkanon: die Melodie schliesst sich zu einem Weg im Graphen, ihr\n"
           "                   Schritt zurueck zum ersten Ton eingeschlossen, so dass jedes Fenster\n"
           "                   ueber die Naht hinweg eines ist, das der Graph zulaesst; der Kanon laesst\n"
           "                   sich beliebig oft herum singen (auf einem tonalen Graphen auch nach den\n"
           "                   tonalen Regeln); die Einsaetze der Stimmen sind mit ihrer Nummer markiert\n"
           "  --durchlaeufe N  wie oft die Fuehrungsstimme die Melodie von --rund singt, 1 bis 20\n"
           "                   (ohne: 2); jeder Durchlauf steht ausgeschrieben in der Partitur, mit\n"
           "                   einem Doppelstrich am Ende eines Durchlaufs der Fuehrungsstimme; nur mit\n"
           "                   --rund\n"
           "  --schluss-gemeinsam  alle Stimmen enden mit dem letzten Ton der Fuehrungsstimme: jede\n"
           "                   haelt den Ton, den sie dort singt, als Schlussakkord mit Fermate, die\n"
           "                   Partitur endet dort mit einem Schlussstrich, Stimmen, die noch saengen,\n"
           "                   brechen ab (ohne Schlusstakte, Schlussmarken gelten dann nicht)\n"
           "  --kadenz         ein Schluss auf dem ersten Ton: die Fuehrungsstimme endet auf seiner\n"
           "                   Tonklasse (auf einem tonalen Graphen dem Grundton), erreicht mit einer\n"
           "                   Sekunde auf- oder abwaerts, und der Schlussakkord (der letzte\n"
           "                   Zeitpunkt, in dem alle Stimmen klingen: der letzte Ton der\n"
           "                   Fuehrungsstimme) liegt im Dreiklang auf dieser Tonklasse, mit ihr im\n"
           "                   Bass (Terz oder Quinte duerfen fehlen)\n"
           "                   --schluss-gemeinsam und --kadenz brauchen so viele Noten, dass beim\n"
           "                   letzten Ton der Fuehrungsstimme alle Stimmen singen\n"
           "  --nur-zaehlen    nur die Zahl der verschiedenen Melodien mit N Noten nennen, die die\n"
           "                   Optionen erfuellen (auf der Standardausgabe, wie --gleichverteilt sie\n"
           "                   nennt; mit --rund zaehlt jede Drehung als eigene Melodie); schreibt\n"
           "                   nichts und prueft keine Ausgabe\n"
           "  -h, --help       diese Hilfe zeigen\n"
           "  --version        Name und Version zeigen\n"
           "\n"
           "Bevor der Graph durchlaufen wird, prueft kanonsatz jede Ausgabe: keine darf die\n"
           "Graphendatei sein, Partitur und MusicXML-Datei sind zwei Dateien, die PDF- und MIDI-Datei\n"
           "von lilypond (der Name der Partitur ohne Endung, mit .pdf, .midi, .mid) ist weder die\n"
           "Graphendatei noch die MusicXML-Datei, und jeder Ordner ist da und beschreibbar; sonst\n"
           "endet der Lauf mit Status 2 und laesst jede Datei, wie sie war. Ein Geraet oder FIFO als\n"
           "Ausgabe (/dev/stdout) wird direkt beschrieben, nie ersetzt; lilypond startet dann nicht.\n"
           "Misslingt der Notensatz, werden PDF- und MIDI-Dateien der Partitur entfernt, die aelter\n"
           "als sie sind. Eine Melodie mit Toenen mehr als zwei Oktaven ausserhalb des MIDI-Bereichs\n"
           "(unter MIDI -24, ueber 151) wird abgelehnt (Status 2). Reicht der Arbeitsspeicher nicht\n"
           "oder kann die Standardausgabe nicht geschrieben werden, endet kanonsatz mit Status 1; eine\n"
           "geschlossene Standardausgabe (| head -1) ist kein Fehler.\n"
           "\n"
           "Hat die Graphendatei Knotenangaben (ein tonaler Graph oder einer mit Schlussmarken), endet\n"
           "die Melodie nur auf einem Knoten mit Schlussmarke, auch ohne Optionen; auf einem tonalen\n"
           "Graphen verschiebt die Anordnung den Kanon nur um ganze Oktaven, so dass jede Tonklasse\n"
           "die beurteilte bleibt.\n";
}

} // namespace kanonsatz
