// Command line of kanonweb with getopt_long; numbers in the grammar of ganze_zahl_lesen (zahl.h).
#include "weboptionen.h"

#include "zahl.h"

#include <getopt.h>

#include <ostream>

namespace kanonweb {

namespace {

const char* const aufruf_zeile =
    "Aufruf: kanonweb [--adresse ADRESSE] [--port N] [--hoechstens-knoten N] [--help] [--version]";

const char* const hilfe_text =
    "Zeigt Kanons im Browser: eine Seite, auf der man ein Einsatzschema waehlt, den Kanongraphen\n"
    "baut, Kanons zieht, sie als Partitur sieht, hoert und herunterlaedt.\n"
    "\n"
    "  --adresse ADRESSE   die Adresse, auf der der Server antwortet (Standard 127.0.0.1)\n"
    "  --port N            der Port, 0 bis 65535 (Standard 8080; 0: ein freier, den das System waehlt)\n"
    "  --hoechstens-knoten N  groesster Knotenpool, mit dem ein Schema gebaut wird, 2000 bis\n"
    "                      100000000 (Standard 25000000); groessere Schemas werden abgelehnt\n"
    "  -h, --help          diese Hilfe\n"
    "      --version       Name und Version\n"
    "\n"
    "Beispiel: kanonweb --port 8080, dann http://127.0.0.1:8080/ im Browser oeffnen\n";

const char* const version_text = "kanonweb 1.1\n";

// The identifiers start at 1000, above every character code, so they cannot collide with 'h', ':'
// or '?' in the switch, and optionstext can tell them from short options by the limit 256.
enum option_kennung { opt_adresse = 1000, opt_port, opt_hoechstens_knoten, opt_version };

// With a null flag, getopt_long returns the last column; --help therefore arrives as the same 'h'
// as -h. The row of zeros ends the table.
const struct option lange_optionen[] = {
    {"adresse", required_argument, nullptr, opt_adresse},
    {"port", required_argument, nullptr, opt_port},
    {"hoechstens-knoten", required_argument, nullptr, opt_hoechstens_knoten},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, opt_version},
    {nullptr, 0, nullptr, 0},
};

// Returns the failure value so that the caller can report and leave in one return statement.
aufrufende fehlerhaft(std::ostream& fehler, const std::string& text)
{
    fehler << "kanonweb: " << text << std::endl << aufruf_zeile << std::endl;
    return aufrufende::fehler;
}

std::string ungueltig(const std::string& option, const std::string& wert, const std::string& erlaubt)
{
    return "Ungueltiger Wert \"" + wert + "\" fuer --" + option + " (erlaubt: " + erlaubt + ").";
}

// The option getopt_long stopped at, as it was written.
std::string optionstext(int argc, char* const* argv)
{
    // For an unknown short option optopt holds its character, which may stand inside a group such
    // as "-xh". For long options it is 0 or the table's identifier; 'h' is left out because
    // "--help=x" also sets it, and there the text has to come from argv.
    if (optopt > 0 && optopt < 256 && optopt != 'h')
        return std::string("-") + static_cast<char>(optopt);
    // getopt_long has already stepped past the offending long option, so it stands one before
    // optind. The bounds check yields an empty text instead of reading outside argv.
    const int index = optind - 1;
    return index >= 0 && index < argc ? argv[index] : "";
}

} // namespace

aufrufende optionen_lesen(int argc, char* const* argv, web_optionen& opt, std::ostream& aus, std::ostream& fehler)
{
    // Starting from the defaults keeps values of an earlier call from surviving in opt.
    opt = web_optionen{};
    // Silences getopt's own messages, since fehlerhaft writes them.
    opterr = 0;
    // Zero makes glibc start its scan afresh, so the function can be called more than once in a
    // process.
    optind = 0;
    int kennung = 0;
    // The leading colon makes a missing value come back as ':' instead of '?', which gives the two
    // errors their own messages.
    while ((kennung = getopt_long(argc, argv, ":h", lange_optionen, nullptr)) != -1) {
        const std::string wert = optarg != nullptr ? optarg : "";
        long long zahl = 0;
        switch (kennung) {
        case opt_adresse:
            // "--adresse=" reaches this point with an empty value, because getopt_long counts it
            // as given.
            if (wert.empty())
                return fehlerhaft(fehler, ungueltig("adresse", wert, "eine IP-Adresse oder ein Rechnername"));
            opt.adresse = wert;
            break;
        case opt_port:
            if (!ganze_zahl_lesen(wert, 0, 65535, zahl))
                return fehlerhaft(fehler, ungueltig("port", wert, "0 bis 65535"));
            // The range check has already bounded zahl, so the narrowing loses nothing.
            opt.port = static_cast<int>(zahl);
            break;
        case opt_hoechstens_knoten:
            if (!ganze_zahl_lesen(wert, 2000, 100000000, zahl))
                return fehlerhaft(fehler, ungueltig("hoechstens-knoten", wert, "2000 bis 100000000"));
            opt.hoechstens_knoten = static_cast<long>(zahl);
            break;
        case 'h':
            aus << aufruf_zeile << "\n\n" << hilfe_text << std::flush;
            // Ends the reading at once: arguments behind --help are not examined, but a mistake
            // before it has already been reported.
            return aufrufende::fertig;
        case opt_version:
            aus << version_text << std::flush;
            return aufrufende::fertig;
        case ':':
            return fehlerhaft(fehler, "Die Option \"" + optionstext(argc, argv) + "\" verlangt einen Wert.");
        default:
            return fehlerhaft(fehler, "Unbekannte Option \"" + optionstext(argc, argv) + "\".");
        }
    }
    // glibc moves arguments that are no options to the end, so optind now names the first of them,
    // wherever it was written.
    if (optind < argc)
        return fehlerhaft(fehler, std::string("Unerwartetes Argument \"") + argv[optind] + "\".");
    return aufrufende::laufen;
}

std::string seitenadresse(const std::string& adresse, int port)
{
    const bool ipv6 = adresse.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + adresse + "]" : adresse) + ":" + std::to_string(port) + "/";
}

} // namespace kanonweb
