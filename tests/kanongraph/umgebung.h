// Test surroundings for the builder: a bauplatz whose transcript is captured, and a schema set
// directly, without the dialogue.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bauplatz.h"
#include "einstellungen.h"
#include "ordner.h"

namespace kanongraph {

// The fourth rule of a table of cases: 2 dissonant, 1 consonant.
quartenregel quartenregel_von(int quart);

// Empty when both texts are equal, else both from the line where they part, a few lines long.
std::string erster_unterschied(const std::string& a, const std::string& b);

// A bauplatz of the default size, reset, whose transcript is captured, and a stream that
// captures the messages the stages are handed.
class Baukasten : public ::testing::Test
{
protected:
    void SetUp() override;

    // The bauplatz under test.
    bauplatz& platz() { return *m_platz; }
    // Replaces it by a fresh one with a node pool of `knoten` records.
    void neu_anlegen(int knoten);

    // Sets the voices of `es` as (rhythmic, intervallic) pairs after the leader, the largest
    // leap and the fourth rule (2 dissonant, 1 consonant), and derives the depths.
    static void schema(std::initializer_list<std::pair<int, int>> stimmen, int sprung, int quart);

    // The settings of the canon under test.
    inline static einstellungen es;

    // A fresh pool node with the given step and no lists.
    knoten* neuer_knoten(int intervall);
    // Appends a successor entry for `ziel` at the end of the successor list of `k`.
    void anhaengen(knoten* k, knoten* ziel);

    std::ostringstream transcript;
    std::ostringstream meldungen;

private:
    std::unique_ptr<bauplatz> m_platz;
};

// Outcome of one whole program run.
struct lauf {
    int status;               // exit status
    std::string ausgabe;      // the transcript
    std::string meldungen;    // messages beside the transcript
    std::string graphendatei; // text of "graphendatei.txt" afterwards, empty when there is none
    bool datei_da;            // a regular file "graphendatei.txt" exists afterwards
    bool reste_da;            // the folder holds anything besides the graph file afterwards
};

// Runs the whole program on `eingabe` in a fresh temporary working directory, in which
// "graphendatei.txt" may first be made a directory so that saving must fail.
lauf programm_laufen(const std::string& eingabe, bool graphendatei_als_ordner = false);

// Runs the whole program with the command-line arguments `argumente` (without the program
// name) on `eingabe` in a fresh temporary working directory; `datei` is the graph file looked at.
lauf programm_aufrufen(const std::vector<std::string>& argumente, const std::string& eingabe = "",
                       const std::string& datei = "graphendatei.txt");

} // namespace kanongraph
