// Helpers of the composer's tests: fixtures from daten/, schemas and arrangements given as
// distances, and how the program kanonsatz is started as a child process; folders, files and
// the launcher come from ordner.h and prozess.h.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "anordnung.h"
#include "einsatzschema.h"
#include "folge.h"
#include "ordner.h"
#include "partiturvorgaben.h"
#include "prozess.h"

namespace kanonsatz {

// A fixture from tests/kanonsatz/daten.
std::string vorlage(const std::string& name);

// The (rhythmic, intervallic) distances of the voices, in file order.
using paare = std::vector<std::pair<int, int>>;

// The voices of the three-voice example scores beispiel_*: (0, 0), (2, 4), (4, -7).
inline const paare beispielstimmen = {{0, 0}, {2, 4}, {4, -7}};

// The options of the scores beispiel_vorgaben.*: a title of every character that needs quoting,
// tempo 100, one instrument per staff and clefs by notes.
partiturvorgaben beispielvorgaben();

// Whether a melody keeps the limits, written out again: a range of at most umfang steps, no pitch
// more than wiederholungen times in a row (-1: either unlimited), with schluss its last note on
// its first.
bool haelt_vorgaben(const std::vector<int>& melodie, int umfang, int wiederholungen, bool schluss);

// The values of a melody, in order.
std::vector<int> werte(const folge& melodie);

// Puts the voices into `schema` in their order. REQUIRES: the schema holds stimmen.size() voices.
void fuellen(einsatzschema& schema, const paare& stimmen);

// The arrangement of `melodie` over a schema of `stimmen`, with the leader's first note on the
// pitch class `grundton` (-1: centred alone), its passes and ending as `form` asks.
anordnung anordnen(const paare& stimmen, const std::vector<int>& melodie, const partiturvorgaben& vorgaben = {},
                   int grundton = -1, const satzform& form = satzform());

// kanonsatz with `argumente` (without the program's name) in `arbeitsordner`, seeing only
// `suchpfad`, which holds just what the test put there.
aufruf satzaufruf(const std::string& arbeitsordner, const std::vector<std::string>& argumente,
                  const std::string& suchpfad);

} // namespace kanonsatz
