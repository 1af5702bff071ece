// Signals, GMP's allocation functions and how freed memory goes back to the system. Children
// started later get the default signal actions back from their starter
// (posix_spawnattr_setsigdefault), not from here.
#include "laufzeit.h"

#include <gmp.h>
#include <malloc.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void* zuteilen(std::size_t groesse)
{
    void* speicher = std::malloc(groesse);
    if (speicher == nullptr)
        throw std::bad_alloc();
    return speicher;
}

void* umzuteilen(void* alt, std::size_t, std::size_t neu)
{
    void* speicher = std::realloc(alt, neu);
    if (speicher == nullptr)
        throw std::bad_alloc();
    return speicher;
}

void freigeben(void* speicher, std::size_t)
{
    std::free(speicher);
}

} // namespace

void laufzeit_einrichten()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    mp_set_memory_functions(zuteilen, umzuteilen, freigeben);
    // A fixed trim threshold: each worker thread's arena gives its free top back to the system
    // as it frees, where the threshold that adapts to large blocks would let it keep up to 64 MB.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}
