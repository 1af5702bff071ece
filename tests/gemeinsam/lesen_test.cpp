// Tests of the number reader: the table of single numbers, and whole files.
#include "lesen.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Pins down what the reader stores and reports after each extraction: value, error and end flags,
// preview character and line. Two tables drive the first two tests with a fresh stream and reader
// per row; the others build short streams for numbers at the end, a failed open, recovery and line
// counting. The reader keeps its state between extractions, so the order of reads matters.
// unberuehrt marks a target that no read has written, so no input here may contain that number.
const int unberuehrt = -99999;

// One operator>>(int&) on eingabe (a blank follows unless the row says otherwise), then a second one.
struct zahlfall {
    const char* eingabe;
    int gespeichert;
    bool fehler;
    char vorschau;
    int zweiter_wert; // unberuehrt when the second read stores nothing
};

// On overflow the digits that still fit are kept: in "2147483648 " the last 8 would turn 214748364
// into one more than int holds, so 214748364 is stored with the error and the 8 stays in the
// preview. Leading zeros do not use up this range. A sign without a digit directly behind it
// stores 0 with the error, while "12a " gives 12 without one and only the second read, meeting the
// a, stores 0.
const zahlfall zahlfaelle[] = {
    {"+5 ", 5, false, ' ', unberuehrt},
    {"-5 ", -5, false, ' ', unberuehrt},
    {"0005 ", 5, false, ' ', unberuehrt},
    {"-0 ", 0, false, ' ', unberuehrt},
    {"- ", 0, true, ' ', unberuehrt},
    {"- 5 ", 0, true, ' ', unberuehrt},
    {"--5 ", 0, true, '-', unberuehrt},
    {"+-5 ", 0, true, '-', unberuehrt},
    {"12a ", 12, false, 'a', 0},
    {"12-3 ", 12, true, '-', unberuehrt},
    {"32767 ", 32767, false, ' ', unberuehrt},
    {"32768 ", 32768, false, ' ', unberuehrt},
    {"-32768 ", -32768, false, ' ', unberuehrt},
    {"-32769 ", -32769, false, ' ', unberuehrt},
    {"40000 ", 40000, false, ' ', unberuehrt},
    {"2147483647 ", 2147483647, false, ' ', unberuehrt},
    {"2147483648 ", 214748364, true, '8', unberuehrt},
    {"+02147483647 ", 2147483647, false, ' ', unberuehrt},
    {"-2147483648 ", -2147483647 - 1, false, ' ', unberuehrt},
    {"-2147483649 ", -214748364, true, '9', unberuehrt},
    {"9999999999 ", 999999999, true, '9', unberuehrt},
    {"12#Kommentar\n7 ", 12, false, '#', 7},
    {"\v5 ", 0, true, '\v', unberuehrt},
    {"\f5 ", 0, true, '\f', unberuehrt},
};

TEST(Leser, TabelleEinzelnerZahlen)
{
    for (const zahlfall& fall : zahlfaelle) {
        // PrintToString escapes control characters, so rows with \v, \f or a line end stay
        // readable in a failure message.
        SCOPED_TRACE(testing::PrintToString(std::string(fall.eingabe)));
        std::istringstream strom(fall.eingabe);
        lesen leser(strom);
        int zahl = unberuehrt;
        leser >> zahl;
        EXPECT_EQ(zahl, fall.gespeichert);
        EXPECT_EQ(leser.fehler(), fall.fehler);
        EXPECT_FALSE(leser.ende());
        EXPECT_EQ(leser.naechstes_zeichen(), fall.vorschau);
        EXPECT_EQ(leser.zahl_gelesen(), !fall.fehler);
        int zweite = unberuehrt;
        // After an error the next read must store nothing: "12-3 " gives 12, then leaves zweite
        // alone instead of delivering -3.
        leser >> zweite;
        EXPECT_EQ(zweite, fall.zweiter_wert);
    }
}

// Reads until the reader delivers nothing more; returns the numbers separated by blanks.
std::string alle_zahlen(lesen& leser)
{
    std::string zahlen;
    for (;;) {
        int zahl = unberuehrt;
        leser >> zahl;
        // Only a read that stores nothing ends the loop; a read that fails but stores 0 would
        // still add that 0 to the text.
        if (zahl == unberuehrt)
            return zahlen;
        // The parentheses are needed because + binds tighter than ?:, and without them the first
        // number would be lost.
        zahlen += (zahlen.empty() ? "" : " ") + std::to_string(zahl);
    }
}

struct dateifall {
    const char* name;
    const char* inhalt;
    const char* zahlen;
};

const dateifall dateifaelle[] = {
    {"Kommentare und CR LF", "#Kopf\r\n3 #Anzahl der Stimmen\r\n\r\n\t-2\t 4 \r\n# Schluss", "3 -2 4"},
    {"ohne letztes Zeilenende", "1 2\n3", "1 2 3"},
    {"leer", "", ""},
    {"nur Kommentare", "# eins\n#zwei\n\n#drei", ""},
    {"Kommentar direkt hinter Zahl", "5#x 6\n-6#\n", "5 -6"},
};

TEST(Leser, GanzeDateienEndenMitBeidenFlags)
{
    for (const dateifall& fall : dateifaelle) {
        SCOPED_TRACE(fall.name);
        std::istringstream strom(fall.inhalt);
        lesen leser(strom);
        EXPECT_EQ(alle_zahlen(leser), fall.zahlen);
        EXPECT_TRUE(leser.ende());
        EXPECT_TRUE(leser.fehler());
        EXPECT_FALSE(leser.existiert());
    }
}

TEST(Leser, ZahlAmLetztenZeichenGiltTrotzGesetzterFlags)
{
    std::istringstream strom("7 -12");
    lesen leser(strom);
    int zahl = 0;
    leser >> zahl;
    leser >> zahl;
    EXPECT_EQ(zahl, -12);
    EXPECT_TRUE(leser.ende());
    EXPECT_TRUE(leser.zahl_gelesen());
}

// A sign at the end of the file is no number, although the flags are those after one.
TEST(Leser, VorzeichenAmDateiendeIstKeineZahl)
{
    std::istringstream strom("7 -");
    lesen leser(strom);
    int zahl = 0;
    leser >> zahl;
    leser >> zahl;
    // The first read has already put 7 into zahl, so this 0 comes from the second read and not
    // from the initial value.
    EXPECT_EQ(zahl, 0);
    EXPECT_TRUE(leser.ende());
    EXPECT_FALSE(leser.zahl_gelesen());
}

TEST(Leser, UngeoeffneterStromSetztNurDenFehler)
{
    std::ifstream strom("/gibt/es/nicht/graphendatei.txt");
    lesen leser(strom);
    int zahl = unberuehrt;
    leser >> zahl;
    EXPECT_EQ(zahl, unberuehrt);
    EXPECT_TRUE(leser.fehler());
    EXPECT_FALSE(leser.ende());
    EXPECT_EQ(leser.naechstes_zeichen(), '\0');
}

TEST(Leser, ZeichenLesenLoeschtEinenReinenZahlfehler)
{
    std::istringstream strom("12-3 ");
    lesen leser(strom);
    int zahl = 0;
    leser >> zahl;
    ASSERT_TRUE(leser.fehler());
    char zeichen = 0;
    leser >> zeichen;
    EXPECT_EQ(zeichen, '-');
    EXPECT_FALSE(leser.fehler());
    // Getting 3 and not -3 shows that the character read consumed the minus and that numbers can
    // be read again afterwards.
    leser >> zahl;
    EXPECT_EQ(zahl, 3);
}

TEST(Leser, ZeileDesVorschauzeichens)
{
    std::istringstream strom("1\r\n\n# c\n  x\n");
    lesen leser(strom);
    int zahl = 0;
    leser >> zahl;
    EXPECT_EQ(leser.zeile(), 1);
    leser >> zahl;
    EXPECT_EQ(leser.naechstes_zeichen(), 'x');
    EXPECT_EQ(leser.zeile(), 4);

    std::istringstream ende("1\n2\n");
    lesen am_ende(ende);
    am_ende >> zahl;
    am_ende >> zahl;
    am_ende >> zahl;
    EXPECT_TRUE(am_ende.ende());
    EXPECT_EQ(am_ende.zeile(), 2);
}

} // namespace
