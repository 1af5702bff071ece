// The work behind the requests: graphs built by the builder and canons composed by the composer
// in the server's process, each in a temporary folder of its own; lilypond, fluidsynth and dot
// started with argument lists under a time limit; at most so many jobs at once; every result kept
// by its key (schema, options, seed) while the memory for them lasts.
#pragma once

#include "anfrage.h"
#include "auftragsgrenze.h"
#include "ergebnisspeicher.h"
#include "fortschrittszeile.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kanonweb {

// The limits of the work.
struct werkstatt_vorgaben {
    long hoechstens_knoten = 25000000;                     // largest node pool a schema is built with
    int plaetze = 1;                                       // jobs at once
    std::chrono::milliseconds wartezeit{20000};            // how long a job waits for a place
    std::chrono::milliseconds zeitgrenze{60000};           // for each run of lilypond, fluidsynth
    std::chrono::milliseconds bildzeit{20000};             // for dot
    std::size_t speicher = std::size_t(256) * 1024 * 1024; // bytes of results kept
    int bildgrenze = 300;                                  // largest graph whose picture is drawn
    long hoechstens_noten = 2000;                          // notes of all voices in a score that lilypond is given
};

// A built graph, or why it could not be built.
struct graphergebnis {
    bool gelungen = false;
    anfragefehler fehler;     // when not gelungen
    int knoten = 0;           // graph nodes of the listing
    std::string kanons_16;    // V_16 of the counts, decimal
    double wachstumsrate = 0; // the counts' growth rate
    std::string graphendatei; // the graph file as the builder writes it
    std::string bild;         // the builder's picture (DOT) of the graph; empty above the bildgrenze

    std::size_t groesse() const { return graphendatei.size() + bild.size() + 256; }
    bool behalten() const { return gelungen || fehler.status < 500; }
};

// The graph's picture drawn by dot as SVG, or why it is not.
struct bildergebnis {
    bool gelungen = false;
    anfragefehler fehler;
    std::string svg;

    std::size_t groesse() const { return svg.size() + 256; }
    bool behalten() const { return gelungen || fehler.status < 500; }
};

// The number of melodies that qualify, or why it is not known.
struct zahlergebnis {
    bool gelungen = false;
    anfragefehler fehler;
    std::string anzahl; // decimal; empty when the counts outgrow their limits

    std::size_t groesse() const { return anzahl.size() + 256; }
    bool behalten() const { return gelungen || fehler.status < 500; }
};

// A composed canon's files by their kind (svg, pdf, midi, musicxml, ly, audio), or why it failed;
// a refusal of the composer's run has no field, the request names it.
struct kanonergebnis {
    bool gelungen = false;
    anfragefehler fehler;
    std::map<std::string, std::string> dateien;

    std::size_t groesse() const;
    bool behalten() const { return gelungen || fehler.status < 500; }
};

class werkstatt
{
public:
    explicit werkstatt(const werkstatt_vorgaben& vorgaben);

    std::shared_ptr<const graphergebnis> graph(const graphauftrag& auftrag);
    std::shared_ptr<const bildergebnis> graphbild(const graphauftrag& auftrag);
    std::shared_ptr<const zahlergebnis> anzahl(const graphauftrag& graph, const satzauftrag& satz);
    std::shared_ptr<const kanonergebnis> kanon(const graphauftrag& graph, const satzauftrag& satz);

    // The progress line of the graph of `schluessel` while it is built; false when none is.
    bool fortschritt(const std::string& schluessel, std::string& stand) const;

    // Bytes of results kept now.
    std::size_t belegt() const
    {
        return m_graphen.belegt() + m_bilder.belegt() + m_zahlen.belegt() + m_kanons.belegt();
    }

private:
    graphergebnis graph_bauen(const graphauftrag& auftrag, fortschrittszeile& zeile) const;
    kanonergebnis kanon_setzen(const graphergebnis& graph, const satzauftrag& satz) const;

    werkstatt_vorgaben m_vorgaben;
    auftragsgrenze m_grenze;
    ergebnisspeicher<graphergebnis> m_graphen;
    ergebnisspeicher<bildergebnis> m_bilder;
    ergebnisspeicher<zahlergebnis> m_zahlen;
    ergebnisspeicher<kanonergebnis> m_kanons;
    mutable std::mutex m_sperre_fortschritt;
    std::map<std::string, std::shared_ptr<fortschrittszeile>> m_fortschritte; // graphs being built
    // The composer counts and draws in this process, from the process-wide generator of srand/rand
    // and with tables of up to gigabytes: one count or draw at a time.
    mutable auftragsgrenze m_rechnen{1};
};

} // namespace kanonweb
