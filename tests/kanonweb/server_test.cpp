// The HTTP interface in-process on the loopback: the graph's figures as the README's table gives
// them, a canon whose downloads are the files the command lines write for the same options, the
// faults in German JSON, the limits of pool and jobs, and no temporary folder left behind.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "klangdatei.h"
#include "ordner.h"
#include "prozess.h"
#include "server.h"
#include "werkstatt.h"

using json = nlohmann::json;

namespace {

// A server on a free port of the loopback with its own temporary folder as TMPDIR.
class testserver
{
public:
    explicit testserver(const kanonweb::werkstatt_vorgaben& vorgaben) : m_werk(vorgaben)
    {
        ::setenv("TMPDIR", m_tmp.pfad().c_str(), 1);
        kanonweb::wege_einrichten(m_server, m_werk);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_faden = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~testserver()
    {
        m_server.stop();
        m_faden.join();
    }

    httplib::Result holen(const std::string& pfad)
    {
        httplib::Client client("127.0.0.1", m_port);
        client.set_read_timeout(120, 0);
        client.set_url_encode(false);
        return client.Get(pfad.c_str());
    }
    // What is left in the server's temporary folder.
    std::vector<std::string> reste() const
    {
        std::vector<std::string> namen;
        for (const auto& eintrag : std::filesystem::directory_iterator(m_tmp.pfad()))
            namen.push_back(eintrag.path().filename().string());
        return namen;
    }
    const std::string& tmp() const { return m_tmp.pfad(); }
    int port() const { return m_port; }

private:
    temp_ordner m_tmp{"kanonweb_test"};
    kanonweb::werkstatt m_werk;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_faden;
};

kanonweb::werkstatt_vorgaben vorgaben(long hoechstens_knoten = 25000000, int plaetze = 2,
                                      std::chrono::milliseconds wartezeit = std::chrono::milliseconds(20000))
{
    kanonweb::werkstatt_vorgaben v;
    v.hoechstens_knoten = hoechstens_knoten;
    v.plaetze = plaetze;
    v.wartezeit = wartezeit;
    return v;
}

// A program of the tests' build in a fresh folder; its status and output.
ergebnis im_ordner(const temp_ordner& ordner, const std::vector<std::string>& befehl)
{
    aufruf wie;
    wie.programm = befehl.at(0);
    wie.argumente.assign(befehl.begin() + 1, befehl.end());
    wie.arbeitsordner = ordner.pfad();
    return starten(wie);
}

struct graphzeile {
    std::string abfrage;
    int knoten;
    std::string kanons_16;
    double wachstumsrate;
};

// The rows of the README's table (made with kanongraph ... --zaehlen 16), the last with an empty graph.
TEST(Server, GraphWieDieTabelleDesReadme)
{
    testserver server(vorgaben());
    const std::vector<graphzeile> tabelle = {
        {"stimme=2:4&stimme=4:-7", 107, "14095", 1.658911},
        {"stimme=1:2&quarte-dissonant=1&sprung=2", 3, "665857", 2.414214},
        {"stimme=3:4", 137, "28632933777", 4.705511},
        {"stimme=2:2&stimme=4:-3&quarte-dissonant=1&sprung=2", 32, "2119", 1.399361},
        {"stimme=2:4&stimme=3:5&sprung=2", 0, "0", 0},
    };
    for (const graphzeile& zeile : tabelle) {
        SCOPED_TRACE(zeile.abfrage);
        const httplib::Result antwort = server.holen("/api/graph?" + zeile.abfrage);
        ASSERT_TRUE(antwort);
        ASSERT_EQ(antwort->status, 200) << antwort->body;
        EXPECT_EQ(
            json::parse(antwort->body),
            (json{{"knoten", zeile.knoten}, {"kanons_16", zeile.kanons_16}, {"wachstumsrate", zeile.wachstumsrate}}));
    }
    EXPECT_TRUE(server.reste().empty());
}

// Drawn once with options of both programs: the JSON as the interface states it, the score, the
// MusicXML file and the graph file byte for byte those of kanongraph and kanonsatz, lilypond's
// MIDI that of the command line's lilypond run, the count that of --gleichverteilt, the score as
// SVG with one staff per voice, and the sound as long as the canon.
TEST(Server, KanonGleichDenKommandozeilen)
{
    testserver server(vorgaben());
    const std::string abfrage = "stimme=2:4&stimme=4:-7&sprung=3&laenge=12&tempo=100&titel=Kanon+f%C3%BCr+Fl%C3%B6ten&"
                                "instrumente=flute&startwert=4711";
    const httplib::Result antwort = server.holen("/api/kanon?" + abfrage);
    ASSERT_TRUE(antwort);
    ASSERT_EQ(antwort->status, 200) << antwort->body;
    const json kanon = json::parse(antwort->body);
    EXPECT_EQ(kanon["startwert"], 4711);
    std::vector<std::string> arten;
    for (const auto& datei : kanon["dateien"].items())
        arten.push_back(datei.key());
    EXPECT_EQ(arten, (std::vector<std::string>{"audio", "graph", "ly", "midi", "musicxml", "pdf", "svg"}));
    EXPECT_EQ(kanon.size(), 3u);

    const temp_ordner ordner;
    ASSERT_EQ(
        im_ordner(ordner, {KANONGRAPH, "--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3", "--ohne-liste"}).status,
        0);
    const ergebnis satz = im_ordner(ordner, {KANONSATZ, "--startwert", "4711", "--laenge", "12", "--tempo", "100",
                                             "--titel", "Kanon für Flöten", "--instrumente", "flute", "--musicxml",
                                             "kanon.musicxml", "--gleichverteilt"});
    ASSERT_EQ(satz.status, 0) << satz.meldungen;
    // The fair walk draws another melody, but its count line names the number of qualifying melodies.
    const std::string zeilenanfang = "Der Graph erlaubt ";
    const std::string::size_type zaehlzeile = satz.meldungen.find(zeilenanfang);
    ASSERT_NE(zaehlzeile, std::string::npos) << satz.meldungen;
    const std::string::size_type zahl = zaehlzeile + zeilenanfang.size();
    EXPECT_EQ(kanon["anzahl"], satz.meldungen.substr(zahl, satz.meldungen.find(' ', zahl) - zahl));
    ASSERT_EQ(im_ordner(ordner, {KANONSATZ, "--startwert", "4711", "--laenge", "12", "--tempo", "100", "--titel",
                                 "Kanon für Flöten", "--instrumente", "flute", "--musicxml", "kanon.musicxml"})
                  .status,
              0);
    std::map<std::string, std::string> dateien;
    for (const std::string& art : arten) {
        const httplib::Result datei = server.holen(kanon["dateien"][art].get<std::string>());
        ASSERT_TRUE(datei);
        ASSERT_EQ(datei->status, 200) << art;
        dateien[art] = datei->body;
        EXPECT_EQ(datei->body.find(server.tmp()), std::string::npos) << art;
    }
    EXPECT_EQ(dateien["ly"], datei_lesen(ordner.datei("kanon.ly")));
    EXPECT_EQ(dateien["musicxml"], datei_lesen(ordner.datei("kanon.musicxml")));
    EXPECT_EQ(dateien["graph"], datei_lesen(ordner.datei("graphendatei.txt")));
    EXPECT_EQ(dateien["midi"], datei_lesen(ordner.datei("kanon.midi")));
    EXPECT_EQ(dateien["pdf"].substr(0, 5), "%PDF-");
    // Each staff is five lines of one length, and the first system is the shortest (indented, or
    // the only one): its lines are those of one staff per voice.
    const std::string& svg = dateien["svg"];
    EXPECT_EQ(svg.substr(0, 4), "<svg");
    std::map<double, int> linien;
    for (std::string::size_type linie = svg.find("<line "); linie != std::string::npos;
         linie = svg.find("<line ", linie + 1)) {
        const std::string::size_type x2 = svg.find(" x2=\"", linie);
        ASSERT_LT(x2, svg.find('>', linie));
        ++linien[std::stod(svg.substr(x2 + 5))];
    }
    ASSERT_FALSE(linien.empty());
    EXPECT_EQ(linien.begin()->second, 3 * 5);
    klangangaben klang;
    std::string fehler;
    ASSERT_TRUE(klangangaben_lesen(dateien["audio"], klang, fehler)) << fehler;
    EXPECT_EQ(klang.format, "flac");
    const double dauer = (12 + 4) * 60.0 / 100; // 12 notes and 4 bars of entries at 100 bars a minute
    EXPECT_GE(klang.sekunden, dauer);
    EXPECT_LE(klang.sekunden, dauer + 6);
    EXPECT_TRUE(server.reste().empty());
}

struct fehlerzeile {
    std::string pfad;
    int status;
    json antwort;
};

// Faults of every kind answer in German JSON, with the field where there is one; nothing is left behind.
TEST(Server, FehlerAlsDeutschesJson)
{
    testserver server(vorgaben(2000));
    const std::vector<fehlerzeile> tabelle = {
        {"/api/graph?stimme=2:4&sprung=0",
         400,
         {{"feld", "sprung"}, {"fehler", "Ungueltiger Wert \"0\" fuer --sprung (erlaubt: 1 bis 7)."}}},
        {"/api/kanon?stimme=2:4&stimme=4:-7&laenge=abc",
         400,
         {{"feld", "laenge"}, {"fehler", "Ungueltiger Wert \"abc\" fuer --laenge (erlaubt: 1 bis 100000)."}}},
        {"/api/kanon?stimme=2:4&stimme=4:-7&wiederholungen=1&umfang=0&startwert=1",
         400,
         {{"feld", "umfang"},
          {"fehler", "Keine Melodie mit 16 Noten erfuellt die Vorgaben (--umfang 0 --wiederholungen 1)."}}},
        {"/api/kanon?stimme=2:4&stimme=4:-7&gleichverteilt=1&laenge=660&startwert=2",
         400,
         {{"feld", "laenge"},
          {"fehler", "Stimme 2 reicht mit dem Ton a'''''''' (MIDI 153) mehr als zwei Oktaven ueber den MIDI-Bereich 0 "
                     "bis 127 (erlaubt: MIDI -24 bis 151); mit --umfang bleibt die Melodie enger."}}},
        {"/api/graph?stimme=3:7&sprung=7",
         413,
         {{"fehler", "Das Einsatzschema braucht mehr als 2000 Knoten, mehr als dieser Server baut."}}},
        {"/api/datei/pdf?stimme=2:4&bild=x.dot",
         400,
         {{"feld", "bild"}, {"fehler", "Den Parameter \"bild\" setzt der Server selbst."}}},
        {"/api/nichts", 404, {{"fehler", "Diese Adresse gibt es nicht."}}},
    };
    for (const fehlerzeile& zeile : tabelle) {
        SCOPED_TRACE(zeile.pfad);
        const httplib::Result antwort = server.holen(zeile.pfad);
        ASSERT_TRUE(antwort);
        EXPECT_EQ(antwort->status, zeile.status);
        EXPECT_EQ(json::parse(antwort->body), zeile.antwort);
    }
    EXPECT_TRUE(server.reste().empty());
}

// A schema beyond the default pool is built with a larger one, as the builder's --knoten builds it.
TEST(Server, GroessererPoolBisZurGrenze)
{
    testserver server(vorgaben(100000));
    const httplib::Result antwort = server.holen("/api/graph?stimme=3:7&sprung=7");
    ASSERT_TRUE(antwort);
    ASSERT_EQ(antwort->status, 200) << antwort->body;
    const temp_ordner ordner;
    const ergebnis bau = im_ordner(ordner, {KANONGRAPH, "--stimme", "3:7", "--sprung", "7", "--knoten", "100000",
                                            "--ohne-liste", "--zaehlen", "16"});
    ASSERT_EQ(bau.status, 0);
    const json graph = json::parse(antwort->body);
    EXPECT_NE(bau.meldungen.find("(" + std::to_string(graph["knoten"].get<int>()) + " Knoten)"), std::string::npos)
        << bau.meldungen;
    EXPECT_NE(bau.ausgabe.find("\n16\t" + graph["kanons_16"].get<std::string>() + "\n"), std::string::npos);
    const httplib::Result datei = server.holen("/api/datei/graph?stimme=3:7&sprung=7");
    ASSERT_TRUE(datei);
    EXPECT_EQ(datei->body, datei_lesen(ordner.datei("graphendatei.txt")));
}

// While a schema beyond the default pool is built, the progress request names the pool tried;
// once it is built, none runs.
TEST(Server, FortschrittWaehrendDesBaus)
{
    testserver server(vorgaben());
    const std::string schema = "stimme=7:10";
    std::thread bau([&] { EXPECT_EQ(server.holen("/api/graph?" + schema)->status, 200); });
    std::vector<std::string> staende;
    for (int versuch = 0; versuch < 400 && staende.empty(); ++versuch) {
        const json stand = json::parse(server.holen("/api/fortschritt?" + schema)->body);
        if (stand["laeuft"] == true && stand["stand"].get<std::string>().rfind("Knotenpool", 0) == 0)
            staende.push_back(stand["stand"]);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bau.join();
    ASSERT_FALSE(staende.empty());
    const std::string pool = staende[0].substr(0, staende[0].find(": "));
    EXPECT_TRUE(pool == "Knotenpool 100000" || pool == "Knotenpool 1000000" || pool == "Knotenpool 10000000") << pool;
    EXPECT_EQ(json::parse(server.holen("/api/fortschritt?" + schema)->body), (json{{"laeuft", false}, {"stand", ""}}));
}

// With one place and no time to wait, a second job while the first engraves is told the server is busy.
TEST(Server, AusgelastetMitFuenfhundertdrei)
{
    testserver server(vorgaben(25000000, 1, std::chrono::milliseconds(50)));
    ASSERT_EQ(server.holen("/api/graph?stimme=2:4")->status, 200);
    std::thread erster([&] { server.holen("/api/kanon?stimme=2:4&startwert=1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const httplib::Result zweiter = server.holen("/api/kanon?stimme=2:4&startwert=2");
    erster.join();
    ASSERT_TRUE(zweiter);
    EXPECT_EQ(zweiter->status, 503);
    EXPECT_EQ(json::parse(zweiter->body),
              (json{{"fehler", "Der Server ist ausgelastet; bitte in einer Minute noch einmal versuchen."}}));
    // A busy answer is not kept: the same canon is drawn once a place is free.
    EXPECT_EQ(server.holen("/api/kanon?stimme=2:4&startwert=2")->status, 200);
}

// Methods other than GET and HEAD are refused as such, and a body is not read into memory
// beyond a few kilobytes, whatever its length.
TEST(Server, NurGetUndKeinGrosserKoerper)
{
    testserver server(vorgaben());
    httplib::Client client("127.0.0.1", server.port());
    const std::string pfad = "/api/graph?stimme=2:4";
    const std::string nur_get = json{{"fehler", "Der Server beantwortet nur GET-Anfragen."}}.dump();
    const std::string zu_gross = json{{"fehler", "Die Anfrage ist zu gross."}}.dump();
    const std::string koerper(std::size_t(8) * 1024 * 1024, 'a');
    struct fall {
        const char* name;
        httplib::Result antwort;
        int status;
        const std::string& fehler;
    };
    const fall faelle[] = {
        {"POST", client.Post(pfad.c_str(), "a=1", "text/plain"), 405, nur_get},
        {"PUT", client.Put("/", "", "text/plain"), 405, nur_get},
        {"DELETE", client.Delete(pfad.c_str()), 405, nur_get},
        {"OPTIONS", client.Options("/api/kanon"), 405, nur_get},
        {"PATCH", client.Patch("/kanon.js", "x", "text/plain"), 405, nur_get},
        {"POST 8 MB", client.Post(pfad.c_str(), koerper, "text/plain"), 413, zu_gross},
    };
    for (const fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.antwort);
        EXPECT_EQ(f.antwort->status, f.status);
        EXPECT_EQ(f.antwort->body, f.fehler);
    }
}

// A score of more notes in all its voices than the server gives lilypond is refused before any
// work; one at the limit goes on to the composer (whose refusal of the limits shows it did).
TEST(Server, PartiturenBisZurGrenzeDerNoten)
{
    kanonweb::werkstatt_vorgaben v = vorgaben();
    v.hoechstens_noten = 48;
    testserver server(v);
    const std::string schema = "/api/kanon?stimme=2:4&stimme=4:-7&startwert=1&";
    const std::vector<fehlerzeile> tabelle = {
        {"laenge=17", 413, {{"fehler", "Die Partitur haette 51 Noten, mehr als dieser Server setzt (hoechstens 48)."}}},
        {"rund=1&laenge=8&durchlaeufe=3",
         413,
         {{"fehler", "Die Partitur haette 72 Noten, mehr als dieser Server setzt (hoechstens 48)."}}},
        {"laenge=16&umfang=0&wiederholungen=1", 400, nullptr},
        {"rund=1&laenge=8&durchlaeufe=2&umfang=0&wiederholungen=1", 400, nullptr},
    };
    for (const fehlerzeile& zeile : tabelle) {
        SCOPED_TRACE(zeile.pfad);
        const httplib::Result antwort = server.holen(schema + zeile.pfad);
        ASSERT_TRUE(antwort);
        EXPECT_EQ(antwort->status, zeile.status) << antwort->body;
        if (zeile.status == 413) {
            EXPECT_EQ(json::parse(antwort->body), zeile.antwort);
        }
    }
}

// The composer counts in the server's process with tables of hundreds of megabytes: with places
// for several jobs, a second count while one runs is still told the server is busy.
TEST(Server, EineZaehlungZurZeit)
{
    testserver server(vorgaben(25000000, 4, std::chrono::milliseconds(50)));
    const std::string schema = "/api/anzahl?stimme=2:4&stimme=4:-7&sprung=3&laenge=";
    ASSERT_EQ(server.holen("/api/graph?stimme=2:4&stimme=4:-7&sprung=3")->status, 200);
    int erste = 0;
    std::thread erster([&] { erste = server.holen(schema + "14081")->status; });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const httplib::Result zweite = server.holen(schema + "14080");
    erster.join();
    ASSERT_TRUE(zweite);
    EXPECT_EQ(erste, 200);
    EXPECT_EQ(zweite->status, 503);
    EXPECT_EQ(json::parse(zweite->body),
              (json{{"fehler", "Der Server ist ausgelastet; bitte in einer Minute noch einmal versuchen."}}));
    EXPECT_EQ(server.holen(schema + "14080")->status, 200);
}

} // namespace
