// Preloaded into a program (LD_PRELOAD), this stands in for the system's pthread_create and
// refuses every thread, as a system out of threads or memory for their stacks would.
#include <cerrno>
#include <pthread.h>

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)
{
    return EAGAIN;
}
