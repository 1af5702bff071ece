// What memory a stage of the builder may still take: what the process holds and what the system
// has available, as /proc tells them, so that a stage too large for them is refused in words
// before the system ends the run.
#pragma once

#include <string>

namespace kanongraph {

// The bytes of the line "MemAvailable:" in a text of /proc/meminfo, or -1 when it has none.
long long verfuegbar_laut(const std::string& meminfo);

// The bytes resident by a text of /proc/self/statm (its second field, in pages of
// `seitengroesse` bytes), or -1 when the text does not say.
long long gehalten_laut(const std::string& statm, long long seitengroesse);

// Throws std::bad_alloc, as a pool that ran out would end the run, when a stage that holds
// `bytes` in all could not have them: more than the process holds now and the system still has
// available, or more than the machine's memory where /proc does not tell; `bytes` is an estimate
// that counts high. Stages of up to 1 GiB pass unread.
void speicher_pruefen(long long bytes);

// The same for a stage that adds `bytes`, the exact sizes of its arrays, to what the process
// holds: refused when the system has not that much available (or the machine's memory, where
// /proc does not tell) less a sixteenth of the machine's memory.
void zuwachs_pruefen(long long bytes);

} // namespace kanongraph
