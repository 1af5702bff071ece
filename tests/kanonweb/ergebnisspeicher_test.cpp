// The kept results: made once when many ask at the same time, the least recently used going
// first when the bytes run out, and results of the moment never kept.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ergebnisspeicher.h"

namespace {

struct stueck {
    std::size_t bytes = 0;
    bool dauerhaft = true;
    int nummer = 0;

    std::size_t groesse() const { return bytes; }
    bool behalten() const { return dauerhaft; }
};

TEST(Ergebnisspeicher, GleichzeitigGefragtWirdEinmalGemacht)
{
    kanonweb::ergebnisspeicher<stueck> speicher(1000);
    std::atomic<int> gemacht{0};
    std::vector<std::thread> faeden;
    std::vector<int> nummern(16, -1);
    for (std::size_t i = 0; i < nummern.size(); ++i) {
        faeden.emplace_back([&, i] {
            nummern[i] = speicher
                             .holen("a",
                                    [&] {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                        return std::make_shared<const stueck>(stueck{10, true, ++gemacht});
                                    })
                             ->nummer;
        });
    }
    for (std::thread& faden : faeden)
        faden.join();
    EXPECT_EQ(gemacht, 1);
    EXPECT_EQ(nummern, std::vector<int>(16, 1));
    EXPECT_EQ(speicher.belegt(), 10u);
}

TEST(Ergebnisspeicher, AeltesteGehenZuerstUndAugenblicklichesBleibtNicht)
{
    kanonweb::ergebnisspeicher<stueck> speicher(100);
    int gemacht = 0;
    const auto holen = [&](const std::string& schluessel, bool dauerhaft = true) {
        return speicher
            .holen(schluessel,
                   [&] {
                       return std::make_shared<const stueck>(stueck{40, dauerhaft, ++gemacht});
                   })
            ->nummer;
    };
    EXPECT_EQ(holen("a"), 1);
    EXPECT_EQ(holen("b"), 2);
    EXPECT_EQ(holen("a"), 1); // a is now the most recently used
    EXPECT_EQ(holen("c"), 3); // 120 bytes: b goes
    EXPECT_EQ(speicher.belegt(), 80u);
    EXPECT_EQ(holen("a"), 1);
    EXPECT_EQ(holen("b"), 4);
    EXPECT_EQ(holen("x", false), 5);
    EXPECT_EQ(holen("x", false), 6);
    EXPECT_LE(speicher.belegt(), 100u);
}

} // namespace
