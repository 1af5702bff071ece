// Tests of the independent canon checker: the musical definitions, the coverage of the builder's
// windows, canons rendered as MIDI with one planted fault each, and walks of a stored graph.
#include "graphenweg.h"
#include "kanon_pruefer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(Tonsystem, DiatonischeStufenUndTonklassen)
{
    // Both ends of the range cross octaves: 29 is 60 - 36 + 5, so three octaves down plus f gives
    // -21 + 3 = -18, and 89 is 60 + 24 + 5, giving 14 + 3 = 17. The black keys must yield no step
    // at all instead of a neighbouring one.
    static const struct {
        int midi;
        std::optional<int> stufe;
    } faelle[] = {{60, 0},
                  {62, 1},
                  {64, 2},
                  {65, 3},
                  {67, 4},
                  {69, 5},
                  {71, 6},
                  {72, 7},
                  {59, -1},
                  {48, -7},
                  {47, -8},
                  {29, -18},
                  {89, 17},
                  {61, std::nullopt},
                  {66, std::nullopt},
                  {58, std::nullopt},
                  {49, std::nullopt}};
    for (const auto& f : faelle)
        EXPECT_EQ(diatonisch(f.midi), f.stufe) << f.midi;
    // Negative pitches are the delicate ones, because % in C++ keeps the sign of the dividend: -8
    // % 7 is -1, while the pitch class wanted is 6, the h more than an octave below middle c.
    static const int klassen[][2] = {{0, 0}, {7, 0}, {-1, 6}, {-7, 0}, {-8, 6}, {-14, 0}, {10, 3}, {-35, 0}};
    for (const auto& k : klassen)
        EXPECT_EQ(tonklasse(k[0]), k[1]) << k[0];
}

TEST(Regeln, DreiklangQuarteUndParallelen)
{
    // The fourth counts only from the lowest pitch and modulo the octave. {0, 10} has one, as 10
    // mod 7 is 3; {-4, 0, 3} has none, since c and f lie 4 and 7 steps above the bass f, although
    // c to f is a fourth itself. {-7, 4, 0} shows that the pitches need not come sorted.
    static const struct {
        std::vector<int> klang;
        bool dreiklang;
        bool quarte;
    } klaenge[] = {{{0, 2, 4}, true, false},   {{0, 3}, true, true},   {{6, 10}, true, false},
                   {{0, 1}, false, false},     {{0, 6}, false, false}, {{0, 4, 8}, false, false},
                   {{3, 6}, true, true},       {{3, 7}, true, false},  {{-4, 0, 3}, true, false},
                   {{0, 10}, true, true},      {{5}, true, false},     {{-7, 4, 0}, true, false},
                   {{-35, 0, 17}, true, true}, {{-14, -4}, true, true}};
    for (const auto& k : klaenge) {
        EXPECT_EQ(in_einem_dreiklang(k.klang), k.dreiklang) << ::testing::PrintToString(k.klang);
        EXPECT_EQ(quarte_ueber_bass(k.klang), k.quarte) << ::testing::PrintToString(k.klang);
    }
    // Equal interval classes alone do not make a parallel. {0, -4, 1, -10} goes from a fifth to a
    // twelfth and {0, 7, 1, 1} from an octave to a unison, both in contrary motion, and {0, 4, 0,
    // 4} does not move at all. Doubled octaves such as 0 over -14 count like simple ones.
    static const struct {
        int a0, b0, a1, b1;
        bool parallel;
    } bewegungen[] = {{0, -7, 1, -6, true}, {0, 4, 1, 5, true},     {0, -4, 1, -10, false},  {0, 4, 0, 4, false},
                      {0, 0, 2, 2, true},   {6, 10, 5, 9, true},    {0, -14, -3, -17, true}, {0, 2, 1, 3, false},
                      {0, 7, 1, 1, false},  {0, -35, 2, -33, true}, {4, 0, 2, 0, false}};
    for (const auto& b : bewegungen)
        EXPECT_EQ(parallel(b.a0, b.b0, b.a1, b.b1), b.parallel) << b.a0 << " " << b.b0 << " -> " << b.a1 << " " << b.b1;
}

TEST(Regeln, TritonusImKlangUndImSchritt)
{
    // Octaves must not matter: -11 is f (-11 + 14 = 3) and 13 is h (13 - 7 = 6). {6, -1} holds h
    // twice without an f, so it stays legal.
    static const struct {
        std::vector<int> klang;
        bool tritonus;
    } klaenge[] = {{{3, 6}, true},   {{6, 10}, true},    {{-4, -1}, true},   {{-1, 3, 1}, true},
                   {{3, 13}, true},  {{3, 5}, false},    {{6, 8}, false},    {{3}, false},
                   {{6, -1}, false}, {{0, 2, 4}, false}, {{-11, 4, 6}, true}};
    for (const auto& k : klaenge)
        EXPECT_EQ(tritonus_im_klang(k.klang), k.tritonus) << ::testing::PrintToString(k.klang);
    // Direction and size of the leap are irrelevant, only the two pitch classes count: 3 to -1
    // falls from f to the h below, a fifth rather than a fourth, and is still forbidden.
    static const int tritonusschritte[][2] = {{3, 6}, {6, 3}, {3, -1}, {-1, 3}, {-4, -1}, {10, 6}, {-8, -11}};
    for (const auto& t : tritonusschritte)
        EXPECT_TRUE(tritonus_schritt(t[0], t[1])) << t[0] << " -> " << t[1];
    static const int andere[][2] = {{3, 7}, {6, 6}, {2, 6}, {3, 3}, {-1, -1}, {6, 0}, {4, 1}};
    for (const auto& t : andere)
        EXPECT_FALSE(tritonus_schritt(t[0], t[1])) << t[0] << " -> " << t[1];
}

const std::vector<einsatz> strasse = {{0, 0}, {2, 4}, {4, -7}};

// Both ends are included; the result is empty when `letzter` lies below `erster`.
std::vector<int> von_bis(int erster, int letzter)
{
    std::vector<int> werte;
    for (int i = erster; i <= letzter; ++i)
        werte.push_back(i);
    return werte;
}

TEST(Abdeckung, FensterDeckenAlleMehrstimmigenZeitpunkte)
{
    EXPECT_TRUE(ungepruefte_stellen(strasse, 16).empty());
    // The bound 5 is the largest entry distance 4 plus one. It covers every slot from 1 to the
    // leader's last note in slot 15, but neither slot 0 nor the closing slots 16 to 19, where only
    // followers are left.
    EXPECT_EQ(abgedeckte_zeitpunkte(strasse, 16, 5), von_bis(1, 15));
    // The entries are deliberately out of order: the largest distance, 9, belongs to the third
    // voice, so it has to be found by searching and not read from the last one. The bound 10 below
    // is again that distance plus one.
    const std::vector<einsatz> fuenf = {{0, 0}, {3, 4}, {9, -7}, {6, 2}, {1, -3}};
    EXPECT_TRUE(ungepruefte_stellen(fuenf, 16).empty());
    EXPECT_EQ(abgedeckte_zeitpunkte(fuenf, 16, 10), von_bis(1, 15));
}

TEST(Abdeckung, StimmenMitGleichemEinsatzAmRand)
{
    // Voices entering together with the leader share slot 0, which no window examines; the builder
    // judges that opening chord before the search, so nothing is left open there.
    EXPECT_TRUE(ungepruefte_stellen({{0, 0}, {0, 4}, {2, 2}}, 16).empty());
    // Two voices entering last sing the final note alone, one slot behind every window's slot U:
    // their chord recurs one slot earlier, but their move into it is examined nowhere.
    EXPECT_EQ(ungepruefte_stellen({{0, 0}, {2, 0}, {2, 4}}, 16),
              (std::vector<std::string>{"Zeitpunkt 17: Dreiklang", "Zeitpunkt 17: Parallelen der Stimmen 2 und 3"}));
}

// ---- Canons rendered the way lilypond renders them ----

const int teilung = 384;
// Ticks of one whole note, 4 * 384 = 1536, which is also one slot of the canon. The long type
// carries over into the tick products below.
const long takt = 4L * teilung;

// Inverse of `diatonisch` for notes of the scale, so that melodies can be written in steps and
// rendered as MIDI notes.
int midi_ton(int stufe)
{
    static const int halbtoene[7] = {0, 2, 4, 5, 7, 9, 11};
    // Integer division truncates towards zero, so negative steps are rounded down by hand: -1 and
    // -7 give octave -1, -8 gives -2. This keeps the table index within 0..6; step -1 becomes 60 -
    // 12 + 11 = 59.
    const int oktave = stufe >= 0 ? stufe / 7 : -((-stufe + 6) / 7);
    return 60 + 12 * oktave + halbtoene[stufe - 7 * oktave];
}

// Tempo track first, then one track per voice, centred as the score writer centres the canon.
midi_datei gerendert(const std::vector<einsatz>& schema, const std::vector<int>& melodie)
{
    midi_datei datei;
    datei.format = 1;
    datei.teilung = teilung;
    midi_spur kopf;
    // Tempo and metre carry -1 where a program change holds its channel. The cases on faulty
    // playback further down overwrite or clear exactly these entries.
    kopf.tempi.push_back({0, -1, 217391});
    kopf.taktarten.push_back({0, -1, 201});
    kopf.ende = 0;
    datei.spuren.push_back(kopf);
    int hoch = schema[0].intervallisch, tief = hoch, mhoch = melodie[0], mtief = mhoch, groesster = 0;
    for (const einsatz& e : schema) {
        hoch = std::max(hoch, e.intervallisch);
        tief = std::min(tief, e.intervallisch);
        groesster = std::max(groesster, e.rhythmisch);
    }
    for (int m : melodie) {
        mhoch = std::max(mhoch, m);
        mtief = std::min(mtief, m);
    }
    // Each half is truncated separately, and the checker expects the same centring, so the
    // rounding must not be merged into one division. For `terzmelodie` the shift is 2/2 + 2/2 = 2
    // and the leader starts on -2; a melody spanning 0 to -15 contributes -7, not -8.
    const int versatz = (mhoch + mtief) / 2 + (hoch + tief) / 2;
    // Voice v lands in track v + 1 on channel v, because track 0 holds only tempo and metre. The
    // messages count tracks the same way: "Spur 2" is the second voice.
    for (std::size_t v = 0; v < schema.size(); ++v) {
        midi_spur spur;
        const int kanal = static_cast<int>(v);
        spur.instrument = "string ensemble 1";
        spur.programme.push_back({0, kanal, 48});
        for (std::size_t j = 0; j < melodie.size(); ++j) {
            const long beginn = (schema[v].rhythmisch + static_cast<long>(j)) * takt;
            spur.noten.push_back(
                {beginn, beginn + takt, kanal, midi_ton(melodie[j] + schema[v].intervallisch - versatz)});
        }
        // All tracks end together, with the last voice's final note, so the leader's track runs on
        // through its closing rests. With `terzkanon` and nine notes that is (1 + 9) * 1536 =
        // 15360 ticks.
        spur.ende = (groesster + static_cast<long>(melodie.size())) * takt;
        datei.spuren.push_back(spur);
    }
    return datei;
}

// Second voice a third higher one note later: steps of 0 and of a third, never the same third twice.
const std::vector<einsatz> terzkanon = {{0, 0}, {1, 2}};
// In each shared slot the follower sings the leader's previous note plus 2. A step of +2 therefore
// makes a unison, 0 a third and -2 a fifth; two equal thirds in a row would make parallel unisons
// or fifths.
const std::vector<int> terzmelodie = {0, 2, 2, 0, 2, 0, 0, 0, 2};
const kanon_vorgabe terzvorgabe = {terzkanon, true, 2, 9};

TEST(KanonPruefer, RegelgerechterKanonHatKeinenVerstoss)
{
    const pruef_bericht bericht = pruefe_kanon(gerendert(terzkanon, terzmelodie), terzvorgabe);
    EXPECT_TRUE(bericht.verstoesse.empty()) << ::testing::PrintToString(bericht.verstoesse);
    EXPECT_EQ(bericht.melodie, terzmelodie);
    // Nine notes and an entry one slot later leave slots 1 to 8 for both voices; slot 0 has only
    // the leader and slot 9 only the follower.
    EXPECT_EQ(bericht.klangzeitpunkte, 8);
    EXPECT_EQ(bericht.quartzeitpunkte, 8);
}

TEST(KanonPruefer, FindetRegelverstoesseDerMelodie)
{
    // The pitches in the messages are centred. In the third melody slot 7 has the leader on -1 and
    // the follower on 0 + 2; less the shift of 1 that is -2 and 1, a fourth within a triad. Hence
    // the same melody passes once fourths are consonant.
    static const struct {
        std::vector<int> melodie;
        bool quarten_dissonant;
        const char* verstoss; // nullptr: the canon obeys every rule
    } faelle[] = {
        {{0, 2, 4, 4, 2, 2, 0, 0, 0}, true, "Zeitpunkt 2: Parallelen zwischen Stimme 1 und 2"},
        {{0, -2, -4, -4, -2, -2, 0, 0, 0}, true, "Zeitpunkt 2: Parallelen zwischen Stimme 1 und 2"},
        {{0, 2, 2, 0, 2, 0, 0, -1, -1}, true, "Zeitpunkt 7: Quarte ueber dem Bass in -2 1"},
        {{0, 2, 2, 0, 2, 0, 0, -1, -1}, false, nullptr},
        {{0, 2, 2, 0, 1, 1, 1, 1, 1}, true, "Zeitpunkt 4: Klang -1 0 in keinem Dreiklang"},
    };
    for (const auto& f : faelle) {
        const kanon_vorgabe vorgabe = {terzkanon, f.quarten_dissonant, 2, 9};
        const pruef_bericht bericht = pruefe_kanon(gerendert(terzkanon, f.melodie), vorgabe);
        if (f.verstoss == nullptr) {
            EXPECT_TRUE(bericht.verstoesse.empty()) << ::testing::PrintToString(bericht.verstoesse);
        } else {
            // Must abort the test, not merely record a failure, because `front()` on an empty
            // vector is undefined.
            ASSERT_FALSE(bericht.verstoesse.empty()) << f.verstoss;
            // rfind with position 0 can match only at the start, so this is a prefix test. Only
            // the first violation is compared, which makes the order of the checker's reports part
            // of what is tested.
            EXPECT_EQ(bericht.verstoesse.front().rfind(f.verstoss, 0), 0u)
                << f.verstoss << " / " << ::testing::PrintToString(bericht.verstoesse);
        }
    }
}

// The tonal rules and the closing bars: each canon obeys every modal rule the builder's windows
// examine and breaks one rule that only the tonal or the closing check sees.
TEST(KanonPruefer, FindetTonaleUndSchlussverstoesse)
{
    const std::vector<einsatz> terzen = {{0, 0}, {1, 2}, {2, 4}};
    const std::vector<einsatz> terz_und_quarte = {{0, 0}, {1, 2}, {2, -3}};
    // The settings are filled by position: after the length come `tonal`, `schluss_pruefen` and
    // `grundton`, and whatever is left out keeps its default. Cases with the same melody and fewer
    // settings show that the rule in question, and nothing else, causes the violation.
    static const struct {
        const char* fall;
        std::vector<einsatz> schema;
        std::vector<int> melodie;
        kanon_vorgabe vorgabe;
        const char* verstoss; // nullptr: the canon obeys every rule
    } faelle[] = {
        {"rein", terzen, {0, -2, 0, 0, 0, 0, 2}, {terzen, true, 2, 7, true, true, 5}, nullptr},
        {"Grundton",
         terzen,
         {0, -2, 0, 0, 0, 0, 2},
         {terzen, true, 2, 7, true, true, 0},
         "Fuehrende Stimme beginnt auf Tonklasse 5 statt 0"},
        {"Tritonus im Klang",
         terzen,
         {0, -2, 0, 0, 0, 0, 0},
         {terzen, true, 2, 7, true, false, 6},
         "Zeitpunkt 2: Tritonus f-h in -1 -1 3"},
        {"Tritonus im Klang modal", terzen, {0, -2, 0, 0, 0, 0, 0}, {terzen, true, 2, 7}, nullptr},
        {"Tritonusschritt",
         terzkanon,
         {0, -3, -6, -9, -12, -15},
         {terzkanon, true, 3, 6, true, false, 6},
         "Zeitpunkt 1: Tritonusschritt in Stimme 1 von 6 nach 3"},
        {"Tritonusschritt modal", terzkanon, {0, -3, -6, -9, -12, -15}, {terzkanon, true, 3, 6}, nullptr},
        {"Quarte im Schluss",
         terz_und_quarte,
         {0, 0, -1, -1, 1, 0, -2},
         {terz_und_quarte, true, 2, 7, false, true},
         "Zeitpunkt 7: Quarte ueber dem Bass in 0 -3"},
        {"Quarte im Schluss tonal",
         terz_und_quarte,
         {0, 0, -1, -1, 1, 0, -2},
         {terz_und_quarte, true, 2, 7, true},
         "Zeitpunkt 7: Quarte ueber dem Bass in 0 -3"},
        {"Quarte im Schluss ungeprueft",
         terz_und_quarte,
         {0, 0, -1, -1, 1, 0, -2},
         {terz_und_quarte, true, 2, 7},
         nullptr},
    };
    for (const auto& f : faelle) {
        const pruef_bericht bericht = pruefe_kanon(gerendert(f.schema, f.melodie), f.vorgabe);
        if (f.verstoss == nullptr) {
            EXPECT_TRUE(bericht.verstoesse.empty()) << f.fall << ": " << ::testing::PrintToString(bericht.verstoesse);
        } else {
            ASSERT_FALSE(bericht.verstoesse.empty()) << f.fall;
            // Unlike the prefix tests elsewhere, the whole line must match, centred pitches
            // included. For "Quarte im Schluss" the shift is 0, so slot 7 has -2 + 2 = 0 over 0 -
            // 3 = -3.
            EXPECT_EQ(bericht.verstoesse.front(), f.verstoss)
                << f.fall << ": " << ::testing::PrintToString(bericht.verstoesse);
        }
    }
    // Relies on the faultless case standing first in the table.
    const pruef_bericht rein = pruefe_kanon(gerendert(terzen, {0, -2, 0, 0, 0, 0, 2}), faelle[0].vorgabe);
    EXPECT_EQ(rein.schlusszeitpunkte, 1); // slot 7 with both followers; in slot 8 the last one sounds alone
    EXPECT_EQ(rein.quartzeitpunkte, 7);   // slots 1 to 7, the closing one included
}

// A voice a fourth above the leader entering with it: the opening chord breaks the fourth rule.
TEST(KanonPruefer, EroeffnungsklangUnterDerQuartregel)
{
    // The voices run in fourths throughout, which are neither unisons, octaves nor fifths, and any
    // fourth fits into a triad. The fourth rule is thus the only one this canon can break, and the
    // last check passes without it.
    const std::vector<einsatz> quartkanon = {{0, 0}, {0, 3}};
    const std::vector<int> melodie = {0, 0, 2, 2};
    const pruef_bericht dissonant = pruefe_kanon(gerendert(quartkanon, melodie), {quartkanon, true, 2, 4});
    ASSERT_FALSE(dissonant.verstoesse.empty());
    EXPECT_EQ(dissonant.verstoesse.front().rfind("Zeitpunkt 0: Quarte ueber dem Bass", 0), 0u)
        << ::testing::PrintToString(dissonant.verstoesse);
    EXPECT_TRUE(pruefe_kanon(gerendert(quartkanon, melodie), {quartkanon, false, 2, 4}).verstoesse.empty());
}

TEST(KanonPruefer, FindetFehlerDerWiedergabe)
{
    // A case spoils either the rendered file or the expectation, starting from a canon that
    // passes. Where a fault could trigger several checks, the prefix names the one to be reported
    // first: the pitch 65 replaces 64, for instance, so it stays in the scale and only the
    // transposition is wrong.
    static const struct {
        const char* fall;
        std::function<void(midi_datei&, kanon_vorgabe&)> aendere;
        const char* verstoss;
    } faelle[] = {
        {"Ton ausserhalb der Tonleiter", [](midi_datei& d, kanon_vorgabe&) { d.spuren[2].noten[3].tonhoehe += 1; },
         "Spur 2: Note 3: Ton"},
        {"Tempo", [](midi_datei& d, kanon_vorgabe&) { d.spuren[0].tempi[0].wert = 500000; }, "Tempo 500000"},
        {"kein Tempo", [](midi_datei& d, kanon_vorgabe&) { d.spuren[0].tempi.clear(); }, "kein Tempo gesetzt"},
        {"Taktart", [](midi_datei& d, kanon_vorgabe&) { d.spuren[0].taktarten[0].wert = 402; }, "Taktart nicht 2/2"},
        {"Programm", [](midi_datei& d, kanon_vorgabe&) { d.spuren[1].programme[0].wert = 0; }, "Spur 1: Programm 0"},
        {"Instrumentname", [](midi_datei& d, kanon_vorgabe&) { d.spuren[2].instrument = "piano"; },
         "Spur 2: Instrument \"piano\""},
        {"Programm auf anderem Kanal", [](midi_datei& d, kanon_vorgabe&) { d.spuren[1].programme[0].kanal = 5; },
         "Spur 1: kein Programmwechsel"},
        {"Stimme nicht transponiert", [](midi_datei& d, kanon_vorgabe&) { d.spuren[2].noten[4].tonhoehe = 65; },
         "Spuren sind keine Stimmen"},
        {"Stimme zu frueh",
         [](midi_datei& d, kanon_vorgabe& v) {
             // Changes the expectation instead of the file: the track still enters in slot 1, one
             // slot before the schema now asks for it.
             v.schema[1].rhythmisch = 2;
             (void)d;
         },
         "Spuren sind keine Stimmen"},
        {"Spurende", [](midi_datei& d, kanon_vorgabe&) { d.spuren[1].ende -= takt; }, "Spur 1 endet bei Tick"},
        {"kurze Note", [](midi_datei& d, kanon_vorgabe&) { d.spuren[1].noten[2].ende -= 1; },
         "Spur 1: Note 2: keine ganze Note"},
        {"Luecke",
         [](midi_datei& d, kanon_vorgabe&) {
             // After the erasure the former note 4 has index 3 but still begins in slot 4, so the
             // gap shows up as a note that does not follow its predecessor.
             d.spuren[1].noten.pop_back();
             d.spuren[1].noten.erase(d.spuren[1].noten.begin() + 3);
         },
         "Spur 1: Note 3: keine ganze Note"},
        {"fehlende Stimme", [](midi_datei& d, kanon_vorgabe&) { d.spuren.pop_back(); }, "1 Notenspuren fuer 2 Stimmen"},
        {"Sprung", [](midi_datei&, kanon_vorgabe& v) { v.groesster_sprung = 1; }, "Sprung zu gross vor Note 1"},
        {"Laenge", [](midi_datei&, kanon_vorgabe& v) { v.laenge = 16; }, "Melodie mit 9 Noten"},
        {"nicht zentriert",
         [](midi_datei& d, kanon_vorgabe&) {
             // An octave on every note leaves intervals, steps and transposition intact, so only
             // the centring can object: the leader starts on -2 + 7 = 5.
             for (midi_spur& s : d.spuren)
                 for (midi_note& n : s.noten)
                     n.tonhoehe += 12;
         },
         "Fuehrende Stimme beginnt auf 5 statt -2"},
    };
    // File and settings are built afresh for each case, so no alteration leaks into the next.
    for (const auto& f : faelle) {
        midi_datei datei = gerendert(terzkanon, terzmelodie);
        kanon_vorgabe vorgabe = terzvorgabe;
        f.aendere(datei, vorgabe);
        const pruef_bericht bericht = pruefe_kanon(datei, vorgabe);
        ASSERT_FALSE(bericht.verstoesse.empty()) << f.fall;
        EXPECT_EQ(bericht.verstoesse.front().rfind(f.verstoss, 0), 0u)
            << f.fall << ": " << ::testing::PrintToString(bericht.verstoesse);
    }
}

// A walk of a tonal graph is one only from the pitch classes its nodes carry: c d e d goes
// c-d, d-e, e-d; from d the step d-e has no node. Without the details any start will do.
TEST(Graphenweg, TonalerWegFolgtDenTonklassen)
{
    // These records alone make a modal graph; the block in `angaben` adds the pitch classes. Both
    // graphs thus share the same nodes and differ only in those details.
    const std::string datensaetze = "2\n0 0\n1 2\n3\n0 1 1 1 \n1 1 1 2 \n2 -1 1 0 \n";
    const std::string angaben = "#Knotenangaben\n1 1 1\n1 1 1 1 1 1 1\n0\t0\t1\t1\n1\t1\t1\t0\n2\t2\t1\t0\n";
    const std::vector<int> melodie{0, 1, 2, 1};
    const gespeicherter_graph tonal = lies_graphendatei(datensaetze + angaben);
    EXPECT_EQ(tonal.tonklasse, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ist_weg_im_graphen(melodie, tonal, 0));
    // The melody is relative, and the last argument sets the pitch class of its first note: from
    // 1, the notes 0 1 2 1 become d e f e.
    EXPECT_FALSE(ist_weg_im_graphen(melodie, tonal, 1));
    // Departs from the accepted melody only in its last step, e-f instead of e-d.
    EXPECT_FALSE(ist_weg_im_graphen({0, 1, 2, 3}, tonal, 0));
    const gespeicherter_graph modal = lies_graphendatei(datensaetze);
    EXPECT_TRUE(modal.tonklasse.empty());
    // The same melody and start that the tonal graph rejects.
    EXPECT_TRUE(ist_weg_im_graphen(melodie, modal, 1));
}

} // namespace
