// Drawing the melody: which walk a run takes, by its options, and the messages when no melody
// of the asked length can be had or the walk's tables do not fit.
#include "melodiewahl.h"

#include <memory>
#include <ostream>
#include <string>

#include "erreichbarkeit.h"
#include "fortschritt.h"
#include "melodiezaehlung.h"
#include "melodievorgaben.h"
#include "rundweg.h"
#include "rundzaehlung.h"

namespace kanonsatz {

namespace {

// What a run asks of the walk: the limits and the nodes a melody may begin and end with.
struct wegvorgaben {
    melodievorgaben vorgaben;
    randknoten rand;
};

// The voices as the cadence judges them: (rhythmic, intervallic) distance, in file order.
melodievorgaben::stimmen stimmen_von(const einsatzschema& schema)
{
    melodievorgaben::stimmen stimmen;
    for (int i = 0; i < schema.get_anzahl_stimmen(); ++i)
        stimmen.emplace_back(schema.get_stimme_rhythmischer_abstand(i), schema.get_stimme_intervallischer_abstand(i));
    return stimmen;
}

// The limits and rims a run asks for. With --schluss-gemeinsam the voices stop together, so
// there are no closing bars for end marks to judge.
wegvorgaben wegvorgaben_von(const satz_einstellungen& einstellungen, const kanondaten& daten)
{
    const melodievorgaben grenzen(einstellungen.umfang, einstellungen.wiederholungen, einstellungen.schluss_auf_anfang);
    return {grenzen.mit_schluss(einstellungen.rund,
                                einstellungen.kadenz ? stimmen_von(*daten.schema) : melodievorgaben::stimmen()),
            randknoten_von(daten, grundton_fuer(daten, einstellungen.grundton), einstellungen.laenge,
                           !einstellungen.schluss_gemeinsam)};
}

// A final chord needs every voice at the leader's last note: --kadenz and --schluss-gemeinsam
// refuse melodies shorter than the largest rhythmic distance and one note.
bool schluss_beurteilbar(const satz_einstellungen& einstellungen, const kanondaten& daten, std::ostream& meldungen)
{
    const int noetig = daten.schema->get_max_abstand() + 1;
    if ((!einstellungen.kadenz && !einstellungen.schluss_gemeinsam) || einstellungen.laenge >= noetig)
        return true;
    meldungen << "kanonsatz: " << (einstellungen.kadenz ? "--kadenz" : "--schluss-gemeinsam") << " braucht eine "
              << "Melodie von mindestens " << noetig << " Noten, damit beim letzten Ton der Fuehrungsstimme alle "
              << "Stimmen singen (--laenge " << einstellungen.laenge << ")." << std::endl;
    return false;
}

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

// The exact counts of a run: per first node for rounds where counting walks counts melodies,
// else level by level; both draw alike.
struct melodienauswahl {
    std::unique_ptr<rundzaehlung> runden;
    std::unique_ptr<melodiezaehlung> stufen;

    const mpz_class& anzahl() const { return runden ? runden->anzahl() : stufen->anzahl(); }
    folge ziehen(zufall& quelle) const { return runden ? runden->ziehen(quelle) : stufen->ziehen(quelle); }
};

// The exact counts of the distinct melodies, or nullptr after the message why they do not fit
// (naming the longest length that does). terminal: where a progress line may go. ziehen: a
// draw follows.
std::unique_ptr<melodienauswahl> melodien_erfassen(const graph& kanongraph, const wegvorgaben& weg, int laenge,
                                                   bool ziehen, std::ostream* terminal, std::ostream& meldungen)
{
    const melodievorgaben& vorgaben = weg.vorgaben;
    auto auswahl = std::make_unique<melodienauswahl>();
    const auto je_anfang = [&](double aufwand) {
        auswahl->runden = std::make_unique<rundzaehlung>(kanongraph, vorgaben, laenge, weg.rand, aufwand);
        const bool passt = auswahl->runden->vollstaendig() && (!ziehen || auswahl->runden->ziehbar());
        const bool teuer = auswahl->runden->zu_teuer();
        if (!passt)
            auswahl->runden.reset();
        return passt || !teuer;
    };
    // A count per first node that would take long goes after the level-by-level one, which is
    // then often quicker.
    const bool erledigt = vorgaben.rund() && je_anfang(4e9);
    if (auswahl->runden)
        return auswahl;
    auswahl->stufen = std::make_unique<melodiezaehlung>(kanongraph, vorgaben, laenge, melodiezaehlung::art::melodien,
                                                        zaehlgrenzen(), terminal, weg.rand);
    const melodiezaehlung& stufen = *auswahl->stufen;
    if (stufen.vollstaendig())
        return auswahl;
    if (vorgaben.rund() && !erledigt && je_anfang(rundzaehlung::unbegrenzt) && auswahl->runden) {
        auswahl->stufen.reset();
        return auswahl;
    }
    const int hoechstens = stufen.hoechste_laenge(kanongraph, vorgaben);
    if (hoechstens < 2)
        meldungen << "Der Graph ist fuer die gleichverteilte Auswahl zu gross (" << stufen.grund() << ")." << std::endl;
    else
        meldungen << "Die Laenge " << laenge << " ist fuer die gleichverteilte Auswahl auf diesem Graphen zu gross "
                  << "(hoechstens " << hoechstens << " Noten)." << std::endl;
    return nullptr;
}

// The same, or nullptr after the message why there are none either.
std::unique_ptr<melodienauswahl> melodien_abzaehlen(const graph& kanongraph, const wegvorgaben& weg, int laenge,
                                                    bool ziehen, std::ostream& meldungen)
{
    std::unique_ptr<melodienauswahl> auswahl =
        melodien_erfassen(kanongraph, weg, laenge, ziehen, fortschritt_terminal(), meldungen);
    if (!auswahl || sgn(auswahl->anzahl()) != 0)
        return auswahl;
    if (weg.vorgaben.keine() && weg.rand.beschreibung.empty())
        meldungen << "Der Graph erlaubt keine Melodie mit " << laenge << " Noten." << std::endl;
    else
        keine_melodie(weg, laenge, meldungen);
    return nullptr;
}

// The count line: "Der Graph erlaubt N verschiedene Melodien mit L Noten ...".
void anzahl_nennen(const melodienauswahl& auswahl, const melodievorgaben& vorgaben, int laenge, std::ostream& aus)
{
    aus << "Der Graph erlaubt " << auswahl.anzahl() << " verschiedene Melodien mit " << laenge << " Noten"
        << (vorgaben.keine() ? "" : " unter den Vorgaben " + vorgaben.beschreibung()) << "." << std::endl;
}

// The fair walk over exact counts, naming their number on meldungen.
bool gleichverteilt_ziehen(const graph& kanongraph, const wegvorgaben& weg, int laenge, zufall& quelle, folge& melodie,
                           std::ostream& meldungen)
{
    const std::unique_ptr<melodienauswahl> auswahl = melodien_abzaehlen(kanongraph, weg, laenge, true, meldungen);
    if (!auswahl)
        return false;
    anzahl_nennen(*auswahl, weg.vorgaben, laenge, meldungen);
    melodie = auswahl->ziehen(quelle);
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

// The refusal of a walk whose states do not fit, naming the longest length that does.
void zu_gross(const melodievorgaben& vorgaben, int laenge, int hoechstens, std::ostream& meldungen)
{
    const std::string welche = vorgaben.keine() ? "den Weg" : "die Vorgaben " + vorgaben.beschreibung();
    if (hoechstens < 2)
        meldungen << "Der Graph ist fuer " << welche << " zu gross." << std::endl;
    else
        meldungen << "Die Laenge " << laenge << " ist fuer " << welche << " auf diesem Graphen zu gross (hoechstens "
                  << hoechstens << " Noten)." << std::endl;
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
    zu_gross(vorgaben, laenge, hoechstens, meldungen);
    return false;
}

// A round or a cadence: the tables per first node, or where they do not serve (short melodies
// with a cadence, tables too large) the level-by-level walk, which draws alike.
bool mit_schluss_ziehen(const graph& kanongraph, const wegvorgaben& weg, int laenge, zufall& quelle, folge& melodie,
                        std::ostream* terminal, std::ostream& meldungen)
{
    {
        const rundweg tabellen(kanongraph, weg.vorgaben, laenge, weg.rand);
        if (tabellen.vollstaendig()) {
            if (!tabellen.moeglich()) {
                keine_melodie(weg, laenge, meldungen);
                return false;
            }
            melodie = tabellen.ziehen(quelle);
            return true;
        }
    }
    const melodiezaehlung stufen(kanongraph, weg.vorgaben, laenge, melodiezaehlung::art::wege, zaehlgrenzen(), terminal,
                                 weg.rand);
    if (stufen.vollstaendig())
        return stufen_ziehen(stufen, weg, laenge, quelle, melodie, meldungen);
    zu_gross(weg.vorgaben, laenge, stufen.hoechste_laenge(kanongraph, weg.vorgaben), meldungen);
    return false;
}

// The ordinary walk with options, over the tables of which successors can still finish.
bool weg_ziehen(const graph& kanongraph, const wegvorgaben& weg, int laenge, zufall& quelle, folge& melodie,
                std::ostream* terminal, std::ostream& meldungen)
{
    const melodievorgaben& vorgaben = weg.vorgaben;
    if (vorgaben.mit_schluss())
        return mit_schluss_ziehen(kanongraph, weg, laenge, quelle, melodie, terminal, meldungen);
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
    const wegvorgaben weg = wegvorgaben_von(einstellungen, daten);
    const int laenge = einstellungen.laenge;
    if (!schluss_beurteilbar(einstellungen, daten, meldungen))
        return false;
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

bool melodien_zaehlen(const satz_einstellungen& einstellungen, const kanondaten& daten, std::ostream& ausgabe,
                      std::ostream& meldungen)
{
    if (!schluss_beurteilbar(einstellungen, daten, meldungen))
        return false;
    const wegvorgaben weg = wegvorgaben_von(einstellungen, daten);
    const std::unique_ptr<melodienauswahl> auswahl =
        melodien_abzaehlen(*daten.kanongraph, weg, einstellungen.laenge, false, meldungen);
    if (!auswahl)
        return false;
    anzahl_nennen(*auswahl, weg.vorgaben, einstellungen.laenge, ausgabe);
    return true;
}

bool melodienanzahl(const satz_einstellungen& einstellungen, const kanondaten& daten, mpz_class& anzahl,
                    std::ostream& meldungen)
{
    if (!schluss_beurteilbar(einstellungen, daten, meldungen))
        return false;
    const wegvorgaben weg = wegvorgaben_von(einstellungen, daten);
    const std::unique_ptr<melodienauswahl> auswahl =
        melodien_erfassen(*daten.kanongraph, weg, einstellungen.laenge, false, nullptr, meldungen);
    if (!auswahl)
        return false;
    anzahl = auswahl->anzahl();
    return true;
}

} // namespace kanonsatz
