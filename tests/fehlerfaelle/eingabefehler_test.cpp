// Input beyond the usual cases: very long lines, NUL bytes, numbers of hundreds of digits,
// binary junk, long cycles, huge counts, and the end of input at every question.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prozess.h"
#include "startwertzeile.h"

namespace {

namespace fs = std::filesystem;

const std::string zu_gross = "Eingabe zu gro\x81\xDF\n";
const std::string vorzeitig = "Eingabe vorzeitig beendet\n";
const std::string keine_zahl = "Eingabe ist keine Zahl\n";
const std::string kopf = "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\n";
const std::string dritte = "Eingabe 3. Stimme? (j/n)\n";
const std::string quarten = "Sollen Quarten zum Bass dissonant sein? (j/n)\n";

std::string vorlage(const std::string& name)
{
    return datei_lesen(std::string(FEHLERFAELLE_DATEN) + "/" + name);
}

// The composer's score of tonleiter.txt, kept once with the composer's fixtures.
std::string tonleiter_partitur()
{
    return datei_lesen(std::string(KANONSATZ_DATEN) + "/einstimmig_tonleiter.ly");
}

class Eingabe : public testing::Test
{
protected:
    Eingabe() : m_arbeit(m_ordner.datei("arbeit")), m_suchpfad(m_ordner.datei("bin"))
    {
        fs::create_directory(m_arbeit);
        fs::create_directory(m_suchpfad);
        datei_schreiben(m_suchpfad + "/lilypond", "#!/bin/sh\nexit 0\n");
        fs::permissions(m_suchpfad + "/lilypond", fs::perms::owner_all);
    }

    ergebnis baumeister(const std::string& eingabe) const
    {
        aufruf wie;
        wie.programm = KANONGRAPH;
        wie.arbeitsordner = m_arbeit;
        wie.eingabe = eingabe;
        wie.suchpfad = "/usr/bin:/bin";
        return starten(wie);
    }

    ergebnis komponist(const std::string& graphendatei) const
    {
        datei_schreiben(m_arbeit + "/graphendatei.txt", graphendatei);
        aufruf wie;
        wie.programm = KANONSATZ;
        wie.arbeitsordner = m_arbeit;
        wie.suchpfad = m_suchpfad;
        return starten(wie);
    }

    std::string datei(const std::string& name) const { return m_arbeit + "/" + name; }

    temp_ordner m_ordner;
    std::string m_arbeit;
    std::string m_suchpfad;
};

TEST_F(Eingabe, BaumeisterUeberstehtRandeingaben)
{
    const std::string hundert_ziffern(300, '9');
    const struct {
        const char* name;
        std::string eingabe;
        std::string ausgabe;
        std::string meldungen;
    } faelle[] = {
        {"Zahlen mit 300 Ziffern", hundert_ziffern + " 1 -" + hundert_ziffern + " 2",
         "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\n" + zu_gross +
             "Intervallischer Einsatzabstand\nEingabe zu klein\n" + dritte,
         vorzeitig},
        {"Zeile mit einer Million Ziffern", std::string(1 << 20, '7') + "\n1 2",
         "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\n" + zu_gross + "Intervallischer Einsatzabstand\n" + dritte,
         vorzeitig},
        {"Zeile mit einer Million Buchstaben", std::string(1 << 20, 'x') + "\n1 2", kopf + dritte,
         keine_zahl + vorzeitig},
        {"NUL-Bytes", std::string("\0 1 \0\0 2 \0 n", 12), kopf + dritte + dritte + quarten,
         keine_zahl + keine_zahl + vorzeitig},
        {"Binaerschrott", "\x81\xDF\xFF\xFE 1 \x01\x02 2 \xFF\x80 n", kopf + dritte + dritte + quarten,
         keine_zahl + keine_zahl + vorzeitig},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const ergebnis e = baumeister(fall.eingabe);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.ausgabe, fall.ausgabe);
        EXPECT_EQ(e.meldungen, fall.meldungen);
        EXPECT_FALSE(existiert(datei("graphendatei.txt")));
    }
}

// Tokens of 32 MiB without white space, at a number question and at a yes/no question, are read
// without being kept: each is one wrong answer, and under a limit of 48 MiB of address space
// (less than keeping one of them needs) the canon after them is built and saved.
TEST_F(Eingabe, LangeWoerterBrauchenKeinenSpeicher)
{
    const std::string lang(32 << 20, 'j');
    aufruf wie;
    wie.programm = KANONGRAPH;
    wie.arbeitsordner = m_arbeit;
    wie.eingabe = "x" + lang + " 2 4 " + lang + " n n 3 j j n\n";
#if !defined(__SANITIZE_ADDRESS__) // AddressSanitizer reserves more address space than any limit allows
    wie.groesster_speicher = 48L << 20;
#endif
    const ergebnis e = starten(wie);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.meldungen, keine_zahl);
    EXPECT_EQ(e.ausgabe.substr(0, kopf.size() + 2 * dritte.size()), kopf + dritte + dritte);
    EXPECT_TRUE(existiert(datei("graphendatei.txt")));
}

// Two canons, the first one saved. When the input ends before an answer, the program ends with
// status 2, at the question for a new canon with 0; only a finished graph is ever saved.
TEST_F(Eingabe, EndeDerEingabeAnJederFrage)
{
    const std::vector<std::string> antworten = {"1", "2", "n", "j", "2", "n", "j", "j",
                                                "0", "1", "n", "n", "1", "j", "n", "n"};
    const std::size_t speicherantwort = 6;
    std::string ganz;
    for (const std::string& antwort : antworten)
        ganz += antwort + "\n";
    const ergebnis voll = baumeister(ganz);
    ASSERT_EQ(voll.status, 0);
    const std::string graph = datei_lesen(datei("graphendatei.txt"));
    ASSERT_NE(voll.ausgabe.find(graph), std::string::npos);
    for (std::size_t anzahl = 0; anzahl < antworten.size(); ++anzahl) {
        SCOPED_TRACE("nach " + std::to_string(anzahl) + " Antworten");
        fs::remove(datei("graphendatei.txt"));
        std::string eingabe;
        for (std::size_t i = 0; i < anzahl; ++i)
            eingabe += antworten[i] + "\n";
        const ergebnis e = baumeister(eingabe);
        const bool neuer_kanon_gefragt =
            e.ausgabe.size() >= 19 && e.ausgabe.substr(e.ausgabe.size() - 19) == "Neuer Kanon? (j/n)\n";
        EXPECT_EQ(e.status, neuer_kanon_gefragt ? 0 : 2);
        EXPECT_EQ(e.meldungen, neuer_kanon_gefragt ? "" : vorzeitig);
        EXPECT_EQ(voll.ausgabe.compare(0, e.ausgabe.size(), e.ausgabe), 0) << e.ausgabe;
        EXPECT_EQ(datei_lesen(datei("graphendatei.txt")), anzahl > speicherantwort ? graph : "<fehlt>");
    }
}

const std::string fehler_zeile = "Fehler in \"graphendatei.txt\", Zeile ";
const std::string keine_gueltige = ": Keine gueltige ganze Zahl von -2147483648 bis 2147483647; erwartet wurde ";

TEST_F(Eingabe, KomponistUeberstehtRandeingaben)
{
    const std::string tonleiter = vorlage("tonleiter.txt");
    const struct {
        const char* name;
        std::string graphendatei;
        std::string meldungen; // empty: the run succeeds and engraves the scale
    } faelle[] = {
        {"Kommentarzeile von einer Million Zeichen", "#" + std::string(1 << 20, 'k') + "\n" + tonleiter, ""},
        {"NUL-Bytes im Kommentar", std::string("#\0\0\n", 4) + tonleiter, ""},
        {"300 fuehrende Nullen", std::string(300, '0') + tonleiter.substr(tonleiter.find("\n1 ") + 1), ""},
        {"NUL an Stelle einer Zahl", std::string("\0 1\n", 4),
         fehler_zeile + "1" + keine_gueltige + "die Anzahl der Stimmen.\n"},
        {"Zahl mit 300 Ziffern", "1\n0 0\n1" + std::string(300, '1') + "\n",
         fehler_zeile + "3" + keine_gueltige + "die Anzahl der Knoten.\n"},
        {"Zeile mit einer Million Ziffern", "1\n0 0\n1\n0 1 1 1" + std::string(1 << 20, '0') + "\n",
         fehler_zeile + "4" + keine_gueltige + "eine Nachfolgernummer des Knotens 0.\n"},
        {"Binaerschrott", "1\n0 \x81\xFF\n",
         fehler_zeile + "2" + keine_gueltige + "der intervallische Abstand der Stimme 1.\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        fs::remove(datei("kanon.ly"));
        const ergebnis e = komponist(fall.graphendatei);
        EXPECT_EQ(e.status, fall.meldungen.empty() ? 0 : 2);
        EXPECT_EQ(fall.meldungen.empty() ? ohne_startwertzeile(e.meldungen) : e.meldungen, fall.meldungen);
        EXPECT_EQ(datei_lesen(datei("kanon.ly")), fall.meldungen.empty() ? tonleiter_partitur() : "<fehlt>");
    }
}

// The largest counts the reader admits announce 2147483647 nodes, or a node with 2147483647
// successors, some 8 GiB each. Only what the file really holds is stored: the short file is
// rejected with little memory.
TEST_F(Eingabe, RiesigeZaehlerBrauchenKeinenRiesigenSpeicher)
{
    const struct {
        const char* graphendatei;
        const char* meldung;
    } faelle[] = {
        {"1\n0 0\n32767\n0 0 32767 1 2 3\n",
         "4: Die Datei endet vorzeitig; erwartet wurde eine Nachfolgernummer des Knotens 0.\n"},
        {"1\n0 0\n2147483647\n0 0 0\n1 0 0\n", "5: Die Datei endet vorzeitig; erwartet wurde die Knotennummer.\n"},
        {"1\n0 0\n1\n0 0 2147483647 0 0 0\n",
         "4: Die Datei endet vorzeitig; erwartet wurde eine Nachfolgernummer des Knotens 0.\n"},
        {"1\n0 0\n2147483647\n2147483646 0 2147483647 0 2147483646\n",
         "4: Die Datei endet vorzeitig; erwartet wurde eine Nachfolgernummer des Knotens 2147483646.\n"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.graphendatei);
        const ergebnis e = komponist(fall.graphendatei);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.meldungen, fehler_zeile + fall.meldung);
        EXPECT_LT(e.speicher_kib, 256 * 1024);
    }
}

// A cycle through all 32767 nodes with step 0: every walk stays on middle c.
TEST_F(Eingabe, LangerKreis)
{
    std::string graphendatei = "1\n0 0\n32767\n";
    for (int k = 0; k < 32767; ++k)
        graphendatei += std::to_string(k) + " 0 1 " + std::to_string((k + 1) % 32767) + "\n";
    const ergebnis e = komponist(graphendatei);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(ohne_startwertzeile(e.meldungen), "");
    std::string noten;
    for (int i = 0; i < 16; ++i)
        noten += "c'1 ";
    EXPECT_NE(datei_lesen(datei("kanon.ly")).find("\n" + noten + "\\bar \"||\" }\n"), std::string::npos);
}

} // namespace
