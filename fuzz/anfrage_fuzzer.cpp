// Fuzz target of kanonweb's interface: a byte string as the query of a request (its first byte
// picks graph, progress, count, graph file or an unknown path), answered by the server's own handler. Every
// answer must be JSON: 200, or a 4xx with a German message (no English error words outside what
// it quotes of the request, no path of the server) and, for 400, the field at fault. The builder gets only its default pool, and
// counts only short melodies, so that every input is answered within milliseconds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdlib.h>
#include <iostream>
#include <regex>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ordner.h"
#include "server.h"
#include "werkstatt.h"

namespace {

// The server's temporary folders go into this folder, so that the target sees whether an answer names it.
const std::string& tmp()
{
    static const temp_ordner ordner("kanonweb_fuzz");
    static const bool gesetzt = ::setenv("TMPDIR", ordner.pfad().c_str(), 1) == 0;
    static_cast<void>(gesetzt);
    return ordner.pfad();
}

// The message without what it quotes of the request (values, names), which may hold any text.
std::string ohne_zitate(const std::string& text)
{
    static const std::regex zitat("\"[^\"]*\"");
    return std::regex_replace(text, zitat, "\"\"");
}

kanonweb::werkstatt& werk()
{
    static kanonweb::werkstatt_vorgaben vorgaben = [] {
        kanonweb::werkstatt_vorgaben v;
        v.hoechstens_knoten = 2000;
        v.speicher = std::size_t(16) << 20;
        return v;
    }();
    static kanonweb::werkstatt werkstatt(vorgaben);
    return werkstatt;
}

[[noreturn]] void fund(const std::string& was, const std::string& abfrage, const httplib::Response& antwort)
{
    std::cerr << was << "\nAbfrage: " << abfrage << "\nStatus " << antwort.status << ": " << antwort.body << std::endl;
    std::abort();
}

// True for a melody length the target counts quickly (or a value the parser refuses anyway).
bool kurz_genug(const kanonweb::parameterliste& liste)
{
    for (const kanonweb::parameter& p : liste) {
        if (p.name == "laenge" && p.wert.size() > 2)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    if (groesse == 0)
        return 0;
    static const char* const wege[] = {"graph", "fortschritt", "anzahl", "gibt-es-nicht"};
    tmp();
    const std::string weg = wege[daten[0] % 4];
    const std::string abfrage(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
    const kanonweb::parameterliste liste = kanonweb::parameter_lesen(abfrage);
    if (weg == "anzahl" && !kurz_genug(liste))
        return 0;
    httplib::Response antwort;
    kanonweb::api_beantworten(werk(), weg, liste, antwort);
    const nlohmann::json inhalt = nlohmann::json::parse(antwort.body, nullptr, false);
    if (inhalt.is_discarded())
        fund("keine JSON-Antwort", abfrage, antwort);
    if (antwort.status == 200)
        return 0;
    if (antwort.status < 400 || antwort.status > 499)
        fund("Status ausserhalb von 4xx", abfrage, antwort);
    const std::string fehler = inhalt.value("fehler", "");
    static const std::regex englisch("error|exception|what\\(\\)|std::|invalid|failed", std::regex::icase);
    const bool pfad = fehler.find(tmp()) != std::string::npos && abfrage.find(tmp()) == std::string::npos;
    if (fehler.empty() || std::regex_search(ohne_zitate(fehler), englisch) || pfad)
        fund("keine deutsche Meldung", abfrage, antwort);
    if (antwort.status == 400 && inhalt.value("feld", "").empty() && weg != "gibt-es-nicht")
        fund("400 ohne Feld", abfrage, antwort);
    return 0;
}
