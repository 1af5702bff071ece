// The files a run of the composer writes or has lilypond write: checked together before the
// graph is walked, so that a run that must fail leaves every file as it was.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "optionen.h"

namespace kanonsatz {

// The files lilypond makes of the score `partitur`, as it names them: the score's name up to
// the last dot of its last part (the whole name without one), with ".pdf", ".midi" and ".mid".
std::vector<std::string> notensatzdateien(const std::string& partitur);

// True when lilypond is to engrave the score: asked for, and the score is a file that lilypond
// can read again and write beside, not a device or FIFO (direkt_schreiben).
bool mit_notensatz(const satz_einstellungen& einstellungen);

// Checks every output of the run before anything is written: no output is the graph file, the
// score and the MusicXML file are two files, with engraving none of the PDF and MIDI files is
// the graph file or the MusicXML file, and every output can be written (ziel_pruefen). At the
// first fault one German line on meldungen and false.
bool ziele_pruefen(const satz_einstellungen& einstellungen, std::ostream& meldungen);

} // namespace kanonsatz
