// The two programs count the same melodies: the builder's canon count for n notes (the row n of
// --zaehlen) equals the composer's count of distinct melodies of n notes on the graph file, for
// graphs that keep their dead ends (the builder counts a melody whether or not it goes on).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "werkstatt.h"

namespace {

// The count of row `noten` of the builder's table ("16\t14095").
std::string zeile_der_tabelle(const std::string& ausgabe, int noten)
{
    std::istringstream zeilen(ausgabe);
    std::string zeile;
    const std::string vorn = std::to_string(noten) + "\t";
    while (std::getline(zeilen, zeile))
        if (zeile.compare(0, vorn.size(), vorn) == 0)
            return zeile.substr(vorn.size());
    return "<keine Zeile>";
}

// The number in the composer's line "Der Graph erlaubt N verschiedene Melodien mit L Noten.".
std::string gezaehlte_melodien(const std::string& meldungen)
{
    const std::string vorn = "Der Graph erlaubt ";
    const std::string::size_type anfang = meldungen.find(vorn);
    if (anfang == std::string::npos)
        return "<keine Zahl>";
    const std::string::size_type zahl = anfang + vorn.size();
    return meldungen.substr(zahl, meldungen.find(' ', zahl) - zahl);
}

TEST(Zaehlvergleich, BeideProgrammeNennenDieselbeZahl)
{
    static const std::vector<std::vector<std::string>> schemata = {
        {"--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3"},
        {"--stimme", "1:2", "--sprung", "4", "--quarte-dissonant"},
        {"--stimme", "2:-3", "--stimme", "3:4", "--sprung", "2"},
        {"--stimme", "1:4", "--stimme", "2:-3", "--sprung", "3"},
    };
    for (const auto& schema : schemata) {
        werkstatt ordner;
        std::vector<std::string> bauen = {KANONGRAPH};
        bauen.insert(bauen.end(), schema.begin(), schema.end());
        for (const char* option : {"--mit-sackgassen", "--ohne-liste", "--zaehlen", "16"})
            bauen.push_back(option);
        const ergebnis gebaut = ordner.fuehre_aus(bauen);
        ASSERT_EQ(gebaut.status, 0) << gebaut.ausgabe;
        for (const int noten : {1, 7, 16}) {
            const ergebnis gezogen = ordner.fuehre_aus({KANONSATZ, "--gleichverteilt", "--laenge",
                                                        std::to_string(noten), "--startwert", "1", "--ohne-lilypond"});
            ASSERT_EQ(gezogen.status, 0) << gezogen.ausgabe;
            EXPECT_EQ(gezaehlte_melodien(gezogen.ausgabe), zeile_der_tabelle(gebaut.ausgabe, noten))
                << schema[1] << " " << noten << " Noten";
        }
    }
}

// On a tonal graph both count the melodies that start on the Grundton and may end: the builder's
// row n of --zaehlen with --grundton X, the composer's fair walk with --grundton X.
TEST(Zaehlvergleich, TonalVomGrundton)
{
    static const std::vector<std::vector<std::string>> schemata = {
        {"--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3"},
        {"--stimme", "2:2", "--stimme", "4:-3", "--quarte-dissonant", "--sprung", "2"},
        {"--stimme", "1:2", "--quarte-dissonant", "--sprung", "2"},
    };
    for (const auto& schema : schemata) {
        for (const char* grundton : {"c", "d", "g"}) {
            werkstatt ordner;
            std::vector<std::string> bauen = {KANONGRAPH};
            bauen.insert(bauen.end(), schema.begin(), schema.end());
            for (const char* option :
                 {"--tonal", "--grundton", grundton, "--mit-sackgassen", "--ohne-liste", "--zaehlen", "12"})
                bauen.push_back(option);
            const ergebnis gebaut = ordner.fuehre_aus(bauen);
            ASSERT_EQ(gebaut.status, 0) << gebaut.ausgabe;
            for (const int noten : {1, 8, 12}) {
                const ergebnis gezogen =
                    ordner.fuehre_aus({KANONSATZ, "--gleichverteilt", "--grundton", grundton, "--laenge",
                                       std::to_string(noten), "--startwert", "1", "--ohne-lilypond"});
                ASSERT_EQ(gezogen.status, 0) << gezogen.ausgabe;
                EXPECT_EQ(gezaehlte_melodien(gezogen.ausgabe), zeile_der_tabelle(gebaut.ausgabe, noten))
                    << schema[1] << " " << grundton << " " << noten << " Noten";
            }
        }
    }
}

// The composer's count of n notes: the number of its count line, 0 when it finds no melody.
std::string gezaehlt_oder_keine(const ergebnis& gezogen, int noten)
{
    if (gezogen.status == 0)
        return gezaehlte_melodien(gezogen.ausgabe);
    const std::string keine = "Keine Melodie mit " + std::to_string(noten) + " Noten, die ";
    return gezogen.status == 2 && gezogen.ausgabe.find(keine) != std::string::npos ? "0" : gezogen.ausgabe;
}

// On graphs with end marks, modal and tonal from two Grundtoene, every length from one note on:
// the short ones begin on the graph's top, one note is judged by its own canon. Among the
// schemas one whose two voices enter together at the largest distance.
TEST(Zaehlvergleich, MitSchlussmarkenJedeLaenge)
{
    static const std::vector<std::vector<std::string>> schemata = {
        {"--stimme", "1:4", "--stimme", "3:0", "--quarte-dissonant"},
        {"--stimme", "2:2", "--stimme", "4:-3", "--quarte-dissonant", "--sprung", "2"},
        {"--stimme", "3:4", "--stimme", "3:2", "--quarte-dissonant", "--sprung", "2"},
        {"--stimme", "2:4", "--stimme", "4:-7", "--sprung", "3"},
    };
    static const std::vector<std::vector<std::string>> arten = {
        {"--schluss-pruefen"},
        {"--tonal", "--grundton", "d"},
        {"--tonal", "--grundton", "h"},
    };
    for (const auto& schema : schemata) {
        for (const auto& art : arten) {
            werkstatt ordner;
            std::vector<std::string> bauen = {KANONGRAPH};
            bauen.insert(bauen.end(), schema.begin(), schema.end());
            bauen.insert(bauen.end(), art.begin(), art.end());
            for (const char* option : {"--mit-sackgassen", "--ohne-liste", "--zaehlen", "12"})
                bauen.push_back(option);
            const ergebnis gebaut = ordner.fuehre_aus(bauen);
            ASSERT_EQ(gebaut.status, 0) << gebaut.ausgabe;
            for (int noten = 1; noten <= 12; ++noten) {
                std::vector<std::string> ziehen = {
                    KANONSATZ, "--gleichverteilt", "--laenge", std::to_string(noten), "--startwert",
                    "1",       "--ohne-lilypond"};
                if (art.size() == 3)
                    ziehen.insert(ziehen.end(), {"--grundton", art[2]});
                EXPECT_EQ(gezaehlt_oder_keine(ordner.fuehre_aus(ziehen), noten),
                          zeile_der_tabelle(gebaut.ausgabe, noten))
                    << schema[1] << " " << schema[3] << " " << art.back() << " " << noten << " Noten";
            }
        }
    }
}

} // namespace
