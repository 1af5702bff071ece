// Routes of the HTTP interface, answers as JSON with German messages, files by their kind.
#include "server.h"

#include "seite.h"
#include "verzeichnis.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <map>
#include <mutex>
#include <random>

namespace kanonweb {

namespace {

using json = nlohmann::json;

// Content types by the kind of file in "datei/<kind>". api_beantworten takes a kind from here as
// known and datei_beantworten looks it up with at(), while the route in wege_einrichten spells out
// the same names: a new kind has to be entered in both places.
const std::map<std::string, std::string> dateiarten = {
    {"svg", "image/svg+xml"},
    {"pdf", "application/pdf"},
    {"midi", "audio/midi"},
    {"musicxml", "application/vnd.recordare.musicxml+xml"},
    {"ly", "text/plain; charset=utf-8"},
    {"audio", "audio/flac"},
    {"graph", "text/plain; charset=utf-8"},
    {"graphbild", "image/svg+xml"},
};

// The longest body a request may carry; the interface reads none.
const std::size_t hoechste_koerperlaenge = 4096;

// Content types of the page's files. The names are the ones the page routes hand to seite_zeigen,
// so a further file needs an entry here and a route.
const std::map<std::string, std::string> seitenarten = {
    {"index.html", "text/html; charset=utf-8"},
    {"kanon.css", "text/css; charset=utf-8"},
    {"kanon.js", "text/javascript; charset=utf-8"},
};

void json_antworten(httplib::Response& antwort, int status, const json& inhalt)
{
    antwort.status = status;
    // The same address can give another answer next time, such as a new progress line or a newly
    // drawn seed, so no cache may keep it.
    antwort.set_header("Cache-Control", "no-store");
    // Messages can repeat bytes from the request that are not valid UTF-8. With its default
    // handler dump would throw on them; "replace" puts the replacement character U+FFFD in their
    // place.
    antwort.set_content(inhalt.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

void fehler_antworten(httplib::Response& antwort, const anfragefehler& fehler)
{
    json inhalt = {{"fehler", fehler.fehler}};
    // A 400 always carries "feld", even when it is empty; for other statuses the key is left out.
    if (fehler.status == 400)
        inhalt["feld"] = fehler.feld;
    json_antworten(antwort, fehler.status, inhalt);
}

// A failure of the work, its field named by the request when the work names none.
void werkfehler_antworten(httplib::Response& antwort, anfragefehler fehler, const parameterliste& liste)
{
    // The work sees no parameter names, so the field is searched for in its message; "laenge"
    // stands in when the message names no parameter of the request.
    if (fehler.status == 400 && fehler.feld.empty())
        fehler.feld = feld_der_meldung(fehler.fehler, liste, "laenge");
    fehler_antworten(antwort, fehler);
}

std::string prozent_kodiert(const std::string& text)
{
    static const char* const ziffern = "0123456789ABCDEF";
    std::string kodiert;
    for (const char c : text) {
        // isalnum is undefined for negative values, and a negative char would also give a wrong
        // index into the digits below.
        const auto zeichen = static_cast<unsigned char>(c);
        if (std::isalnum(zeichen) || zeichen == '-' || zeichen == '_' || zeichen == '.' || zeichen == '~' ||
            zeichen == ':') {
            kodiert += static_cast<char>(zeichen);
        } else {
            kodiert += '%';
            // High half first, then low half: the byte 0xC3 gives 12 and 3, so "%C3". A letter of
            // two UTF-8 bytes becomes two such groups.
            kodiert += ziffern[zeichen >> 4];
            kodiert += ziffern[zeichen & 15];
        }
    }
    return kodiert;
}

// The query of the canon: the parameters of the request without a seed, then the seed.
std::string kanonabfrage(const parameterliste& liste, std::uint32_t startwert)
{
    std::string abfrage;
    for (const parameter& p : liste) {
        // A seed in the request is dropped so that the query ends up with exactly one.
        // "stimme=a&startwert=5" with the seed 7 becomes "stimme=a&startwert=7"; repeated
        // parameters keep their order.
        if (p.name != "startwert")
            abfrage += prozent_kodiert(p.name) + "=" + prozent_kodiert(p.wert) + "&";
    }
    return abfrage + "startwert=" + std::to_string(startwert);
}

std::uint32_t startwert_ziehen()
{
    // Requests run on several threads and share this one generator, whose state changes with each
    // draw, hence the lock. The mask keeps 31 bits, so a seed lies between 0 and 2147483647.
    static std::mutex sperre;
    static std::mt19937 erzeuger{std::random_device{}()};
    const std::lock_guard<std::mutex> halten(sperre);
    return static_cast<std::uint32_t>(erzeuger() & 0x7fffffffu);
}

// The builder's and the composer's part of a request; false after answering with the fault.
bool auftraege_lesen(const parameterliste& liste, graphauftrag& graph, satzauftrag* satz, httplib::Response& antwort)
{
    anfragefehler fehler;
    // The builder's part comes first because the composer's reading needs it, and the first fault
    // ends the reading. A null `satz` means that the request concerns the graph alone. Otherwise a
    // seed is drawn on every call and handed over as the one to use when the request has no
    // "startwert".
    if (!graphauftrag_lesen(liste, graph, fehler) ||
        (satz != nullptr && !satzauftrag_lesen(liste, graph, startwert_ziehen(), *satz, fehler))) {
        fehler_antworten(antwort, fehler);
        return false;
    }
    return true;
}

json optionsliste(const std::vector<optionsangabe>& angaben)
{
    json liste = json::array();
    for (const optionsangabe& angabe : angaben) {
        // Options the server sets itself are refused as parameters, so the page is not offered
        // them.
        if (!angabe.vom_server)
            liste.push_back({{"name", angabe.name}, {"wert", angabe.mit_wert}, {"beschreibung", angabe.beschreibung}});
    }
    return liste;
}

void seite_zeigen(const std::string& name, httplib::Response& antwort)
{
    // `name` must be a key of seitenarten, for which at() would otherwise throw. "no-cache" lets
    // the browser keep the file but makes it ask again before each use.
    const seitendatei* datei = seitendatei_finden(name);
    antwort.set_header("Cache-Control", "no-cache");
    antwort.set_content(reinterpret_cast<const char*>(datei->daten), datei->groesse, seitenarten.at(name).c_str());
}

void graph_beantworten(werkstatt& werk, const parameterliste& liste, httplib::Response& antwort)
{
    graphauftrag auftrag;
    if (!auftraege_lesen(liste, auftrag, nullptr, antwort))
        return;
    const std::shared_ptr<const graphergebnis> graph = werk.graph(auftrag);
    if (!graph->gelungen)
        return werkfehler_antworten(antwort, graph->fehler, liste);
    json_antworten(
        antwort, 200,
        {{"knoten", graph->knoten}, {"kanons_16", graph->kanons_16}, {"wachstumsrate", graph->wachstumsrate}});
}

void fortschritt_beantworten(werkstatt& werk, const parameterliste& liste, httplib::Response& antwort)
{
    graphauftrag auftrag;
    if (!auftraege_lesen(liste, auftrag, nullptr, antwort))
        return;
    std::string stand;
    // The key is derived from the parameters just as for the graph itself, so a poll has to carry
    // the same builder's options as the request whose progress it asks for.
    const bool laeuft = werk.fortschritt(auftrag.schluessel, stand);
    json_antworten(antwort, 200, {{"laeuft", laeuft}, {"stand", stand}});
}

void anzahl_beantworten(werkstatt& werk, const parameterliste& liste, httplib::Response& antwort)
{
    graphauftrag graph;
    satzauftrag satz;
    if (!auftraege_lesen(liste, graph, &satz, antwort))
        return;
    // Without "startwert" the request still gets a drawn seed here; the count depends on
    // schluessel_ohne_startwert, so the draw does not matter to it.
    const std::shared_ptr<const zahlergebnis> zahl = werk.anzahl(graph, satz);
    if (!zahl->gelungen)
        return werkfehler_antworten(antwort, zahl->fehler, liste);
    json_antworten(antwort, 200, {{"anzahl", zahl->anzahl}});
}

void kanon_beantworten(werkstatt& werk, const parameterliste& liste, httplib::Response& antwort)
{
    graphauftrag graph;
    satzauftrag satz;
    if (!auftraege_lesen(liste, graph, &satz, antwort))
        return;
    const std::shared_ptr<const kanonergebnis> kanon = werk.kanon(graph, satz);
    if (!kanon->gelungen)
        return werkfehler_antworten(antwort, kanon->fehler, liste);
    // The count is an extra: when it fails, the canon is still answered with status 200 and
    // "anzahl" is an empty text.
    const std::shared_ptr<const zahlergebnis> zahl = werk.anzahl(graph, satz);
    json dateien = json::object();
    // The links carry the seed this canon was made with. Without it each file request would draw
    // its own seed, and score and sound could belong to different canons.
    const std::string abfrage = kanonabfrage(liste, satz.startwert);
    for (const char* art : {"svg", "pdf", "midi", "musicxml", "ly", "graph", "audio"})
        dateien[art] = std::string("/api/datei/") + art + "?" + abfrage;
    json_antworten(
        antwort, 200,
        {{"startwert", satz.startwert}, {"anzahl", zahl->gelungen ? zahl->anzahl : ""}, {"dateien", dateien}});
}

void datei_beantworten(werkstatt& werk, const std::string& art, const parameterliste& liste, httplib::Response& antwort)
{
    graphauftrag graph;
    satzauftrag satz;
    // Both graph kinds depend on the builder's options alone, so the composer's part is neither
    // read nor checked for them, and `satz` stays at its defaults.
    const bool nur_graph = art == "graph" || art == "graphbild";
    if (!auftraege_lesen(liste, graph, nur_graph ? nullptr : &satz, antwort))
        return;
    std::string inhalt;
    if (nur_graph) {
        if (art == "graphbild") {
            const std::shared_ptr<const bildergebnis> bild = werk.graphbild(graph);
            if (!bild->gelungen)
                return werkfehler_antworten(antwort, bild->fehler, liste);
            inhalt = bild->svg;
        } else {
            const std::shared_ptr<const graphergebnis> ergebnis = werk.graph(graph);
            if (!ergebnis->gelungen)
                return werkfehler_antworten(antwort, ergebnis->fehler, liste);
            inhalt = ergebnis->graphendatei;
        }
    } else {
        const std::shared_ptr<const kanonergebnis> ergebnis = werk.kanon(graph, satz);
        if (!ergebnis->gelungen)
            return werkfehler_antworten(antwort, ergebnis->fehler, liste);
        // Each kind in dateiarten other than "graph" and "graphbild" has to be among the files of
        // a canon, since at() takes its presence for granted.
        inhalt = ergebnis->dateien.at(art);
    }
    antwort.set_header("Cache-Control", "no-cache");
    antwort.set_content(inhalt, dateiarten.at(art).c_str());
}

// The German words for a status that the routes did not answer themselves.
std::string statustext(int status)
{
    // The routes use the texts for 404 and 405 as well; the error handler asks for whichever
    // status httplib has set.
    switch (status) {
    case 400:
        return "Die Anfrage ist fehlerhaft.";
    case 404:
        return "Diese Adresse gibt es nicht.";
    case 405:
        return "Der Server beantwortet nur GET-Anfragen.";
    case 413:
        return "Die Anfrage ist zu gross.";
    case 414:
        return "Die Adresse ist zu lang.";
    default:
        return "Die Anfrage kann nicht beantwortet werden (Status " + std::to_string(status) + ").";
    }
}

} // namespace

void api_beantworten(werkstatt& werk, const std::string& weg, const parameterliste& liste, httplib::Response& antwort)
{
    // The names are checked here again although the route's pattern has filtered them, because
    // this function can also be called without the router. rfind with position 0 tests for the
    // prefix, and substr(6) cuts off "datei/", leaving "pdf" of "datei/pdf".
    if (weg == "graph")
        graph_beantworten(werk, liste, antwort);
    else if (weg == "fortschritt")
        fortschritt_beantworten(werk, liste, antwort);
    else if (weg == "anzahl")
        anzahl_beantworten(werk, liste, antwort);
    else if (weg == "kanon")
        kanon_beantworten(werk, liste, antwort);
    else if (weg.rfind("datei/", 0) == 0 && dateiarten.count(weg.substr(6)) > 0)
        datei_beantworten(werk, weg.substr(6), liste, antwort);
    else
        json_antworten(antwort, 404, {{"fehler", statustext(404)}});
}

parameterliste parameter_lesen(const std::string& abfrage)
{
    parameterliste liste;
    std::string::size_type anfang = 0;
    // "stimme=a+b&&=x&n" gives two parameters: "stimme" with "a b", and "n" with an empty value.
    // The empty piece and "=x" are passed over. The last piece sets `ende` to the size, so
    // `anfang` goes one beyond it and the loop ends; after a trailing "&" it equals the size,
    // where substr still yields an empty piece.
    while (anfang <= abfrage.size()) {
        std::string::size_type ende = abfrage.find('&', anfang);
        if (ende == std::string::npos)
            ende = abfrage.size();
        const std::string stueck = abfrage.substr(anfang, ende - anfang);
        if (!stueck.empty() && stueck[0] != '=') { // a piece without a name names no parameter
            // The piece is split at its first "=" before decoding, so "a=b=c" has the value "b=c"
            // and an encoded "&" or "=" stays part of its name or value. The flag `true` turns "+"
            // into a space.
            const std::string::size_type gleich = stueck.find('=');
            liste.push_back(
                {httplib::detail::decode_url(stueck.substr(0, gleich), true),
                 gleich == std::string::npos ? "" : httplib::detail::decode_url(stueck.substr(gleich + 1), true)});
        }
        anfang = ende + 1;
    }
    return liste;
}

void wege_einrichten(httplib::Server& server, werkstatt& werk)
{
    // The query is taken from the raw target because httplib's own params are a multimap sorted by
    // name, which would lose the order between different parameters.
    const auto abfrage_von = [](const httplib::Request& anfrage) {
        const std::string::size_type frage = anfrage.target.find('?');
        return parameter_lesen(frage == std::string::npos ? "" : anfrage.target.substr(frage + 1));
    };
    server.Get("/", [](const httplib::Request&, httplib::Response& antwort) { seite_zeigen("index.html", antwort); });
    server.Get("/(kanon\\.css|kanon\\.js)", [](const httplib::Request& anfrage, httplib::Response& antwort) {
        seite_zeigen(anfrage.matches[1], antwort);
    });
    server.Get("/api/optionen", [](const httplib::Request&, httplib::Response& antwort) {
        const verzeichnis& optionen = optionsverzeichnis();
        json_antworten(antwort, 200,
                       {{"graph", optionsliste(optionen.graph)}, {"kanon", optionsliste(optionen.kanon)}});
    });
    // The outer group is matches[1] and becomes `weg`, such as "kanon" or "datei/pdf". Any other
    // path below /api/ matches no route and gets its 404 text from the error handler. `werk` is
    // captured by reference and so has to outlive the server's routes.
    server.Get("/api/(graph|fortschritt|anzahl|kanon|datei/(?:svg|pdf|midi|musicxml|ly|graph|graphbild|audio))",
               [&werk, abfrage_von](const httplib::Request& anfrage, httplib::Response& antwort) {
                   api_beantworten(werk, anfrage.matches[1], abfrage_von(anfrage), antwort);
               });
    // The interface reads nothing from a body: a long one is refused before it fills the memory,
    // and every method but GET and HEAD is answered as one the server does not take.
    server.set_payload_max_length(hoechste_koerperlaenge);
    // HEAD needs no handler of its own, as httplib serves it through the Get routes.
    const auto nur_lesen = [](const httplib::Request&, httplib::Response& antwort) {
        antwort.set_header("Allow", "GET, HEAD");
        json_antworten(antwort, 405, {{"fehler", statustext(405)}});
    };
    server.Post(".*", nur_lesen);
    server.Put(".*", nur_lesen);
    server.Patch(".*", nur_lesen);
    server.Delete(".*", nur_lesen);
    server.Options(".*", nur_lesen);
    // httplib calls this for the routes' own error answers too. The check for an empty body keeps
    // their more precise message and field from being overwritten.
    server.set_error_handler([](const httplib::Request&, httplib::Response& antwort) {
        if (antwort.body.empty())
            json_antworten(antwort, antwort.status, {{"fehler", statustext(antwort.status)}});
    });
    // Whatever a route throws ends here; the exception's text is left out of the answer.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& antwort, std::exception_ptr) {
        json_antworten(antwort, 500, {{"fehler", "Interner Fehler des Servers."}});
    });
}

} // namespace kanonweb
