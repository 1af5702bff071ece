// Tests of the progress line: nothing during the first two seconds or without a terminal, then
// one line rewritten in place and erased at the end.
#include "fortschritt.h"

#include <chrono>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(Fortschritt, ErstNachZweiSekundenUndAmEndeGeloescht)
{
    std::ostringstream terminal;
    {
        fortschritt zeile(&terminal, "Zaehlung", "Noten", 100);
        const auto anfang = std::chrono::steady_clock::now();
        long erledigt = 0;
        while (std::chrono::steady_clock::now() - anfang < std::chrono::milliseconds(1900))
            zeile.melden(++erledigt % 50);
        EXPECT_EQ(terminal.str(), "");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int i = 0; i < 100000; ++i)
            zeile.melden(42);
        const std::string zeile_text = "\r\033[KZaehlung: 42 von 100 Noten";
        ASSERT_GE(terminal.str().size(), zeile_text.size());
        EXPECT_EQ(terminal.str().substr(terminal.str().size() - zeile_text.size()), zeile_text);
    }
    EXPECT_EQ(terminal.str().substr(terminal.str().size() - 4), "\r\033[K");
}

} // namespace
