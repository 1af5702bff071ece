// Test surroundings for the builder.
#include "umgebung.h"

#include "einstellungen.h"
#include "programm.h"

#include <filesystem>
#include <sys/stat.h>

namespace kanongraph {

quartenregel quartenregel_von(int quart)
{
    // Every value other than 2 gives the consonant rule, not just 1.
    return quart == 2 ? quartenregel::dissonant : quartenregel::konsonant;
}

std::string erster_unterschied(const std::string& a, const std::string& b)
{
    if (a == b) {
        return "";
    }
    std::size_t stelle = 0;
    while (stelle < a.size() && stelle < b.size() && a[stelle] == b[stelle]) {
        ++stelle;
    }
    // Backs up from the parting place to the start of its line: "ab\ncd" and "ab\nce" part at 4,
    // the newline before is at 2, so both excerpts start at 3.
    const std::size_t zeile = a.rfind('\n', stelle) == std::string::npos ? 0 : a.rfind('\n', stelle) + 1;
    return "\n" + a.substr(zeile, 300) + "\n---\n" + b.substr(zeile, 300);
}

void Baukasten::SetUp()
{
    neu_anlegen(standard_knoten);
}

void Baukasten::neu_anlegen(int knoten)
{
    // Frees the old pools first, so that two sets are never held at once. The captured transcript
    // is not cleared.
    m_platz.reset();
    m_platz = std::make_unique<bauplatz>(knoten, transcript);
}

void Baukasten::schema(std::initializer_list<std::pair<int, int>> stimmen, int sprung, int quart)
{
    // `es` is static and outlives each test, so it starts from the defaults, or voices of an
    // earlier case would remain.
    es = einstellungen{};
    // Index 0 is the leader and keeps its default distances; the pairs fill the slots from 1, so
    // two pairs give anz_stim 3.
    es.anz_stim = 1;
    for (const auto& stimme : stimmen) {
        es.r_abs[es.anz_stim] = stimme.first;
        es.i_abs[es.anz_stim] = stimme.second;
        ++es.anz_stim;
    }
    es.maxsprung = sprung;
    es.quarte = quartenregel_von(quart);
    es.tiefen_ableiten();
}

knoten* Baukasten::neuer_knoten(int intervall)
{
    knoten* k = platz().neuer_knoten();
    k->intervall = static_cast<std::int8_t>(intervall);
    return k;
}

void Baukasten::anhaengen(knoten* k, knoten* ziel)
{
    listenelement* neu = platz().neues_listenelement();
    neu->kn = ziel;
    // Holding the address of the link, not the entry, lets an empty list and a filled one end in
    // the same assignment.
    listenelement** ende = &k->wohin;
    while (*ende != nullptr) {
        ende = &(*ende)->naechstes;
    }
    *ende = neu;
}

// Runs `ausfuehren` in a fresh temporary working folder and gathers what it left there.
template <typename F>
static lauf im_ordner(const std::string& datei, bool datei_als_ordner, F ausfuehren)
{
    namespace fs = std::filesystem;
    const temp_ordner ordner("kanongraph_test");
    const fs::path vorher = fs::current_path();
    // The working folder belongs to the whole process, so runs must not overlap on several
    // threads.
    fs::current_path(ordner.pfad());
    if (datei_als_ordner) {
        EXPECT_EQ(mkdir(datei.c_str(), 0700), 0);
    }
    std::ostringstream aus;
    std::ostringstream fehler;
    lauf ergebnis;
    ergebnis.status = ausfuehren(aus, fehler);
    ergebnis.ausgabe = aus.str();
    ergebnis.meldungen = fehler.str();
    struct stat info;
    // A directory under the graph file's name does not count, so datei_da stays false and nothing
    // is read.
    ergebnis.datei_da = stat(datei.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    ergebnis.graphendatei = ergebnis.datei_da ? datei_lesen(datei) : std::string();
    ergebnis.reste_da = false;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(".")) {
        // `datei` must be a bare name, since it is compared with the last path component.
        ergebnis.reste_da = ergebnis.reste_da || eintrag.path().filename() != datei;
    }
    fs::current_path(vorher);
    return ergebnis;
}

lauf programm_laufen(const std::string& eingabe, bool graphendatei_als_ordner)
{
    std::istringstream ein(eingabe);
    return im_ordner("graphendatei.txt", graphendatei_als_ordner,
                     [&](std::ostream& aus, std::ostream& fehler) { return kanongraph_ausfuehren(ein, aus, fehler); });
}

lauf programm_aufrufen(const std::vector<std::string>& argumente, const std::string& eingabe, const std::string& datei)
{
    std::vector<std::string> texte{"kanongraph"};
    texte.insert(texte.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (std::string& text : texte) {
        // These pointers reach into the strings of `texte`, which must not change until the call
        // returns.
        argv.push_back(&text[0]);
    }
    // The closing null is not counted: two arguments give argc 3 and four entries.
    argv.push_back(nullptr);
    std::istringstream ein(eingabe);
    return im_ordner(datei, false, [&](std::ostream& aus, std::ostream& fehler) {
        return kanongraph_aufrufen(static_cast<int>(texte.size()), argv.data(), ein, aus, fehler);
    });
}

} // namespace kanongraph
