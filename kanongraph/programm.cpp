// Entry of the builder: options, then the dialogue or the one canon of the command line.
#include "programm.h"

#include "ablauf.h"
#include "bauplatz.h"
#include "dialog.h"
#include "konsole.h"
#include "optionen.h"

namespace kanongraph {

// Runs the builder on the streams it is given. kanongraph_aufrufen turns the command line into
// options or an exit status, and the overload with options does the work inside im_bauplatz: one
// kanon_ohne_dialog when a schema is given, otherwise kanon_folge on a konsole. The overload
// without options passes the defaults, so it takes the dialogue.
int kanongraph_ausfuehren(std::istream& eingabe, std::ostream& ausgabe, std::ostream& meldungen)
{
    return kanongraph_ausfuehren(optionen{}, eingabe, ausgabe, meldungen);
}

int kanongraph_ausfuehren(const optionen& opt, std::istream& eingabe, std::ostream& ausgabe, std::ostream& meldungen)
{
    if (opt.schema_gegeben) {
        return im_bauplatz(opt, ausgabe, meldungen,
                           [&](bauplatz& platz) { return kanon_ohne_dialog(opt, platz, meldungen); });
    }
    const konsole k{eingabe, ausgabe, meldungen};
    return im_bauplatz(opt, ausgabe, meldungen, [&](bauplatz& platz) { return kanon_folge(k, opt, platz); });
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
    // Must follow optionen_lesen, which resets the whole value and would wipe the pointer.
    opt.fortschritt_terminal = fortschritt_terminal;
    return kanongraph_ausfuehren(opt, eingabe, ausgabe, meldungen);
}

} // namespace kanongraph
