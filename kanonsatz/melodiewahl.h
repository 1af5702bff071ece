// Drawing the leader's melody for a run: the walk its options ask for, over the canon graph.
#pragma once

#include <gmpxx.h>

#include <ostream>

#include "folge.h"
#include "kanondaten.h"
#include "optionen.h"
#include "zufall.h"

namespace kanonsatz {

// Draws the melody. On a graph with node details the walk begins and ends only where they
// allow (randknoten_von), with or without options, as the walk with options. Without options
// on any other graph the walk of old, which may end early in a dead end, and
// then says so. With options the walk takes only successors from which a melody of the asked
// length within the limits can still be finished, so it gives exactly that many notes, or a
// message when there is no such melody; --gleichverteilt draws every melody equally likely and
// names how many there are. Messages go to meldungen, a progress line to the terminal. False
// after a message when there is no melody or the tables do not fit.
// --rund, --kadenz and the ending on marked nodes are followed alike (--schluss-gemeinsam lifts
// the end marks, since no closing bars follow).
bool melodie_ziehen(const satz_einstellungen& einstellungen, const kanondaten& daten, zufall& quelle, folge& melodie,
                    std::ostream& meldungen);

// --nur-zaehlen: the number of distinct melodies the run's options allow, in the count line of
// --gleichverteilt on `ausgabe`. False after a message on meldungen when there is none or the
// counts do not fit.
bool melodien_zaehlen(const satz_einstellungen& einstellungen, const kanondaten& daten, std::ostream& ausgabe,
                      std::ostream& meldungen);

// The same number as a value, 0 when no melody qualifies, for callers that show it themselves.
// False after a message on meldungen when the options ask too short a melody or the counts do
// not fit.
bool melodienanzahl(const satz_einstellungen& einstellungen, const kanondaten& daten, mpz_class& anzahl,
                    std::ostream& meldungen);

} // namespace kanonsatz
