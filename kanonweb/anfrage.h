// One request's parameters turned into the argument lists of the builder and the composer and
// checked by their own option parsers, so that the ranges and German messages are theirs.
// Parameter names are the options' names without dashes; "stimme" repeats; flags are "name=1".
#pragma once

#include "../kanongraph/optionen.h"
#include "../kanonsatz/optionen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kanonweb {

// One parameter of the query, in its order.
struct parameter {
    std::string name;
    std::string wert;
};
using parameterliste = std::vector<parameter>;

// Why a request cannot be answered: the HTTP status, the parameter at fault (empty when none is)
// and the German message.
struct anfragefehler {
    int status = 400;
    std::string feld;
    std::string fehler;
};

// The builder's part of a request: its argument list (the key of the graph) and its options.
struct graphauftrag {
    std::vector<std::string> argumente; // the builder's options of the request, in their order
    kanongraph::optionen optionen;      // as the builder's parser read them, with its defaults
    std::string schluessel;             // what the graph depends on
};

// The composer's part: its argument list with the seed, and its settings.
struct satzauftrag {
    std::vector<std::string> argumente; // the composer's options of the request, without the seed
    std::uint32_t startwert = 0;
    kanonsatz::satz_einstellungen einstellungen; // as the composer's parser read them
    std::string schluessel_ohne_startwert;       // what the count of melodies depends on
    std::string schluessel;                      // what the canon depends on
};

// The builder's part of `liste`; the composer's parameters are passed over. False with `fehler`
// for an unknown parameter, one the server sets itself, a missing voice or a value the builder
// refuses.
bool graphauftrag_lesen(const parameterliste& liste, graphauftrag& auftrag, anfragefehler& fehler);

// The composer's part of `liste` for the graph of `graph`; without "startwert" the seed is
// `gezogen`. False with `fehler` for a value the composer refuses.
bool satzauftrag_lesen(const parameterliste& liste, const graphauftrag& graph, std::uint32_t gezogen,
                       satzauftrag& auftrag, anfragefehler& fehler);

// The parameter a German message of the programs is about: the first "--name" in it that names
// a parameter of `liste`; else `sonst`.
std::string feld_der_meldung(const std::string& meldung, const parameterliste& liste, const std::string& sonst);

} // namespace kanonweb
