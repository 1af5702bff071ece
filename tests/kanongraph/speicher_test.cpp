// What memory a stage may take: the texts of /proc read as the kernel writes them, and the
// check against this machine's own.
#include "speicher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using kanongraph::gehalten_laut;
using kanongraph::speicher_pruefen;
using kanongraph::verfuegbar_laut;
using kanongraph::zuwachs_pruefen;

TEST(Speicher, LiestMeminfoUndStatm)
{
    const std::string meminfo = "MemTotal:       24680916 kB\n"
                                "MemFree:        17712340 kB\n"
                                "MemAvailable:   22641052 kB\n"
                                "Buffers:          263392 kB\n"
                                "HugePages_Total:       0\n";
    EXPECT_EQ(verfuegbar_laut(meminfo), 22641052LL * 1024);
    EXPECT_EQ(verfuegbar_laut("MemTotal:       24680916 kB\nMemFree:        17712340 kB\n"), -1);
    EXPECT_EQ(verfuegbar_laut(""), -1);
    EXPECT_EQ(gehalten_laut("1200543 81930 2270 217 0 90012 0\n", 4096), 81930LL * 4096);
    EXPECT_EQ(gehalten_laut("1200543\n", 4096), -1);
    EXPECT_EQ(gehalten_laut("", 4096), -1);
}

// Far more than any machine has is refused, half of what this process may still take is not,
// and a stage of up to 1 GiB passes however much it asks: for a stage's whole and for what it
// adds.
TEST(Speicher, PrueftGegenDasVerfuegbare)
{
    std::ifstream meminfo("/proc/meminfo");
    std::ostringstream text;
    text << meminfo.rdbuf();
    const long long verfuegbar = verfuegbar_laut(text.str());
    ASSERT_GT(verfuegbar, 0) << text.str();
    // What either check leaves a stage at the least.
    const long long frei = verfuegbar - ::sysconf(_SC_PHYS_PAGES) * ::sysconf(_SC_PAGESIZE) / 16;
    for (void (*pruefen)(long long) : {speicher_pruefen, zuwachs_pruefen}) {
        EXPECT_THROW(pruefen(1LL << 60), std::bad_alloc);
        EXPECT_NO_THROW(pruefen(frei / 2));
        EXPECT_NO_THROW(pruefen(1LL << 30));
    }
}

} // namespace
