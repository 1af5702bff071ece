// The files a program is about to write, checked before anything is written, so that a run that
// must fail leaves every file as it was; and the German words for why a write failed.
#pragma once

#include <string>

// The folder that holds `pfad`, as a name that open() accepts: "." for a bare name.
std::string ordner_von(const std::string& pfad);

// Why a system call on a file failed, in German: "Ordner fehlt", "keine Schreibberechtigung",
// "Datentraeger voll", "Dateigroessengrenze erreicht", "ist ein Ordner", "Name zu lang",
// "zu viele symbolische Verweise", "nicht geoeffnet" (a closed standard output), else the system's
// text.
// 0 (a failure without a system call to blame) gives "Schreibfehler".
std::string fehlergrund(int fehlernummer);

// Whether `pfad` can be written as a whole: an existing folder there is an error; a target that
// is written directly (direkt_schreiben) must exist and be writable itself; otherwise
// the folder that holds it must exist, be writable and take the longer name of the temporary
// file beside it, through which the file is replaced. Returns the empty string when it can, else the reason
// (fehlergrund). Changes nothing.
std::string ziel_pruefen(const std::string& pfad);

// True when writing `a` would change what `b` names (or what reading it gives): both name one
// existing file (device and inode, through symbolic links), or neither exists and both lie in one
// folder under one name. Character devices such as /dev/null count as different from everything,
// since writing one never changes another output.
bool dieselbe_datei(const std::string& a, const std::string& b);

// True when `pfad` is written into directly instead of being replaced: it exists (through
// symbolic links) and is a device, a FIFO or a socket, or it lies in /dev or /proc (such as
// /dev/stdout, whatever file it leads to), where no file may be created or renamed.
bool direkt_schreiben(const std::string& pfad);
