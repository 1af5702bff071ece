// Settings dialogue of the builder: the questions of one canon and the loop of canon after
// canon, asked on the console it is handed; the stages of each canon are the pipeline's.
#pragma once

#include "ablauf.h"

#include <string>

namespace kanongraph {

struct einstellungen;
struct optionen;
struct konsole;
class bauplatz;

// Canon after canon in platz until the user declines another one at "Neuer Kanon? (j/n)"
// (the end of input there counts as no). Returns the exit status: 0, or 1 when a file of some
// canon could not be written or the list pool ran out; 2 after "Eingabe vorzeitig beendet"
// when the input ended anywhere else.
int kanon_folge(const konsole& k, const optionen& opt, bauplatz& platz);

// One canon: its dialogue, then the pipeline in platz.
laufende kanon(const konsole& k, const optionen& opt, bauplatz& platz);

// The dialogue functions return false when the input ended before they got their answers.
// kanon_schema sets r_abs, i_abs, anz_stim, maxabst and quarte of e.
bool kanon_schema(const konsole& k, einstellungen& e);
// Sets e.maxsprung.
bool weite(const konsole& k, einstellungen& e);
// Sets e.sackgassen_entfernen.
bool sollen_sackgassen_entfernt_werden(const konsole& k, einstellungen& e);

// Reads one number into *ziel, within unten and oben (both inclusive), answering each number
// outside them with a range message and each token that is no number with a message, without
// writing the prompt again. Returns 1 with *ziel set, or 0 when the input ended first.
int zahlein(const konsole& k, int* ziel, int unten, int oben);

// Asks the yes/no question `frage` until a whole token answers it: j, J, ja, Ja or JA for yes,
// n, N, nein, Nein or NEIN for no; any other token is consumed and the question asked again.
// Sets *ja; returns false when the input ended first.
bool ja_nein(const konsole& k, const std::string& frage, bool* ja);

} // namespace kanongraph
