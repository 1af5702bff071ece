// Work spread over threads: a number of jobs that threads take up one after the other until none
// is left, and a range of records cut into one piece per job. Only the jobs' own results are
// shared; an exception in a job (std::bad_alloc) comes back to the caller once every thread ended.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kanongraph {

// The number of threads to run by default: the machine's cores, at least 1.
inline int standard_faeden()
{
    const unsigned kerne = std::thread::hardware_concurrency();
    return kerne == 0 ? 1 : static_cast<int>(std::min(kerne, 256u));
}

// The threads worth starting for a stage over `einheiten` records: one for every 4,096 of them,
// at most `faeden`, so that a small graph is not slowed by starting threads.
inline int faeden_fuer(int faeden, long long einheiten)
{
    return static_cast<int>(std::max(1LL, std::min<long long>(faeden, einheiten / 4096 + 1)));
}

// Calls arbeit(job, faden) for every job 0 to jobs-1 on up to `faeden` threads, the calling
// thread being faden 0; the jobs are taken in ascending order. Threads the system refuses (for
// want of memory for their stacks or records) are done without: the others take their jobs. Rethrows the
// first exception of a job after all threads ended.
template <typename F>
void parallel_abarbeiten(int faeden, int jobs, F arbeit)
{
    std::atomic<int> naechster{0};
    std::exception_ptr fehler;
    std::mutex fehler_schutz;
    auto faden = [&](int nummer) {
        try {
            for (int job = naechster++; job < jobs; job = naechster++) {
                arbeit(job, nummer);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> sperre(fehler_schutz);
            fehler = fehler ? fehler : std::current_exception();
            naechster = jobs;
        }
    };
    const int anzahl = std::max(1, std::min(faeden, jobs));
    std::vector<std::thread> weitere;
    weitere.reserve(static_cast<std::size_t>(anzahl));
    try {
        for (int nummer = 1; nummer < anzahl; ++nummer) {
            weitere.emplace_back(faden, nummer);
        }
    } catch (const std::exception&) {
        // std::system_error for the stack, std::bad_alloc for the thread's own record
    }
    faden(0);
    for (std::thread& t : weitere) {
        t.join();
    }
    if (fehler) {
        std::rethrow_exception(fehler);
    }
}

// A range of records 0 to anzahl-1 cut into pieces for threads, a few per thread so that uneven
// pieces even out (one on one thread): piece k covers grenze(k) to grenze(k+1)-1.
struct stuecke {
    int anzahl; // records
    int teile;  // pieces, at least 1
    int grenze(int k) const { return static_cast<int>(static_cast<long long>(anzahl) * k / teile); }
};

inline stuecke aufteilen(int anzahl, int faeden)
{
    return {anzahl, faeden <= 1 ? 1 : std::min(anzahl / 4096 + 1, 8 * faeden)};
}

// Calls stueck(von, bis) on up to `faeden` threads for the pieces of aufteilen, which together
// cover 0 to anzahl-1 in order.
template <typename F>
void bereich_aufteilen(int faeden, int anzahl, F stueck)
{
    const stuecke teile = aufteilen(anzahl, faeden);
    parallel_abarbeiten(faeden, teile.teile, [&](int job, int) { stueck(teile.grenze(job), teile.grenze(job + 1)); });
}

} // namespace kanongraph
