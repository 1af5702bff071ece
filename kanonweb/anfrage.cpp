// Parameters into argument lists, checked by the programs' parsers under the getopt lock.
#include "anfrage.h"

#include "getopt_sperre.h"
#include "verzeichnis.h"

#include <algorithm>
#include <sstream>

namespace kanonweb {

namespace {

// The server's own targets and settings that the parsers must see to accept a run; the real
// paths are set after reading.
const std::vector<std::string> graph_zusatz = {"--datei", "graphendatei.txt", "--ohne-liste", "--zaehlen", "16"};
const std::vector<std::string> satz_zusatz = {"--graph",    "graphendatei.txt", "--ausgabe",      "kanon.ly",
                                              "--musicxml", "kanon.musicxml",   "--ohne-lilypond"};

// The words as one key, each after its length, so that no two lists of words give the same key
// whatever characters their values hold.
std::string verbinden(const std::vector<std::string>& woerter)
{
    std::string text;
    for (const std::string& wort : woerter)
        text += std::to_string(wort.size()) + ':' + wort;
    return text;
}

// The first line of a parser's message without the program's name in front.
std::string erste_zeile(const std::string& meldung)
{
    std::string zeile = meldung.substr(0, meldung.find('\n'));
    for (const char* programm : {"kanongraph: ", "kanonsatz: "}) {
        if (zeile.rfind(programm, 0) == 0)
            zeile.erase(0, std::string(programm).size());
    }
    return zeile;
}

// argv of `programm` with `argumente` and `zusatz`, as the parsers want it.
struct argumentvektor {
    std::vector<std::string> woerter;
    std::vector<char*> zeiger;

    argumentvektor(const std::string& programm, const std::vector<std::string>& argumente,
                   const std::vector<std::string>& zusatz)
        : woerter(1, programm)
    {
        woerter.insert(woerter.end(), argumente.begin(), argumente.end());
        woerter.insert(woerter.end(), zusatz.begin(), zusatz.end());
        for (std::string& wort : woerter)
            zeiger.push_back(&wort[0]);
        zeiger.push_back(nullptr);
    }
    int anzahl() const { return static_cast<int>(woerter.size()); }
};

bool fehlschlag(anfragefehler& fehler, int status, const std::string& feld, const std::string& text)
{
    fehler = anfragefehler{status, feld, text};
    return false;
}

// The words of one parameter for its program: "--name" and the value, or "--name" alone for a
// flag set to 1, nothing for a flag set to 0 or left empty. False with `fehler` for a flag of
// another value or a value with a null character, which no command line can hold.
bool woerter_von(const parameter& p, const optionsangabe& angabe, std::vector<std::string>& woerter,
                 anfragefehler& fehler)
{
    if (p.wert.find('\0') != std::string::npos)
        return fehlschlag(fehler, 400, p.name, "Ungueltiger Wert fuer --" + p.name + " (er enthaelt ein Nullzeichen).");
    if (angabe.mit_wert) {
        woerter.insert(woerter.end(), {"--" + p.name, p.wert});
        return true;
    }
    if (p.wert == "1")
        woerter.push_back("--" + p.name);
    else if (p.wert != "0" && !p.wert.empty())
        return fehlschlag(fehler, 400, p.name,
                          "Ungueltiger Wert \"" + p.wert + "\" fuer --" + p.name + " (erlaubt: 1 oder 0).");
    return true;
}

// The builder's parser on the words; its message (first line) when it refuses them.
std::string graph_pruefen(const std::vector<std::string>& woerter, kanongraph::optionen& optionen)
{
    argumentvektor argv("kanongraph", woerter, graph_zusatz);
    std::ostringstream aus;
    std::ostringstream fehler;
    const std::lock_guard<std::mutex> sperre(getopt_sperre());
    const kanongraph::aufrufende ende =
        kanongraph::optionen_lesen(argv.anzahl(), argv.zeiger.data(), optionen, aus, fehler);
    return ende == kanongraph::aufrufende::laufen ? "" : erste_zeile(fehler.str() + aus.str());
}

} // namespace

std::string feld_der_meldung(const std::string& meldung, const parameterliste& liste, const std::string& sonst)
{
    for (std::string::size_type stelle = meldung.find("--"); stelle != std::string::npos;
         stelle = meldung.find("--", stelle + 2)) {
        const std::string::size_type ende = meldung.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", stelle + 2);
        const std::string name = meldung.substr(stelle + 2, ende == std::string::npos ? ende : ende - stelle - 2);
        const bool in_liste =
            std::any_of(liste.begin(), liste.end(), [&](const parameter& p) { return p.name == name; });
        if (in_liste)
            return name;
    }
    return sonst;
}

bool graphauftrag_lesen(const parameterliste& liste, graphauftrag& auftrag, anfragefehler& fehler)
{
    const verzeichnis& optionen = optionsverzeichnis();
    auftrag = graphauftrag{};
    std::vector<std::string> geteilte; // parameters of both programs, given to the builder when it takes them
    bool mit_stimme = false;
    for (const parameter& p : liste) {
        const optionsangabe* fuer_graph = option_finden(optionen.graph, p.name);
        const optionsangabe* fuer_satz = option_finden(optionen.kanon, p.name);
        if (fuer_graph == nullptr && fuer_satz == nullptr)
            return fehlschlag(fehler, 400, p.name, "Unbekannter Parameter \"" + p.name + "\".");
        if ((fuer_graph != nullptr && fuer_graph->vom_server) || (fuer_satz != nullptr && fuer_satz->vom_server))
            return fehlschlag(fehler, 400, p.name, "Den Parameter \"" + p.name + "\" setzt der Server selbst.");
        if (fuer_graph == nullptr)
            continue;
        std::vector<std::string>& ziel = fuer_satz != nullptr ? geteilte : auftrag.argumente;
        if (!woerter_von(p, *fuer_graph, ziel, fehler))
            return false;
        mit_stimme = mit_stimme || p.name == "stimme";
    }
    if (!mit_stimme)
        return fehlschlag(
            fehler, 400, "stimme",
            "Mindestens eine Stimme nach der ersten fehlt (--stimme R:I, R von 0 bis 9, I von -35 bis 35).");
    std::vector<std::string> mit_geteilten = auftrag.argumente;
    mit_geteilten.insert(mit_geteilten.end(), geteilte.begin(), geteilte.end());
    if (!geteilte.empty() && graph_pruefen(mit_geteilten, auftrag.optionen).empty())
        auftrag.argumente = mit_geteilten;
    const std::string meldung = graph_pruefen(auftrag.argumente, auftrag.optionen);
    if (!meldung.empty())
        return fehlschlag(fehler, 400, feld_der_meldung(meldung, liste, "stimme"), meldung);
    auftrag.schluessel = verbinden(auftrag.argumente);
    return true;
}

bool satzauftrag_lesen(const parameterliste& liste, const graphauftrag& graph, std::uint32_t gezogen,
                       satzauftrag& auftrag, anfragefehler& fehler)
{
    const verzeichnis& optionen = optionsverzeichnis();
    auftrag = satzauftrag{};
    for (const parameter& p : liste) {
        const optionsangabe* fuer_satz = option_finden(optionen.kanon, p.name);
        if (fuer_satz != nullptr && p.name != "startwert" && !woerter_von(p, *fuer_satz, auftrag.argumente, fehler))
            return false;
    }
    std::vector<std::string> woerter = auftrag.argumente;
    const auto startwert =
        std::find_if(liste.rbegin(), liste.rend(), [](const parameter& p) { return p.name == "startwert"; });
    woerter.insert(woerter.end(),
                   {"--startwert", startwert != liste.rend() ? startwert->wert : std::to_string(gezogen)});
    argumentvektor argv("kanonsatz", woerter, satz_zusatz);
    std::string meldung;
    kanonsatz::optionen_ergebnis ergebnis;
    {
        const std::lock_guard<std::mutex> sperre(getopt_sperre());
        ergebnis = kanonsatz::optionen_lesen(argv.anzahl(), argv.zeiger.data(), auftrag.einstellungen, meldung);
    }
    if (ergebnis != kanonsatz::optionen_ergebnis::ausfuehren) {
        const std::string zeile = erste_zeile(meldung);
        return fehlschlag(fehler, 400, feld_der_meldung(zeile, liste, "laenge"), zeile);
    }
    auftrag.startwert = auftrag.einstellungen.startwert;
    auftrag.schluessel_ohne_startwert = graph.schluessel + '\x01' + verbinden(auftrag.argumente);
    auftrag.schluessel = auftrag.schluessel_ohne_startwert + '\x01' + std::to_string(auftrag.startwert);
    return true;
}

} // namespace kanonweb
