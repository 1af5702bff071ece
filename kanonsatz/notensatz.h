// Engraving the written score with lilypond into PDF and MIDI, the last stage of a run; owns
// nothing but the child process while it runs.
#pragma once

#include <ostream>

#include "optionen.h"

namespace kanonsatz {

// Has lilypond engrave the score einstellungen.ausgabe, unless --ohne-lilypond or the score is
// no regular file (mit_notensatz; then one German line on meldungen). Without options through
// the command interpreter as "lilypond kanon.ly", with options as lilypond started directly
// with an argument list in the score's folder. "Konvertierung durch Lilypond" goes to
// aus first, a note on long engravings above 2000 notes to meldungen. When engraving
// fails, the PDF and MIDI files older than the score (an earlier score's) are removed and the
// failure is named on meldungen; the run goes on either way. True when lilypond engraved the score.
bool notensatz_anfertigen(const satz_einstellungen& einstellungen, std::ostream& aus, std::ostream& meldungen);

} // namespace kanonsatz
