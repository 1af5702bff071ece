// The server's own command line: the address of the page it names for a browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "weboptionen.h"

namespace {

// An IPv6 address stands in brackets, else the port would read as part of it.
TEST(Weboptionen, SeitenadresseFuerDenBrowser)
{
    struct fall {
        std::string adresse;
        int port;
        std::string erwartet;
    };
    const std::vector<fall> faelle = {
        {"127.0.0.1", 8080, "http://127.0.0.1:8080/"},
        {"localhost", 9000, "http://localhost:9000/"},
        {"::1", 34087, "http://[::1]:34087/"},
    };
    for (const fall& f : faelle)
        EXPECT_EQ(kanonweb::seitenadresse(f.adresse, f.port), f.erwartet);
}

} // namespace
