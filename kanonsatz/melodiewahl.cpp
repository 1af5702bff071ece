// Drawing the melody: which walk a run takes, by its options, and the messages when no melody
// of the asked length can be had or the walk's tables do not fit.
#include "melodiewahl.h"

#include <ostream>
#include <string>

#include "erreichbarkeit.h"
#include "fortschritt.h"
#include "melodiezaehlung.h"
#include "melodievorgaben.h"

namespace kanonsatz {

namespace {

// What a run asks of the walk: the limits and the nodes a melody may begin and end with.
struct wegvorgaben {
    melodievorgaben vorgaben;
    randknoten rand;
};

// Why a melody of the asked length cannot be had: beyond the graph, its beginnings and endings
// or beyond the limits.
void keine_melodie(const wegvorgaben& weg, int laenge, std::ostream& meldungen)
{
    const std::string noten = std::to_string(laenge) + " Noten";
    const std::string die = weg.rand.beschreibung.empty() ? "" : ", die " + weg.rand.beschreibung + ",";
    if (!weg.vorgaben.keine())
        meldungen << "Keine Melodie mit " << noten << die << " erfuellt die Vorgaben (" << weg.vorgaben.beschreibung()
                  << ")." << std::endl;
    else if (!die.empty())
        meldungen << "Keine Melodie mit " << noten << die << " laesst sich im Graphen gehen." << std::endl;
    else
        meldungen << "Keine Melodie mit " << noten << " laesst sich im Graphen gehen; jeder Weg endet vorher in einer "
                  << "Sackgasse." << std::endl;
}

// The fair walk over exact counts; when they do not fit, names the longest length that does.
bool gleichverteilt_ziehen(const graph& kanongraph, const wegvorgaben& weg, int laenge, zufall& quelle, folge& melodie,
                           std::ostream& meldungen)
{
    const melodievorgaben& vorgaben = weg.vorgaben;
    const melodiezaehlung auswahl(kanongraph, vorgaben, laenge, melodiezaehlung::art::melodien, zaehlgrenzen(),
                                  fortschritt_terminal(), weg.rand);
    if (!auswahl.vollstaendig()) {
        const int hoechstens = auswahl.hoechste_laenge(kanongraph, vorgaben);
        if (hoechstens < 2)
            meldungen << "Der Graph ist fuer die gleichverteilte Auswahl zu gross (" << auswahl.grund() << ")."
                      << std::endl;
        else
            meldungen << "Die Laenge " << laenge << " ist fuer die gleichverteilte Auswahl auf diesem Graphen zu gross "
                      << "(hoechstens " << hoechstens << " Noten)." << std::endl;
        return false;
    }
    const std::string noten = std::to_string(laenge) + " Noten";
    if (sgn(auswahl.anzahl()) == 0) {
        if (vorgaben.keine() && weg.rand.beschreibung.empty())
            meldungen << "Der Graph erlaubt keine Melodie mit " << noten << "." << std::endl;
        else
            keine_melodie(weg, laenge, meldungen);
        return false;
    }
    meldungen << "Der Graph erlaubt " << auswahl.anzahl() << " verschiedene Melodien mit " << noten
              << (vorgaben.keine() ? "" : " unter den Vorgaben " + vorgaben.beschreibung()) << "." << std::endl;
    melodie = auswahl.ziehen(quelle);
    return true;
}

// Draws from a complete level-by-level walk, or says that no melody of the length exists.
bool stufen_ziehen(const melodiezaehlung& stufen, const wegvorgaben& weg, int laenge, zufall& quelle, folge& melodie,
                   std::ostream& meldungen)
{
    if (sgn(stufen.anzahl()) == 0) {
        keine_melodie(weg, laenge, meldungen);
        return false;
    }
    melodie = stufen.ziehen(quelle);
    return true;
}

// The walk over every reachable state level by level, when the tables per node and key of
// erreichbarkeit do not fit: short melodies under wide limits on large graphs. It draws as the
// tables would; when it does not fit either, the refusal names the longest length the tables fit.
bool stufenweise_ziehen(const graph& kanongraph, const wegvorgaben& weg, int laenge, zufall& quelle, folge& melodie,
                        std::ostream* terminal, int hoechstens, std::ostream& meldungen)
{
    const melodievorgaben& vorgaben = weg.vorgaben;
    const melodiezaehlung stufen(kanongraph, vorgaben, laenge, melodiezaehlung::art::wege, zaehlgrenzen(), terminal,
                                 weg.rand);
    if (stufen.vollstaendig())
        return stufen_ziehen(stufen, weg, laenge, quelle, melodie, meldungen);
    const std::string welche = vorgaben.keine() ? "den Weg" : "die Vorgaben " + vorgaben.beschreibung();
    if (hoechstens < 2)
        meldungen << "Der Graph ist fuer " << welche << " zu gross." << std::endl;
    else
        meldungen << "Die Laenge " << laenge << " ist fuer " << welche << " auf diesem Graphen zu gross (hoechstens "
                  << hoechstens << " Noten)." << std::endl;
    return false;
}

// The ordinary walk with options, over the tables of which successors can still finish.
bool weg_ziehen(const graph& kanongraph, const wegvorgaben& weg, int laenge, zufall& quelle, folge& melodie,
                std::ostream* terminal, std::ostream& meldungen)
{
    const melodievorgaben& vorgaben = weg.vorgaben;
    // Short melodies on small graphs: every reachable state level by level is quickest, and it
    // draws exactly as the tables would.
    zaehlgrenzen wenig;
    wenig.zustaende = 200000;
    const melodiezaehlung schnell(kanongraph, vorgaben, laenge, melodiezaehlung::art::wege, wenig, nullptr, weg.rand);
    if (schnell.vollstaendig())
        return stufen_ziehen(schnell, weg, laenge, quelle, melodie, meldungen);
    int hoechstens = 0;
    { // the tables go before the level-by-level walk may need the memory
        const erreichbarkeit tabellen(kanongraph, vorgaben, laenge, erreichbarkeit::standard_speicher, terminal,
                                      weg.rand);
        if (tabellen.vollstaendig()) {
            if (!tabellen.moeglich()) {
                keine_melodie(weg, laenge, meldungen);
                return false;
            }
            melodie = tabellen.ziehen(quelle);
            return true;
        }
        hoechstens = tabellen.hoechste_laenge();
    }
    return stufenweise_ziehen(kanongraph, weg, laenge, quelle, melodie, terminal, hoechstens, meldungen);
}

} // namespace

bool melodie_ziehen(const satz_einstellungen& einstellungen, const kanondaten& daten, zufall& quelle, folge& melodie,
                    std::ostream& meldungen)
{
    const graph& kanongraph = *daten.kanongraph;
    const wegvorgaben weg{
        melodievorgaben(einstellungen.umfang, einstellungen.wiederholungen, einstellungen.schluss_auf_anfang),
        randknoten_von(daten, grundton_fuer(daten, einstellungen.grundton), einstellungen.laenge)};
    const int laenge = einstellungen.laenge;
    if (!einstellungen.mit_optionen && !daten.mit_knotenangaben) {
        melodie = kanongraph.zufallsfolge(laenge, quelle);
        if (melodie.get_laenge() < laenge)
            meldungen << "Die Melodie endet nach " << melodie.get_laenge() << " von " << laenge
                      << " Noten in einer Sackgasse des Graphen." << std::endl;
        return true;
    }
    return einstellungen.gleichverteilt
               ? gleichverteilt_ziehen(kanongraph, weg, laenge, quelle, melodie, meldungen)
               : weg_ziehen(kanongraph, weg, laenge, quelle, melodie, fortschritt_terminal(), meldungen);
}

} // namespace kanonsatz
