// The builder's picture drawn by the real Graphviz: `dot -Tsvg` draws it without a word, and the
// edges read back from the DOT text are exactly those of the graph file.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "graphenweg.h"
#include "werkstatt.h"

namespace {

using kantenmenge = std::multiset<std::pair<int, int>>;

// Edges of the graph file, in the listing's numbers (the file counts from 0).
kantenmenge kanten_der_graphendatei(const std::string& text)
{
    const gespeicherter_graph graph = lies_graphendatei(text);
    // Multisets compare edges with their multiplicity, so an edge drawn twice fails the test when
    // the graph file holds it once.
    kantenmenge kanten;
    for (std::size_t k = 0; k < graph.nachfolger.size(); ++k)
        for (int ziel : graph.nachfolger[k])
            kanten.emplace(static_cast<int>(k) + 1, ziel + 1);
    return kanten;
}

// The labels a node may carry: the unison, and the steps from a second to an octave, each
// downwards and upwards.
const std::set<std::string> schrittnamen = {
    "Prim",       "Sekund abw.", "Sekund aufw.", "Terz abw.",   "Terz aufw.",
    "Quart abw.", "Quart aufw.", "Quint abw.",   "Quint aufw.", "Sext abw.",
    "Sext aufw.", "Septim abw.", "Septim aufw.", "Oktav abw.",  "Oktav aufw.",
};

// The edges ("  1 -> 2;") and the nodes ("  1 [label=\"1\\nTerz abw.\"];") of the picture's lines.
kantenmenge kanten_des_bildes(const std::string& text, std::set<int>& knoten)
{
    kantenmenge kanten;
    std::istringstream zeilen(text);
    std::string zeile;
    // Lines of neither shape, such as the graph's header and its closing brace, are passed over
    // without complaint.
    while (std::getline(zeilen, zeile)) {
        int von = 0, nach = 0, nummer = 0, beschriftet = 0;
        char schluss = 0;
        int gelesen = 0;
        // %n does not count in sscanf's result, so 3 means both numbers and the final character
        // were read. Requiring gelesen to equal the line length rejects a line with anything after
        // the semicolon.
        if (std::sscanf(zeile.c_str(), "  %d -> %d%c%n", &von, &nach, &schluss, &gelesen) == 3 && schluss == ';' &&
            gelesen == static_cast<int>(zeile.size()))
            kanten.emplace(von, nach);
        // gelesen becomes the offset where the step name begins: 15 in the sample node line above,
        // whose 27 unescaped characters leave 9 for "Terz abw." before the closing three. Without
        // the backslash and n, sscanf would still return 2 but leave gelesen at 0, and the name
        // check would fail.
        if (std::sscanf(zeile.c_str(), "  %d [label=\"%d\\n%n", &nummer, &beschriftet, &gelesen) == 2 &&
            zeile.size() > static_cast<std::size_t>(gelesen) + 3 && zeile.compare(zeile.size() - 3, 3, "\"];") == 0) {
            EXPECT_EQ(nummer, beschriftet) << zeile;
            const std::string name =
                zeile.substr(static_cast<std::size_t>(gelesen), zeile.size() - 3 - static_cast<std::size_t>(gelesen));
            EXPECT_EQ(schrittnamen.count(name), 1u) << zeile;
            knoten.insert(nummer);
        }
    }
    return kanten;
}

TEST(Bild, DotZeichnetDenGraphenMitDenKantenDerGraphendatei)
{
    static const char* const schemata[] = {
        "--stimme 1:2 --quarte-dissonant --sprung 2",
        "--stimme 2:4 --stimme 4:-7",
        "--stimme 2:4 --stimme 4:-7 --mit-sackgassen",
        "--stimme 0:4 --stimme 3:-7 --stimme 1:2 --stimme 2:9 --sprung 2",
        "--stimme 0:3 --stimme 1:-7 --quarte-dissonant", // no window: an empty picture
    };
    for (const char* schema : schemata) {
        SCOPED_TRACE(schema);
        werkstatt ort;
        std::vector<std::string> bau{KANONGRAPH};
        std::istringstream woerter(schema);
        for (std::string wort; woerter >> wort;)
            bau.push_back(wort);
        // Appended after the splitting, because this file name holds a blank and would fall into
        // two words.
        bau.insert(bau.end(), {"--ohne-liste", "--bild", "mein bild.dot"});
        const ergebnis gebaut = ort.fuehre_aus(bau);
        ASSERT_EQ(gebaut.status, 0) << gebaut.ausgabe;
        const ergebnis dot = ort.fuehre_aus({"dot", "-Tsvg", "mein bild.dot", "-o", "bild.svg"});
        ASSERT_EQ(dot.status, 0) << dot.ausgabe;
        EXPECT_EQ(dot.ausgabe, "") << "dot says nothing about a good file";
        EXPECT_NE(ort.lies("bild.svg").find("</svg>"), std::string::npos);
        std::set<int> knoten;
        const std::string graphendatei = ort.lies("graphendatei.txt");
        EXPECT_EQ(kanten_des_bildes(ort.lies("mein bild.dot"), knoten), kanten_der_graphendatei(graphendatei));
        // The node count catches a lost node that no edge touches, which the comparison of edges
        // cannot notice.
        EXPECT_EQ(knoten.size(), lies_graphendatei(graphendatei).schritt.size());
    }
}

} // namespace
