// Drawing the melody: which walk a run takes, by its options, and the messages when no melody
// of the asked length can be had or the walk's tables do not fit.
#include "melodiewahl.h"

#include <iostream>
#include <string>

#include "erreichbarkeit.h"
#include "fortschritt.h"
#include "melodiezaehlung.h"
#include "melodievorgaben.h"

namespace kanonsatz {

namespace {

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

} // namespace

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

} // namespace kanonsatz
