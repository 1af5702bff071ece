// getopt_long keeps its state in process-wide variables: every reading of a program's command
// line in the server holds this one lock.
#pragma once

#include <mutex>

namespace kanonweb {

std::mutex& getopt_sperre();

} // namespace kanonweb
