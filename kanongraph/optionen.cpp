// Command line of the builder, read with getopt_long. Numbers are taken only whole, in the
// grammar of ganze_zahl_lesen (zahl.h) and within the option's range; anything else is an
// error, never a question.
#include "optionen.h"

#include "dateiziel.h"
#include "faeden.h"
#include "zahl.h"

#include <getopt.h>

#include <ostream>
#include <string>

namespace kanongraph {

// Turns argv into one optionen value, or ends the run early. optionen_lesen resets the value,
// walks the options with getopt_long and has the small readers check each argument; rules that
// span several options are tested only after the walk, so their order on the command line does not
// matter there. Errors pass through fehlerhaft, which prints the message with this usage line and
// yields aufrufende::fehler. The scan works on getopt's global variables optarg, optind and
// optopt, so two calls must not overlap.
static const char* const aufruf_zeile =
    "Aufruf: kanongraph [--stimme R:I]... [--sprung N] [--quarte-dissonant] [--mit-sackgassen] "
    "[--tonal] [--schluss-pruefen] [--grundton X] [--datei DATEI] [--nicht-speichern] [--ohne-liste] "
    "[--zaehlen N] [--bild DATEI] [--knoten N] [--threads N] [--help] [--version]";

// The ranges and defaults are typed out in this text, not built from the constants that the checks
// use. Whoever changes a limit such as groesste_fadenzahl, or a default, has to change the words
// here by hand as well.
static const char* const hilfe_text =
    "Baut den Kanongraphen zu einem Einsatzschema und speichert ihn in der Graphendatei.\n"
    "Ohne --stimme fragt kanongraph Schema und Einstellungen im Dialog ab.\n"
    "\n"
    "  --stimme R:I        naechste Stimme (2. bis 5., bis zu viermal): R Noten nach der ersten\n"
    "                      Stimme (0 bis 9), I diatonische Stufen hoeher (-35 bis 35, negativ: tiefer);\n"
    "                      mit mindestens einem --stimme fragt kanongraph nichts, baut diesen\n"
    "                      einen Kanon, speichert den Graphen, nennt auf der Fehlerausgabe die\n"
    "                      Datei und die Zahl der Knoten und endet\n"
    "  --sprung N          groesster Sprung der Melodie, 1 (Sekunde) bis 7 (Oktave); Standard 3\n"
    "  --quarte-dissonant  Quarten ueber dem Bass sind dissonant (Standard: konsonant)\n"
    "  --mit-sackgassen    Knoten ohne Nachfolger bleiben stehen (Standard: entfernt)\n"
    "  --datei DATEI       Name der Graphendatei (Standard: graphendatei.txt), auch im Dialog\n"
    "  --nicht-speichern   nur mit --stimme: bauen, auflisten, zaehlen und zeichnen, ohne eine\n"
    "                      Graphendatei anzuruehren (im Dialog fragt \"Graph abspeichern? (j/n)\")\n"
    "  --ohne-liste        keine Auflistung des Graphen auf der Standardausgabe\n"
    "  --zaehlen N         nach der Auflistung (oder an ihrer Stelle) die Anzahl der Kanons mit\n"
    "                      1 bis N Noten (N bis 1000) und die Wachstumsrate\n"
    "  --bild DATEI        den Graphen als Graphviz-Bild (DOT) in DATEI schreiben, zu zeichnen mit\n"
    "                      dot -Tsvg DATEI -o graph.svg\n"
    "  --tonal             nur mit --stimme: zwei tonale Regeln auf den notierten Toenen (c d e f g a h)\n"
    "                      zusaetzlich zu den gewaehlten: nie klingen f und h zusammen, in keiner Lage\n"
    "                      und zwischen keinen zwei Stimmen (kein Tritonus, kein verminderter\n"
    "                      Dreiklang), und keine Stimme schreitet von f nach h oder von h nach f\n"
    "                      (kein melodischer Tritonus); die Knoten tragen die Tonklasse des ersten\n"
    "                      Tons ihres Fensters, und die Schlusstakte werden geprueft wie mit\n"
    "                      --schluss-pruefen\n"
    "  --schluss-pruefen   nur mit --stimme: auch die Schlusstakte, in denen die Stimmen nach dem\n"
    "                      letzten Ton der ersten eine nach der anderen enden, halten jede gewaehlte\n"
    "                      Regel ein (auch die Quartregel); die Knoten, auf denen eine Melodie\n"
    "                      enden darf, werden markiert, und --zaehlen zaehlt nur solche Melodien\n"
    "  --grundton X        nur mit --stimme und --tonal: --zaehlen zaehlt die Kanons, deren erste\n"
    "                      Stimme mit X beginnt (c, d, e, f, g, a, h; Standard c)\n"
    "  --knoten N          Platz fuer N Knoten des Baums der Fenster (1 bis 1000000000000,\n"
    "                      Standard 2000); vom Baum haelt kanongraph nur wenig (etwa 3 Byte je\n"
    "                      Knoten) und vor allem den gefalteten Graphen, bis zu 250 Byte je\n"
    "                      Graphknoten; der Dialog und Fenster von hoechstens vier Schritten\n"
    "                      (Baeume von hoechstens einigen hunderttausend Knoten) reservieren den\n"
    "                      ganzen Baum, etwa 56 Byte je Knoten, hoechstens 1000000000 Knoten; was\n"
    "                      der Rechner nicht hat, meldet \"Arbeitsspeicher reicht nicht!\"\n"
    "  --threads N         Suche, Faltung, Zaehlung und Auflistung auf N Threads (1 bis 256,\n"
    "                      Standard: die Kerne des Rechners); Graph und Zahlen sind fuer jedes N\n"
    "                      dieselben\n"
    "  -h, --help          diese Hilfe\n"
    "      --version       Name und Version\n"
    "\n"
    "--datei und --bild duerfen nicht dieselbe Datei nennen. Mit --stimme werden beide vor dem\n"
    "Bauen geprueft; ein Geraet oder eine FIFO wird beschrieben, nie ersetzt. Was nicht geschrieben\n"
    "werden kann, wird mit Grund gemeldet (Ordner fehlt, keine Schreibberechtigung, Datentraeger\n"
    "voll, ...): Exit-Status 1, auch im Dialog.\n"
    "Laengere Stufen zeigen auf einem Terminal eine Fortschrittszeile.\n"
    "\n"
    "Beispiel: kanongraph --stimme 2:4 --stimme 4:-7 --sprung 3 --ohne-liste\n";

static const char* const version_text = "kanongraph 1.1\n";

// The values begin at 1000, above every character code, because getopt_long returns them through
// the same int as 'h', ':' and '?'.
enum option_kennung {
    opt_stimme = 1000,
    opt_sprung,
    opt_quarte,
    opt_sackgassen,
    opt_datei,
    opt_ohne_liste,
    opt_knoten,
    opt_zaehlen,
    opt_bild,
    opt_nicht_speichern,
    opt_version,
    opt_tonal,
    opt_schluss,
    opt_grundton,
    opt_threads
};

// With a null flag field getopt_long returns the last column, so --help shares 'h' and its case
// with -h. The row of nulls ends the table; without it the search for a name would run past the
// array. getopt_long also takes unambiguous beginnings of a name, such as --sp for --sprung, so a
// new name can make a shortened form ambiguous.
static const struct option lange_optionen[] = {
    {"stimme", required_argument, nullptr, opt_stimme},
    {"sprung", required_argument, nullptr, opt_sprung},
    {"quarte-dissonant", no_argument, nullptr, opt_quarte},
    {"mit-sackgassen", no_argument, nullptr, opt_sackgassen},
    {"datei", required_argument, nullptr, opt_datei},
    {"ohne-liste", no_argument, nullptr, opt_ohne_liste},
    {"knoten", required_argument, nullptr, opt_knoten},
    {"zaehlen", required_argument, nullptr, opt_zaehlen},
    {"bild", required_argument, nullptr, opt_bild},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, opt_version},
    {"nicht-speichern", no_argument, nullptr, opt_nicht_speichern},
    {"tonal", no_argument, nullptr, opt_tonal},
    {"schluss-pruefen", no_argument, nullptr, opt_schluss},
    {"grundton", required_argument, nullptr, opt_grundton},
    {"threads", required_argument, nullptr, opt_threads},
    {nullptr, 0, nullptr, 0},
};

// The text as a whole number within von..bis, or false.
static bool ganze_zahl(const std::string& text, int von, int bis, int& wert)
{
    // Read into a local first, so that `wert` keeps its old value when the text is refused. The
    // bounds are ints themselves, so the cast below loses nothing.
    long long zahl = 0;
    if (!ganze_zahl_lesen(text, von, bis, zahl)) {
        return false;
    }
    wert = static_cast<int>(zahl);
    return true;
}

// Returns the status as well as printing, so that a caller reports and leaves the scan in one
// return statement.
static aufrufende fehlerhaft(std::ostream& fehler, const std::string& text)
{
    fehler << "kanongraph: " << text << std::endl << aufruf_zeile << std::endl;
    return aufrufende::fehler;
}

// Builds the sentence only; the caller hands it to fehlerhaft. `option` comes without its dashes,
// which are added here: "sprung", "9" and "1 bis 7" give: Ungueltiger Wert "9" fuer --sprung
// (erlaubt: 1 bis 7).
static std::string ungueltig(const std::string& option, const std::string& wert, const std::string& erlaubt)
{
    return "Ungueltiger Wert \"" + wert + "\" fuer --" + option + " (erlaubt: " + erlaubt + ").";
}

// The picture would overwrite the graph file: one name, or two names of one file.
static std::string dieselbe_datei_meldung(const std::string& bild, const std::string& datei)
{
    // Equal names need to be shown only once. Two spellings, such as g.txt and ./g.txt, are both
    // named below, since neither alone shows the user the clash.
    if (bild == datei) {
        return "--bild und --datei nennen dieselbe Datei \"" + bild + "\".";
    }
    return "--bild \"" + bild + "\" und --datei \"" + datei + "\" nennen dieselbe Datei.";
}

// "R:I" into the next voice of the schema.
static bool stimme_lesen(const std::string& wert, einstellungen& schema)
{
    // The split is at the first colon. In "2:4:1" the interval's text is therefore "4:1", which is
    // refused because it is not a whole number.
    const std::size_t doppelpunkt = wert.find(':');
    if (doppelpunkt == std::string::npos) {
        return false;
    }
    int r = 0;
    int i = 0;
    if (!ganze_zahl(wert.substr(0, doppelpunkt), 0, groesster_rhythmischer_abstand, r) ||
        !ganze_zahl(wert.substr(doppelpunkt + 1), -groesster_intervallischer_abstand, groesster_intervallischer_abstand,
                    i)) {
        return false;
    }
    // anz_stim is both the number of voices and the index of the next free one. It starts at 1 for
    // the leader, so a first --stimme 2:4 stores 2 and 4 at index 1 and raises the count to 2.
    // There is no bounds check here: the caller must make sure that anz_stim is below
    // hoechste_stimmenzahl.
    schema.r_abs[schema.anz_stim] = r;
    schema.i_abs[schema.anz_stim] = i;
    ++schema.anz_stim;
    return true;
}

// The pitch class of a note letter c, d, e, f, g, a, h (the German h for the English b), or -1.
static int grundton_lesen(const std::string& wert)
{
    static const std::string buchstaben = "cdefgah";
    // The position in the string is the pitch class: c gives 0, f gives 3, h gives 6. Only the
    // first character is looked up, so without the length test "cd" would pass as c. Capitals and
    // the English b are not found and give -1.
    const std::size_t stelle = wert.size() == 1 ? buchstaben.find(wert[0]) : std::string::npos;
    return stelle == std::string::npos ? -1 : static_cast<int>(stelle);
}

// The option that getopt_long stopped at, for messages: a short option by its letter,
// a long one as it was written. "-h" never fails, so 'h' stands for "--help=..." with a value.
static std::string optionstext(int argc, char* const* argv)
{
    // Codes of long options start at 1000 and an unknown long name leaves optopt at 0, so both
    // fall through to the text in argv.
    if (optopt > 0 && optopt < 256 && optopt != 'h') {
        return std::string("-") + static_cast<char>(optopt);
    }
    // getopt_long has already stepped past the long option it refused, so the element before
    // optind is the option as typed. For a --sprung without value at the end of the line, optind
    // equals argc and argv[argc - 1] is named.
    const int index = optind - 1;
    return index >= 0 && index < argc ? argv[index] : "";
}

aufrufende optionen_lesen(int argc, char* const* argv, optionen& opt, std::ostream& aus, std::ostream& fehler)
{
    // Nothing a caller stored in `opt` beforehand survives this. Fields that are not set below
    // keep the defaults from the declaration of optionen.
    opt = optionen{};
    opt.schema.anz_stim = 1;
    opt.schema.maxsprung = 3;
    opt.schema.quarte = quartenregel::konsonant;
    opt.schema.sackgassen_entfernen = true;
    // The flags record that an option was given, which the values cannot show: --sprung 3 and
    // --grundton c store just what is there by default, yet they still demand --stimme or --tonal.
    bool schema_option = false; // --sprung, --quarte-dissonant or --mit-sackgassen seen
    bool tonale_option = false; // --tonal, --schluss-pruefen or --grundton seen
    bool grundton_gegeben = false;
    // Silences getopt's own messages on stderr; errors are reported on `fehler` instead.
    opterr = 0;
    optind = 0; // a full new scan, also when a process reads several command lines
    int kennung = 0;
    // The leading colon makes a missing value come back as ':' rather than '?', which gives it a
    // message of its own.
    while ((kennung = getopt_long(argc, argv, ":h", lange_optionen, nullptr)) != -1) {
        // optarg is null for options without a value, and a std::string must not be built from a
        // null pointer.
        const std::string wert = optarg != nullptr ? optarg : "";
        switch (kennung) {
        case opt_stimme:
            // Tested before stimme_lesen, which writes at index anz_stim and would otherwise write
            // behind the last voice.
            if (opt.schema.anz_stim == hoechste_stimmenzahl) {
                return fehlerhaft(fehler, "Hoechstens vier Stimmen nach der ersten (--stimme \"" + wert + "\").");
            }
            if (!stimme_lesen(wert, opt.schema)) {
                return fehlerhaft(fehler, ungueltig("stimme", wert, "R:I mit R von 0 bis 9 und I von -35 bis 35"));
            }
            opt.schema_gegeben = true;
            break;
        case opt_sprung:
            // The check uses the constants but the message spells the range by hand, as for
            // --stimme; --knoten, --threads and --zaehlen build theirs from the constant.
            if (!ganze_zahl(wert, kleinster_sprung, groesster_sprung, opt.schema.maxsprung)) {
                return fehlerhaft(fehler, ungueltig("sprung", wert, "1 bis 7"));
            }
            schema_option = true;
            break;
        case opt_quarte:
            opt.schema.quarte = quartenregel::dissonant;
            schema_option = true;
            break;
        case opt_sackgassen:
            opt.schema.sackgassen_entfernen = false;
            schema_option = true;
            break;
        case opt_datei:
            if (wert.empty()) {
                return fehlerhaft(fehler, ungueltig("datei", wert, "ein Dateiname"));
            }
            opt.datei = wert;
            break;
        case opt_bild:
            // An empty opt.bild means that no picture is wanted, so without this test "--bild="
            // would be dropped silently.
            if (wert.empty()) {
                return fehlerhaft(fehler, ungueltig("bild", wert, "ein Dateiname"));
            }
            opt.bild = wert;
            break;
        case opt_tonal:
            opt.schema.tonal = true;
            tonale_option = true;
            break;
        case opt_schluss:
            opt.schema.schluss_pruefen = true;
            tonale_option = true;
            break;
        case opt_grundton:
            // A refused letter leaves -1 in opt.grundton; `opt` is fit for use only when the
            // result is aufrufende::laufen.
            opt.grundton = grundton_lesen(wert);
            if (opt.grundton < 0) {
                return fehlerhaft(
                    fehler, ungueltig("grundton", wert, "c, d, e, f, g, a, h; das deutsche h ist das englische b"));
            }
            tonale_option = true;
            grundton_gegeben = true;
            break;
        case opt_ohne_liste:
            opt.ohne_liste = true;
            break;
        case opt_nicht_speichern:
            opt.nicht_speichern = true;
            break;
        case opt_knoten:
            // Calls ganze_zahl_lesen directly, because the upper bound of 1000000000000 does not
            // fit the int of ganze_zahl.
            if (!ganze_zahl_lesen(wert, 1, groesste_knotenzahl, opt.knoten)) {
                return fehlerhaft(fehler, ungueltig("knoten", wert, "1 bis " + std::to_string(groesste_knotenzahl)));
            }
            break;
        case opt_threads:
            if (!ganze_zahl(wert, 1, groesste_fadenzahl, opt.faeden)) {
                return fehlerhaft(fehler, ungueltig("threads", wert, "1 bis " + std::to_string(groesste_fadenzahl)));
            }
            break;
        case opt_zaehlen:
            // The range starts at 1 because 0 in opt.zaehlen stands for no counts.
            if (!ganze_zahl(wert, 1, groesste_notenzahl, opt.zaehlen)) {
                return fehlerhaft(fehler, ungueltig("zaehlen", wert, "1 bis " + std::to_string(groesste_notenzahl)));
            }
            break;
        case 'h':
            // Answers at once, so what follows on the line is not read and the checks after the
            // loop are skipped: "--help --sprung 99" prints the help, while "--sprung 99 --help"
            // is an error.
            aus << aufruf_zeile << "\n\n" << hilfe_text << std::flush;
            return aufrufende::fertig;
        case opt_version:
            aus << version_text << std::flush;
            return aufrufende::fertig;
        case ':':
            return fehlerhaft(fehler, "Die Option \"" + optionstext(argc, argv) + "\" verlangt einen Wert.");
        // Besides unknown names this takes ambiguous shortened names and a value given to an
        // option that has none, as in --tonal=1.
        default:
            return fehlerhaft(fehler, "Unbekannte Option \"" + optionstext(argc, argv) + "\".");
        }
    }
    if (optind < argc) {
        return fehlerhaft(fehler, std::string("Unerwartetes Argument \"") + argv[optind] + "\".");
    }
    // Checked after the loop, so that --sprung 2 may stand before or after the --stimme it needs.
    if (schema_option && !opt.schema_gegeben) {
        return fehlerhaft(fehler, "--sprung, --quarte-dissonant und --mit-sackgassen gelten nur mit --stimme.");
    }
    if (tonale_option && !opt.schema_gegeben) {
        return fehlerhaft(fehler, "--tonal, --schluss-pruefen und --grundton gelten nur mit --stimme.");
    }
    // A missing --stimme has been reported above by now, so this message is about --tonal alone.
    if (grundton_gegeben && !opt.schema.tonal) {
        return fehlerhaft(fehler, "--grundton gilt nur mit --tonal.");
    }
    if (opt.nicht_speichern && !opt.schema_gegeben) {
        return fehlerhaft(fehler, "--nicht-speichern gilt nur mit --stimme (im Dialog fragt \"Graph abspeichern? "
                                  "(j/n)\").");
    }
    // Waits for the end of the scan because either name may come last, and opt.datei may still be
    // the default: a picture called graphendatei.txt clashes even without --datei. It applies to
    // the dialogue too. With --nicht-speichern no graph file is written, so the names may agree.
    if (!opt.bild.empty() && !opt.nicht_speichern && dieselbe_datei(opt.bild, opt.datei)) {
        return fehlerhaft(fehler, dieselbe_datei_meldung(opt.bild, opt.datei));
    }
    // Comes last, when the final --stimme is in the schema and no check can refuse the line any
    // more.
    opt.schema.tiefen_ableiten();
    return aufrufende::laufen;
}

} // namespace kanongraph
