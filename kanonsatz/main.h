// The composer kanonsatz: loads entry schema and canon graph from the graph file, draws the
// melody, writes the score and has LilyPond engrave it. The stages can be called one by one,
// so that tests and fuzzers exercise them without ending the process.
#ifndef KANONSATZ_MAIN_H
#define KANONSATZ_MAIN_H

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "anordnung.h"
#include "einsatzschema.h"
#include "folge.h"
#include "graph.h"
#include "kanondaten.h"
#include "optionen.h"

namespace kanonsatz {

// Arranges the canon into strom: sorts the caller's schema and centres around middle c; the
// score of a run without options.
void partitur_setzen(einsatzschema& schema, const folge& melodie, std::ostream& strom);

// Replaces dateiname by the score through a unique temporary file beside it (datei_ersetzen);
// an existing score stays untouched on any failure. Returns whether the score was replaced.
bool partitur_schreiben(einsatzschema& schema, const folge& melodie, const std::string& dateiname);

// As partitur_schreiben, and reports a failure in one German line on std::cerr.
bool schreibe_lilypond_datei(einsatzschema& schema, const folge& melodie, const std::string& dateiname);

// The score of an arrangement, replaced and reported as above.
bool schreibe_lilypond_datei(const anordnung& satz, const std::string& dateiname);

// The arrangement as MusicXML, replaced through a temporary file like the score; a failure is
// reported in one German line on std::cerr.
bool schreibe_musicxml_datei(const anordnung& satz, const std::string& dateiname);

// One German warning line on meldungen for each staff with a note outside MIDI's 0 to 127,
// naming its voice and the note; with musicxml also for a note below MusicXML's octave 0.
void tonumfang_pruefen(const anordnung& satz, bool musicxml, std::ostream& meldungen);

// Engraves the score einstellungen.ausgabe: without options through the command interpreter as
// "lilypond kanon.ly", with options as lilypond started directly in the score's folder. When
// engraving failed, removes the PDF and MIDI files older than the score (an earlier score's)
// and says so on std::cerr; the run goes on either way.
void notensatz_starten(const satz_einstellungen& einstellungen);

// One whole run. Returns 0 after the run (whatever LilyPond does); 2 for a graph file that
// cannot be read or used, outputs that overlap or cannot be written (ziele_pruefen, once the
// graph is read and before it is walked), a melody beyond two octaves outside MIDI's range, or
// a file that fails to be written. A failed allocation throws std::bad_alloc; main turns it into exit status 1.
int kanonsatz_ausfuehren(const satz_einstellungen& einstellungen);

// The program: options, then the run. Returns the exit status.
int kanonsatz_programm(int argc, char* argv[]);

} // namespace kanonsatz

#endif
