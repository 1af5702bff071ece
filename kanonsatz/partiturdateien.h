// The files of the arranged canon: the LilyPond score and the MusicXML file, each written whole
// through a unique temporary file beside it (datei_ersetzen), so that an existing file stays
// untouched on any failure.
#pragma once

#include <ostream>
#include <string>

#include "anordnung.h"

namespace kanonsatz {

// The score of the arrangement replaces dateiname; a failure is reported in one German line on
// meldungen ("Die Notensatzdatei ..."). Returns whether the score was replaced.
bool schreibe_lilypond_datei(const anordnung& satz, const std::string& dateiname, std::ostream& meldungen);

// The arrangement as MusicXML, replaced and reported like the score ("Die MusicXML-Datei ...").
bool schreibe_musicxml_datei(const anordnung& satz, const std::string& dateiname, std::ostream& meldungen);

} // namespace kanonsatz
