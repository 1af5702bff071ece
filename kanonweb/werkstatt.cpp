// Building, counting and composing in temporary folders, with the helper programs under time limits.
#include "werkstatt.h"

#include "arbeitsordner.h"

#include "ablauf.h"
#include "bauplatz.h"
#include "bild.h"
#include "programmstart.h"

#include "kanondaten.h"
#include "klang.h"
#include "main.h"
#include "melodiewahl.h"

#include <malloc.h>

#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

namespace kanonweb {

namespace {

const char* const ausgelastet = "Der Server ist ausgelastet; bitte in einer Minute noch einmal versuchen.";

// Builds a result of any of the four kinds that carries just its error; gelungen keeps its default
// false.
template <class T>
std::shared_ptr<const T> fehlschlag(int status, const std::string& feld, const std::string& text)
{
    auto ergebnis = std::make_shared<T>();
    ergebnis->fehler = anfragefehler{status, feld, text};
    return ergebnis;
}

// Gives the memory freed by a job back to the system when it ends: counts and graphs take up to
// gigabytes, which glibc's arenas of the request threads would otherwise keep.
struct speicherrueckgabe {
    speicherrueckgabe() = default;
    // Copying is forbidden so that one guard stands for one trim.
    speicherrueckgabe(const speicherrueckgabe&) = delete;
    speicherrueckgabe& operator=(const speicherrueckgabe&) = delete;
    ~speicherrueckgabe() { ::malloc_trim(0); }
};

// `machen` with a place among the jobs; "busy" when none became free, and the failures of memory
// and of the temporary folder as what they are.
template <class T>
std::shared_ptr<const T> mit_platz(auftragsgrenze& grenze, std::chrono::milliseconds wartezeit,
                                   const std::function<std::shared_ptr<const T>()>& machen)
{
    const auftragsplatz platz(grenze, wartezeit);
    if (!platz.erhalten())
        return fehlschlag<T>(503, "", ausgelastet);
    // Declared after platz and therefore destroyed before it: the memory goes back to the system
    // while this job still holds its place, before a waiting job can start to allocate. The locals
    // of machen are gone by then.
    const speicherrueckgabe rueckgabe;
    try {
        return machen();
    } catch (const std::bad_alloc&) {
        // Status 503 makes behalten() false, so a passing shortage is not treated as a result
        // worth keeping.
        return fehlschlag<T>(503, "", "Arbeitsspeicher reicht nicht.");
    } catch (const std::runtime_error&) {
        // The functions below also throw runtime_error themselves when an input file cannot be
        // written, and rely on being caught here.
        return fehlschlag<T>(503, "", "Auf dem Server laesst sich kein temporaerer Ordner anlegen oder beschreiben.");
    }
}

// The next node pool after `knoten` ran out, as the builder's hint proposes it.
long groesserer_pool(long knoten, long hoechstens)
{
    // With the default limit of 25000000 the pools after the standard one are 100000, 1000000,
    // 10000000 and then 25000000, where the tenfold value is cut to the limit.
    const long groesser = knoten == kanongraph::standard_knoten ? 100000L : 10L * knoten;
    return groesser < hoechstens ? groesser : hoechstens;
}

// V_16 and the growth rate from the counts table of the transcript.
void zahlen_lesen(const std::string& mitschrift, graphergebnis& ergebnis)
{
    std::istringstream zeilen(mitschrift);
    std::string zeile;
    // Stays "0" when the table has no row for 16.
    ergebnis.kanons_16 = "0";
    while (std::getline(zeilen, zeile)) {
        // The tab belongs to the prefix, so that a row for 160 does not match; the value starts
        // behind these 3 characters. The prefix of the growth rate has 15.
        if (zeile.rfind("16\t", 0) == 0)
            ergebnis.kanons_16 = zeile.substr(3);
        else if (zeile.rfind("#Wachstumsrate ", 0) == 0)
            ergebnis.wachstumsrate = std::stod(zeile.substr(15));
    }
}

bool datei_schreiben(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream datei(pfad, std::ios::binary);
    datei << inhalt;
    // Flushing before the test brings out write errors, such as a full disk, that would otherwise
    // stay hidden in the buffer. A file that could not be opened also ends as false.
    return static_cast<bool>(datei.flush());
}

// What a failed helper program means for the request: too much work past its time limit, a
// missing Debian package, or its failure.
anfragefehler programmfehler(const programmende& ende, const std::string& programm, const std::string& paket,
                             std::chrono::milliseconds zeitgrenze)
{
    // Running out of time is put down to the request, with the field for the length, because a
    // shorter score may fit. The other two outcomes are the server's and get status 500 without a
    // field.
    if (ende.art == programmende::zeit_abgelaufen)
        return {413, "laenge",
                programm + " braucht laenger als die Zeitgrenze des Servers (" +
                    std::to_string(zeitgrenze.count() / 1000) + " Sekunden)."};
    if (ende.art == programmende::nicht_gestartet)
        return {500, "", programm + " fehlt auf dem Server (Debian-Paket " + paket + ")."};
    return {500, "", programm + " ist fehlgeschlagen: " + ende.grund()};
}

// The notes of all voices in the score of the request: lilypond's time and memory grow with them.
long noten_der_partitur(const graphauftrag& graph, const satzauftrag& satz)
{
    const kanonsatz::satz_einstellungen& e = satz.einstellungen;
    // The conversion comes first so that the whole product is computed in long. Four voices of
    // length 16 in a round sung 3 times give 4 * 16 * 3 = 192 notes; without the round the last
    // factor is 1.
    return long(graph.optionen.schema.anz_stim) * e.laenge * (e.rund ? e.durchlaeufe : 1);
}

// Why a run of the composer failed: the first line of its messages that is neither the count
// line of --gleichverteilt nor a warning, without the program's name.
std::string grund_des_satzes(const std::string& meldungen)
{
    std::istringstream zeilen(meldungen);
    std::string zeile;
    while (std::getline(zeilen, zeile)) {
        // Both parts have to match, so an error that merely begins like the count line is still
        // reported.
        const bool anzahl =
            zeile.rfind("Der Graph erlaubt ", 0) == 0 && zeile.find(" verschiedene Melodien mit ") != std::string::npos;
        if (!anzahl && zeile.rfind("Warnung: ", 0) != 0)
            break;
    }
    // The prefix "kanonsatz: " has 11 characters; a line without it is returned whole.
    return zeile.rfind("kanonsatz: ", 0) == 0 ? zeile.substr(11) : zeile;
}

} // namespace

std::size_t kanonergebnis::groesse() const
{
    // The 256 is a flat allowance for the object itself, as in the other results, so that even an
    // empty one counts towards the memory.
    std::size_t summe = 256;
    for (const auto& datei : dateien)
        summe += datei.second.size();
    return summe;
}

// Each store has a budget of its own. With the default of 256 MiB, graphs get 64, pictures 32,
// counts 16 and canons the full 256, so together they may keep up to 368 MiB.
werkstatt::werkstatt(const werkstatt_vorgaben& vorgaben)
    : m_vorgaben(vorgaben), m_grenze(vorgaben.plaetze), m_graphen(vorgaben.speicher / 4),
      m_bilder(vorgaben.speicher / 8), m_zahlen(vorgaben.speicher / 16), m_kanons(vorgaben.speicher)
{
}

// Runs the builder with growing node pools until one suffices. It expects the caller to hold a
// place, and leaves exceptions to mit_platz. The result takes the files' contents into memory,
// since the folder belongs to this call.
graphergebnis werkstatt::graph_bauen(const graphauftrag& auftrag, fortschrittszeile& zeile) const
{
    const arbeitsordner ordner;
    kanongraph::optionen opt = auftrag.optionen;
    // Works on a copy of the options: the output goes to this job's folder, and the progress to
    // the line that other requests can read meanwhile.
    opt.datei = ordner.datei("graphendatei.txt");
    opt.fortschritt_terminal = &zeile.strom();
    graphergebnis ergebnis;
    std::ostringstream mitschrift;
    // Each round builds from scratch with a larger pool. The loop ends on success, on a failure
    // that a larger pool would not cure, or after a round at the server's limit.
    for (long knoten = opt.knoten;; knoten = groesserer_pool(knoten, m_vorgaben.hoechstens_knoten)) {
        opt.knoten = knoten;
        zeile.vorne_setzen(knoten > kanongraph::standard_knoten ? "Knotenpool " + std::to_string(knoten) + ": " : "");
        // Drops what a failed round wrote, so that zahlen_lesen sees the table of the successful
        // round alone.
        mitschrift.str("");
        std::ostringstream meldungen;
        // Stays false if im_bauplatz returns without calling the function below, which means that
        // the build never began.
        bool gelaufen = false;
        bool intakt = true;
        const int status = kanongraph::im_bauplatz(opt, mitschrift, meldungen, [&](kanongraph::bauplatz& platz) {
            gelaufen = true;
            const int gebaut = kanongraph::kanon_ohne_dialog(opt, platz, meldungen);
            // The state of the pools and the node count are taken here because platz is available
            // only inside this function; the decisions after it depend on them.
            intakt = platz.pools_intakt();
            ergebnis.knoten = platz.graphknoten();
            // The picture needs the finished graph, so it is written before platz is given up, and
            // only for a graph small enough to be drawn.
            if (gebaut == 0 && ergebnis.knoten <= m_vorgaben.bildgrenze)
                kanongraph::bild_speichern(opt.schema, platz, ordner.datei("graph.dot"), meldungen);
            return gebaut;
        });
        if (status == 0)
            break;
        // Either the build never started or it failed with its pools intact. In both cases the
        // pool size was not the cause, so another round would be useless.
        if (!gelaufen || intakt) {
            ergebnis.fehler = {503, "", "Arbeitsspeicher reicht nicht."};
            return ergebnis;
        }
        // This round already had the largest pool allowed, so the schema is refused with 413,
        // naming the field of the voices.
        if (knoten >= m_vorgaben.hoechstens_knoten) {
            ergebnis.fehler = {413, "stimme",
                               "Das Einsatzschema braucht mehr als " + std::to_string(m_vorgaben.hoechstens_knoten) +
                                   " Knoten, mehr als dieser Server baut."};
            return ergebnis;
        }
    }
    zahlen_lesen(mitschrift.str(), ergebnis);
    ergebnis.graphendatei = datei_inhalt(opt.datei);
    // Uses the same limit as the writing above. Beyond it bild stays empty, which graphbild takes
    // as the sign that there is no picture.
    if (ergebnis.knoten <= m_vorgaben.bildgrenze)
        ergebnis.bild = datei_inhalt(ordner.datei("graph.dot"));
    ergebnis.gelungen = true;
    return ergebnis;
}

std::shared_ptr<const graphergebnis> werkstatt::graph(const graphauftrag& auftrag)
{
    return m_graphen.holen(auftrag.schluessel, [&]() -> std::shared_ptr<const graphergebnis> {
        const auto zeile = std::make_shared<fortschrittszeile>();
        {
            // The lock covers just the entry in the map. Held during the build, it would block
            // fortschritt() for as long as the graph takes.
            const std::lock_guard<std::mutex> sperre(m_sperre_fortschritt);
            m_fortschritte[auftrag.schluessel] = zeile;
        }
        // The entry exists before a place is asked for, so a request that queues can already be
        // told that it is waiting.
        zeile->vorne_setzen("Wartet auf einen freien Platz");
        const std::shared_ptr<const graphergebnis> ergebnis =
            mit_platz<graphergebnis>(m_grenze, m_vorgaben.wartezeit, [&] {
                return std::make_shared<const graphergebnis>(graph_bauen(auftrag, *zeile));
            });
        const std::lock_guard<std::mutex> sperre(m_sperre_fortschritt);
        // Reached after a refusal too, since mit_platz turns a missing place into a result. The
        // local zeile keeps the line alive beyond its removal from the map.
        m_fortschritte.erase(auftrag.schluessel);
        return ergebnis;
    });
}

// Reads the line while holding the lock, so the entry cannot be erased in between. When no graph
// is being built for the key, stand is left unchanged.
bool werkstatt::fortschritt(const std::string& schluessel, std::string& stand) const
{
    const std::lock_guard<std::mutex> sperre(m_sperre_fortschritt);
    const auto laufend = m_fortschritte.find(schluessel);
    if (laufend == m_fortschritte.end())
        return false;
    stand = laufend->second->stand();
    return true;
}

std::shared_ptr<const bildergebnis> werkstatt::graphbild(const graphauftrag& auftrag)
{
    // The graph is fetched before this job asks for its own place. Asking for it inside mit_platz
    // would hold one place while waiting for another, and with plaetze = 1 the job would wait for
    // itself until the time ran out.
    const std::shared_ptr<const graphergebnis> graph = this->graph(auftrag);
    if (!graph->gelungen)
        return fehlschlag<bildergebnis>(graph->fehler.status, graph->fehler.feld, graph->fehler.fehler);
    if (graph->bild.empty())
        return fehlschlag<bildergebnis>(404, "",
                                        "Das Bild wird nur fuer Graphen bis zu " +
                                            std::to_string(m_vorgaben.bildgrenze) + " Knoten gezeichnet.");
    return m_bilder.holen(auftrag.schluessel, [&]() {
        return mit_platz<bildergebnis>(m_grenze, m_vorgaben.wartezeit, [&] {
            const arbeitsordner ordner;
            auto ergebnis = std::make_shared<bildergebnis>();
            // The exception ends in mit_platz, which answers with 503 for the temporary folder.
            if (!datei_schreiben(ordner.datei("graph.dot"), graph->bild))
                throw std::runtime_error("Bild");
            // Few rounds of dot's network simplex: the layout of dense graphs stays quick.
            const programmende ende =
                programm_ausfuehren({"dot", "-Tsvg", "-Gnslimit=2", "-Gnslimit1=2", "graph.dot", "-o", "graph.svg"},
                                    ordner.pfad(), m_vorgaben.bildzeit);
            if (ende.art == programmende::fertig) {
                ergebnis->svg = datei_inhalt(ordner.datei("graph.svg"));
                ergebnis->gelungen = true;
            } else {
                ergebnis->fehler = programmfehler(ende, "dot", "graphviz", m_vorgaben.bildzeit);
                // programmfehler names the length field on a timeout, but a graph picture has no
                // length to correct.
                ergebnis->fehler.feld.clear();
            }
            return std::shared_ptr<const bildergebnis>(ergebnis);
        });
    });
}

std::shared_ptr<const zahlergebnis> werkstatt::anzahl(const graphauftrag& graph_auftrag, const satzauftrag& satz)
{
    const std::shared_ptr<const graphergebnis> graph = this->graph(graph_auftrag);
    if (!graph->gelungen)
        return fehlschlag<zahlergebnis>(graph->fehler.status, graph->fehler.feld, graph->fehler.fehler);
    // The number of melodies does not depend on the seed, so requests that differ only in it share
    // one count.
    return m_zahlen.holen(satz.schluessel_ohne_startwert, [&]() {
        return mit_platz<zahlergebnis>(m_grenze, m_vorgaben.wartezeit, [&] {
            // A second place, taken inside the first. Both users of m_rechnen, this one and
            // kanon_setzen, take m_grenze first; the reverse order could leave two jobs waiting
            // for each other.
            const auftragsplatz rechnen(m_rechnen, m_vorgaben.wartezeit);
            if (!rechnen.erhalten())
                return fehlschlag<zahlergebnis>(503, "", ausgelastet);
            auto ergebnis = std::make_shared<zahlergebnis>();
            ergebnis->gelungen = true;
            std::istringstream eingabe(graph->graphendatei);
            std::ostringstream meldungen;
            kanonsatz::kanondaten daten;
            // A graph file that the composer does not load is answered as a successful count of 0,
            // not as an error.
            if (!kanonsatz::graphendatei_laden(eingabe, "graphendatei.txt", daten, meldungen)) {
                ergebnis->anzahl = "0";
                return std::shared_ptr<const zahlergebnis>(ergebnis);
            }
            mpz_class anzahl;
            // If the count is not obtained, anzahl stays empty while gelungen remains true: the
            // caller has to read the empty text as "not known".
            if (kanonsatz::melodienanzahl(satz.einstellungen, daten, anzahl, meldungen))
                ergebnis->anzahl = anzahl.get_str();
            return std::shared_ptr<const zahlergebnis>(ergebnis);
        });
    });
}

// Composes one canon and makes its files in steps that build on each other: the composer writes
// the score, lilypond engraves it and produces the MIDI file, and the sound is rendered from that.
// The first failing step ends the run, and no files are returned with the error.
kanonergebnis werkstatt::kanon_setzen(const graphergebnis& graph, const satzauftrag& satz) const
{
    const arbeitsordner ordner;
    kanonergebnis ergebnis;
    kanonsatz::satz_einstellungen e = satz.einstellungen;
    e.graphendatei = ordner.datei("graphendatei.txt");
    e.ausgabe = ordner.datei("kanon.ly");
    e.musicxml = ordner.datei("kanon.musicxml");
    if (!datei_schreiben(e.graphendatei, graph.graphendatei))
        throw std::runtime_error("Graphendatei");
    std::ostringstream aus;
    std::ostringstream meldungen;
    int status = 0;
    {
        // The block ends the claim on m_rechnen as soon as the composer is done, so another job
        // can count or draw while lilypond and the sound rendering run here.
        const auftragsplatz rechnen(m_rechnen, m_vorgaben.wartezeit);
        if (!rechnen.erhalten()) {
            ergebnis.fehler = {503, "", ausgelastet};
            return ergebnis;
        }
        status = kanonsatz::kanonsatz_ausfuehren(e, aus, meldungen);
    }
    if (status != 0) {
        // The composer's refusal goes to the user as a bad request, with the path of the temporary
        // folder removed from the text. Being below 500, it also counts as worth keeping.
        ergebnis.fehler = {400, "", ordner.ohne_pfad(grund_des_satzes(meldungen.str()))};
        return ergebnis;
    }
    // The first run yields kanon.pdf and kanon.midi; the second draws the SVG under the name
    // "bild" and so leaves those files alone.
    const std::vector<std::vector<std::string>> laeufe = {
        {"lilypond", "-dno-point-and-click", "./kanon.ly"},
        {"lilypond", "-dbackend=svg", "-dno-point-and-click", "-dcrop", "-o", "bild", "./kanon.ly"}};
    for (const std::vector<std::string>& lauf : laeufe) {
        // The time limit applies to each run, not to their sum: with 60 seconds, the two runs and
        // the sound together may take about three minutes.
        const programmende ende = programm_ausfuehren(lauf, ordner.pfad(), m_vorgaben.zeitgrenze);
        if (ende.art != programmende::fertig) {
            ergebnis.fehler = programmfehler(ende, "lilypond", "lilypond", m_vorgaben.zeitgrenze);
            return ergebnis;
        }
    }
    const std::string klangfehler =
        kanonsatz::klang_rendern("kanon.midi", "kanon.flac", ordner.pfad(), m_vorgaben.zeitgrenze);
    if (!klangfehler.empty()) {
        ergebnis.fehler = {500, "", ordner.ohne_pfad(klangfehler)};
        return ergebnis;
    }
    const std::map<std::string, std::string> dateien = {{"svg", "bild.cropped.svg"}, {"pdf", "kanon.pdf"},
                                                        {"midi", "kanon.midi"},      {"musicxml", "kanon.musicxml"},
                                                        {"ly", "kanon.ly"},          {"audio", "kanon.flac"}};
    // Reads everything into memory before ordner is destroyed at the end of the function.
    for (const auto& datei : dateien)
        ergebnis.dateien[datei.first] = datei_inhalt(ordner.datei(datei.second));
    if (ergebnis.dateien["svg"].empty()) // a score of several pages drawn without crop
        ergebnis.dateien["svg"] = datei_inhalt(ordner.datei("bild.svg"));
    ergebnis.gelungen = true;
    return ergebnis;
}

std::shared_ptr<const kanonergebnis> werkstatt::kanon(const graphauftrag& graph_auftrag, const satzauftrag& satz)
{
    // Computed from the request alone, so an oversized score is refused before a graph is built
    // for it. Exactly hoechstens_noten is still allowed.
    const long noten = noten_der_partitur(graph_auftrag, satz);
    if (noten > m_vorgaben.hoechstens_noten)
        return fehlschlag<kanonergebnis>(413, "laenge",
                                         "Die Partitur haette " + std::to_string(noten) +
                                             " Noten, mehr als dieser Server setzt (hoechstens " +
                                             std::to_string(m_vorgaben.hoechstens_noten) + ").");
    const std::shared_ptr<const graphergebnis> graph = this->graph(graph_auftrag);
    if (!graph->gelungen)
        return fehlschlag<kanonergebnis>(graph->fehler.status, graph->fehler.feld, graph->fehler.fehler);
    // A graph without nodes is a successful build, yet there is nothing to compose from it; it is
    // refused here, before a place is taken.
    if (graph->knoten == 0)
        return fehlschlag<kanonergebnis>(400, "stimme", "Das Einsatzschema ergibt keinen Kanon (0 Knoten).");
    // This key includes the seed, unlike that of anzahl, because another seed may draw another
    // melody.
    return m_kanons.holen(satz.schluessel, [&]() {
        return mit_platz<kanonergebnis>(m_grenze, m_vorgaben.wartezeit, [&] {
            return std::make_shared<const kanonergebnis>(kanon_setzen(*graph, satz));
        });
    });
}

} // namespace kanonweb
