// The one lock around getopt_long's process-wide state.
#include "getopt_sperre.h"

namespace kanonweb {

std::mutex& getopt_sperre()
{
    static std::mutex sperre;
    return sperre;
}

} // namespace kanonweb
