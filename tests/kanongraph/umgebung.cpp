// Test surroundings for the builder.
#include "umgebung.h"

#include "dialog.h"
#include "einstellungen.h"
#include "konsole.h"
#include "regeln.h"
#include "speicher.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

void Baukasten::SetUp()
{
    ASSERT_TRUE(pools_anlegen());
    pools_zuruecksetzen();
    satz_leeren();
    konsole_aus = &transcript;
    konsole_fehler = &meldungen;
}

void Baukasten::TearDown()
{
    pools_freigeben();
    konsole_aus = &std::cout;
    konsole_fehler = &std::cerr;
}

void Baukasten::schema(std::initializer_list<std::pair<int, int>> stimmen, int sprung, int quart)
{
    es = einstellungen{};
    es.anz_stim = 1;
    for (const auto& stimme : stimmen) {
        es.r_abs[es.anz_stim] = stimme.first;
        es.i_abs[es.anz_stim] = stimme.second;
        ++es.anz_stim;
    }
    es.maxsprung = sprung;
    es.quart_flag = quart;
    es.tiefen_ableiten();
}

knoten* Baukasten::neuer_knoten(int intervall)
{
    knoten* k = g_knt();
    k->intervall = intervall;
    return k;
}

void Baukasten::anhaengen(knoten* k, knoten* ziel)
{
    listenelement* neu = g_lst();
    neu->kn = ziel;
    listenelement** ende = &k->wohin;
    while (*ende != nullptr) {
        ende = &(*ende)->naechstes;
    }
    *ende = neu;
}

std::string datei_lesen(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
}

lauf programm_laufen(const std::string& eingabe, bool graphendatei_als_ordner)
{
    char muster[] = "/tmp/kanongraph_test_XXXXXX";
    const char* ordner = mkdtemp(muster);
    EXPECT_NE(ordner, nullptr);
    char vorher[4096];
    EXPECT_NE(getcwd(vorher, sizeof vorher), nullptr);
    EXPECT_EQ(chdir(ordner), 0);
    if (graphendatei_als_ordner) {
        EXPECT_EQ(mkdir("graphendatei.txt", 0700), 0);
    }
    std::istringstream ein(eingabe);
    std::ostringstream aus;
    std::ostringstream fehler;
    lauf ergebnis;
    ergebnis.status = kanongraph_ausfuehren(ein, aus, fehler);
    ergebnis.ausgabe = aus.str();
    ergebnis.meldungen = fehler.str();
    struct stat info;
    ergebnis.datei_da = stat("graphendatei.txt", &info) == 0 && S_ISREG(info.st_mode);
    ergebnis.graphendatei = ergebnis.datei_da ? datei_lesen("graphendatei.txt") : std::string();
    ergebnis.reste_da = stat("graphendatei.txt.neu", &info) == 0;
    const std::string aufraeumen = std::string("rm -rf '") + ordner + "'";
    EXPECT_EQ(chdir(vorher), 0);
    EXPECT_EQ(std::system(aufraeumen.c_str()), 0);
    return ergebnis;
}
