// The whole program on scripted answers: complete transcripts and graph files, and the
// dialogue's edge cases (ranges, yes/no repetition, voices, end of input, no numbers).
#include "dialog.h"
#include "umgebung.h"

#include <string>

using namespace kanongraph;

namespace {

// The two escapes are raw bytes outside ASCII, spelled out so that the comparison holds byte for
// byte whatever encoding this source file is saved in.
const std::string zu_gross = "Eingabe zu gro\x81"
                             "\xDF"
                             "\n";

// The prompts up to the question for a third voice when both numbers are accepted at once. Cases
// with a rejected number can't use it, because the message then falls between these lines.
const std::string kopf_zwei_stimmen = "Eingabe 2. Stimme\n"
                                      "Rhythmischer Einsatzabstand\n"
                                      "Intervallischer Einsatzabstand\n"
                                      "Eingabe 3. Stimme? (j/n)\n";

// Everything from a complete run's listing up to the save question.
std::string liste_aus(const std::string& transcript)
{
    // Stage line directly before the listing. The search takes its first occurrence, so a
    // transcript of several canons yields the listing of the first one that was numbered.
    const std::string vor = "Umnummerieren\n";
    const std::size_t anfang = transcript.find(vor);
    // Searching from `anfang` keeps the end marker behind the start marker. Both must occur in the
    // transcript, as the positions are used as they come.
    const std::size_t ende = transcript.find("Graph abspeichern? (j/n)\n", anfang);
    // With the 14-character marker at 100 and the question at 500, this takes 386 characters from
    // 114 on.
    return transcript.substr(anfang + vor.size(), ende - anfang - vor.size());
}

TEST(Programm, KleinerKanonZweimalMitBereichsfehlern)
{
    const lauf l = programm_laufen(datei_lesen(KANONGRAPH_DATEN "/kleiner_kanon.ein"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, datei_lesen(KANONGRAPH_DATEN "/kleiner_kanon.aus"));
    EXPECT_EQ(l.meldungen, "Eingabe ist keine Zahl\n");
    EXPECT_EQ(l.graphendatei, datei_lesen(KANONGRAPH_DATEN "/kleiner_kanon.graph"))
        << "the second save replaces the first";
    EXPECT_FALSE(l.reste_da);
}

// Road of one canon, saved; then a canon without windows, not saved; then an exhausted pool.
TEST(Programm, StrasseEinesKanonsMitZweitemUndDrittemKanon)
{
    const lauf l = programm_laufen(datei_lesen(KANONGRAPH_DATEN "/strasse.ein"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, datei_lesen(KANONGRAPH_DATEN "/strasse.aus"));
    // The exhausted pool of the third canon tells on standard error how to give it room.
    EXPECT_EQ(l.meldungen, "Hinweis: mit \"kanongraph --knoten 100000\" steht mehr Speicher zur Verfuegung.\n");
    // Only the first canon is saved, so the file must still hold its graph after the two later
    // ones.
    EXPECT_EQ(l.graphendatei, datei_lesen(KANONGRAPH_DATEN "/strasse.graph"));
    EXPECT_EQ(liste_aus(l.ausgabe), l.graphendatei);
}

// Compares two runs with each other, not with a stored text: state left over from the first would
// show as a difference.
TEST(Programm, WiederholterAufrufBeginntVonVorn)
{
    const std::string eingabe = datei_lesen(KANONGRAPH_DATEN "/kleiner_kanon.ein");
    const lauf erster = programm_laufen(eingabe);
    const lauf zweiter = programm_laufen(eingabe);
    EXPECT_EQ(erster.ausgabe, zweiter.ausgabe);
    EXPECT_EQ(erster.graphendatei, zweiter.graphendatei);
}

TEST(Programm, MisslungenesSpeichernWirdGemeldetUndDerLaufGehtWeiter)
{
    // The answers are distance 1, interval 2, no third voice, fourths dissonant, largest leap 2,
    // dead ends kept, save, no further canon. The failed save shows in the exit status although
    // the dialogue runs to its regular end.
    const lauf l = programm_laufen("1 2 n j 2 n j n", true);
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.meldungen,
              "Fehler: Graphendatei \"graphendatei.txt\" konnte nicht geschrieben werden (ist ein Ordner)\n");
    const std::string schluss = "Graph abspeichern? (j/n)\nNeuer Kanon? (j/n)\n";
    // Only the end is compared, since the listing stands before it. On a transcript shorter than
    // `schluss` the unsigned position wraps and substr throws, which fails the test too.
    EXPECT_EQ(l.ausgabe.substr(l.ausgabe.size() - schluss.size()), schluss);
    EXPECT_FALSE(l.reste_da);
}

// Each case ends the input right after the answers given; `ausgabe` is the whole transcript
// unless it is marked as a beginning.
struct dialogfall {
    const char* name;
    std::string eingabe;
    std::string ausgabe;
    // True where a listing would follow: the transcript is then compared only over the length of
    // `ausgabe`.
    bool nur_anfang;
    std::string meldungen;
    // 2 when the input ends before a needed answer, 0 when the dialogue reaches its end, even
    // after an exhausted pool.
    int status;
};

// Must stay below `kopf_zwei_stimmen`: both are built at run time in the order of definition, and
// this one reads the other.
const std::string zwei_stimmen_bis_sprung =
    kopf_zwei_stimmen + "Sollen Quarten zum Bass dissonant sein? (j/n)\nGroesster Sprung?\n";

TEST(Dialog, Randfaelle)
{
    // In the range case 10 is rejected and 9 taken as distance, -36 and 36 are rejected and -35
    // taken as interval, 0 and 8 are rejected and 7 taken as leap; no number prompt is repeated.
    // Words count whole: "12abc" does not yield 12, nor "nj" a no. With five voices the last "n"
    // already answers the question about fourths.
    const dialogfall faelle[] = {
        {"leere Eingabe", "", "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\n", false, "Eingabe vorzeitig beendet\n",
         2},
        {"Ende mitten im Schema", "2\n",
         "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\n", false,
         "Eingabe vorzeitig beendet\n", 2},
        {"Ende bei Ja/Nein", "2 4", kopf_zwei_stimmen, false, "Eingabe vorzeitig beendet\n", 2},
        {"Bereichsgrenzen ohne neue Aufforderung", "10 9 -36 36 -35 n n 0 8 7",
         "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\n" + zu_gross +
             "Intervallischer Einsatzabstand\nEingabe zu klein\n" + zu_gross +
             "Eingabe 3. Stimme? (j/n)\nSollen Quarten zum Bass dissonant sein? (j/n)\nGroesster Sprung?\nEingabe zu "
             "klein\n" +
             zu_gross + "Sollen Sackgassen entfernt werden? (j/n)\n",
         false, "Eingabe vorzeitig beendet\n", 2},
        {"keine Zahl wird verworfen", "12abc 3 - + x7 -2",
         "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\nEingabe 3. Stimme? (j/n)\n",
         false,
         "Eingabe ist keine Zahl\nEingabe ist keine Zahl\nEingabe ist keine Zahl\nEingabe ist keine Zahl\nEingabe "
         "vorzeitig beendet\n",
         2},
        {"zu lange Zahlen", "99999999999999999999 -99999999999 +3 -4",
         "Eingabe 2. Stimme\nRhythmischer Einsatzabstand\n" + zu_gross +
             "Eingabe zu klein\nIntervallischer Einsatzabstand\nEingabe 3. Stimme? (j/n)\n",
         false, "Eingabe vorzeitig beendet\n", 2},
        {"Ja/Nein wiederholt die ganze Zeile", "1 2 x ? n N",
         kopf_zwei_stimmen + "Eingabe 3. Stimme? (j/n)\nEingabe 3. Stimme? (j/n)\nSollen Quarten zum Bass dissonant "
                             "sein? (j/n)\nGroesster Sprung?\n",
         false, "Eingabe vorzeitig beendet\n", 2},
        {"Antwort und Rest im selben Wort ist keine Antwort", "1 2 nj n",
         kopf_zwei_stimmen + "Eingabe 3. Stimme? (j/n)\nSollen Quarten zum Bass dissonant sein? (j/n)\n", false,
         "Eingabe vorzeitig beendet\n", 2},
        {"fuenf Stimmen ohne sechste Frage", "1 2 J 3 4 j 2 0 j 0 -35 n",
         kopf_zwei_stimmen + "Rhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\nEingabe 4. Stimme? (j/n)\n"
                             "Rhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\nEingabe 5. Stimme? (j/n)\n"
                             "Rhythmischer Einsatzabstand\nIntervallischer Einsatzabstand\n"
                             "Sollen Quarten zum Bass dissonant sein? (j/n)\nGroesster Sprung?\n",
         false, "Eingabe vorzeitig beendet\n", 2},
        {"Ende bei der Speicherfrage", "1 2 n j 2 n", zwei_stimmen_bis_sprung, true, "Eingabe vorzeitig beendet\n", 2},
        {"Ende beim neuen Kanon gilt als nein", "1 2 n j 2 n n", zwei_stimmen_bis_sprung, true, "", 0},
        {"nein beim neuen Kanon", "1 2 n j 2 n n n x", zwei_stimmen_bis_sprung, true, "", 0},
        {"erschoepfter Knotenpool", "3 7 n n 7 n n",
         zwei_stimmen_bis_sprung + "Sollen Sackgassen entfernt werden? (j/n)\nUntersuchung der Moeglichkeiten\n"
                                   "Arbeitsspeicher reicht nicht!\nNeuer Kanon? (j/n)\n",
         false, "Hinweis: mit \"kanongraph --knoten 100000\" steht mehr Speicher zur Verfuegung.\n", 0},
    };
    for (const auto& f : faelle) {
        const lauf l = programm_laufen(f.eingabe);
        // These checks don't stop the loop, so the name tells which case failed.
        EXPECT_EQ(l.status, f.status) << f.name;
        if (f.nur_anfang) {
            EXPECT_EQ(l.ausgabe.substr(0, f.ausgabe.size()), f.ausgabe) << f.name;
        } else {
            EXPECT_EQ(l.ausgabe, f.ausgabe) << f.name;
        }
        EXPECT_EQ(l.meldungen, f.meldungen) << f.name;
        // No case answers yes to the save question, so no graph file may appear.
        EXPECT_FALSE(l.datei_da) << f.name;
    }
}

TEST(Dialog, EndeBeimNeuenKanonNachDemSpeichernBehaeltDieDatei)
{
    const lauf l = programm_laufen("1 2 n j 2 n j");
    EXPECT_EQ(l.status, 0);
    // 19 is the length of the last prompt with its line break.
    EXPECT_EQ(l.ausgabe.substr(l.ausgabe.size() - 19), "Neuer Kanon? (j/n)\n");
    EXPECT_EQ(liste_aus(l.ausgabe), l.graphendatei);
}

} // namespace
