// Replaces a file as a whole: the new content goes into a temporary file of a unique name beside
// the target, is flushed to disk and then renamed over the target, so that a reader sees either
// the old file or the complete new one, and parallel writers into one folder never meet.
#pragma once

#include <functional>
#include <ostream>
#include <string>

// What the name of the temporary file adds to the target's name: a dot and six characters that
// mkstemp makes unique.
inline constexpr const char* zwischendatei_muster = ".XXXXXX";

// Why datei_ersetzen gave up. When it does, the temporary file is already removed and the
// target is as it was before the call.
struct ersetzungsfehler {
    enum stufe_t {
        keiner,    // no failure
        schreiben, // creating, writing, flushing or closing the temporary file failed, or the writer said so
        ersetzen,  // the complete temporary file could not be renamed over the target
    };
    stufe_t stufe = keiner;
    // The temporary file's name as the target's folder is given (for instance "kanon.ly.Xa81Qz");
    // the mkstemp pattern ("kanon.ly.XXXXXX") when no temporary file could be created.
    std::string zwischendatei;
    // errno of the failing system call; 0 when the writer returned false or its stream failed
    // without a system call to blame.
    int fehlernummer = 0;

    // Why it failed, in German (fehlergrund).
    std::string grund() const;
};

// A target that is written directly (direkt_schreiben: a device, a FIFO, /dev/stdout) is opened
// and written as it is, never replaced; a folder at `ziel` fails with EISDIR. Anything else:
// writes a new `ziel` through a temporary file `ziel` + "." + six unique characters (mkstemp),
// created in the target's folder, so that no existing file is ever opened or truncated (a file
// of the user's called "kanon.ly.neu", say, is never touched). Steps:
//   1. create the temporary file;
//   2. call `schreiben` with a stream on it; every write is checked;
//   3. give it the target's permission bits when `ziel` names an existing file (through a
//      symbolic link: the file it points to), else 0666 less the process's umask, as an
//      ordinary open would;
//   4. flush the stream, fsync and close the file, each checked;
//   5. rename it over `ziel` (a symbolic link at `ziel` is replaced, not followed), then fsync
//      the folder so that the rename itself is durable (best effort).
// `schreiben` returns false to abandon the file (the target then stays untouched); it must not
// keep the stream. Returns true when `ziel` holds the complete new content; otherwise false
// with `fehler` saying at which stage it failed. Reads the umask by setting and restoring it,
// so it is not for use while other threads create files.
bool datei_ersetzen(const std::string& ziel, const std::function<bool(std::ostream&)>& schreiben,
                    ersetzungsfehler& fehler);
