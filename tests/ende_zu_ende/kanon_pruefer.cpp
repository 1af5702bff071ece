// Checks a canon rendered as MIDI against its schema and the voice-leading rules.
#include "kanon_pruefer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// 69 whole notes a minute, four quarters each.
const double mikrosekunden_je_viertel = 60e6 / (69.0 * 4.0);
const int streicher_programm = 48; // General MIDI "string ensemble 1", counted from 0
const char* const streicher_name = "string ensemble 1";

using zeile = std::vector<std::optional<int>>; // one voice, one entry per slot

// A voice track as read back: its first bar and its diatonic pitches, one per bar.
struct gelesene_stimme {
    int nummer = 0; // index of the track in the file
    int einsatz_takt = 0;
    // Counted in scale steps from middle c, so 0 is c, 7 the octave above and -1 the b below.
    std::vector<int> toene;
    long ende = 0;
};

// Rounds towards minus infinity, where C++ division cuts towards zero: -1 / 12 is 0, but
// floor_div(-1, 12) is -1. Pitches below middle c depend on this for their octave and pitch class.
int floor_div(int a, int b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The delay in bars of the last voice to enter. The checks below derive from it the number of
// slots and the window size K, which is this value plus 1.
int groesster_abstand(const std::vector<einsatz>& schema)
{
    int groesster = 0;
    for (const einsatz& e : schema)
        groesster = std::max(groesster, e.rhythmisch);
    return groesster;
}

std::string liste(const std::vector<int>& werte)
{
    std::string text;
    for (int w : werte)
        text += (text.empty() ? "" : " ") + std::to_string(w);
    return text;
}

// ---- Voices from tracks ----

void pruefe_instrument(const midi_spur& spur, int kanal, int nummer, pruef_bericht& bericht)
{
    const std::string wer = "Spur " + std::to_string(nummer) + ": ";
    if (spur.instrument != streicher_name)
        bericht.verstoesse.push_back(wer + "Instrument \"" + spur.instrument + "\"");
    // A program change on another channel or at a later tick is checked for its value but does not
    // count as setting the instrument of the notes.
    bool auf_kanal = false;
    for (const midi_wert& p : spur.programme) {
        if (p.wert != streicher_programm)
            bericht.verstoesse.push_back(wer + "Programm " + std::to_string(p.wert));
        if (p.kanal == kanal && p.zeit == 0)
            auf_kanal = true;
    }
    if (!auf_kanal)
        bericht.verstoesse.push_back(wer + "kein Programmwechsel zu Beginn auf Kanal " + std::to_string(kanal));
}

// Reads one voice track: whole notes, one per bar without gaps, all on one channel, in C major.
std::optional<gelesene_stimme> lies_stimme(const midi_spur& spur, long takt, int nummer, pruef_bericht& bericht)
{
    // Sorted in a copy, since the checks below take the note at index j to be the j-th in time.
    // The track must hold at least one note, because front() is read at once; the caller skips
    // tracks without notes.
    std::vector<midi_note> noten = spur.noten;
    std::sort(noten.begin(), noten.end(), [](const midi_note& a, const midi_note& b) { return a.beginn < b.beginn; });
    const std::string wer = "Spur " + std::to_string(nummer) + ": ";
    pruefe_instrument(spur, noten.front().kanal, nummer, bericht);
    gelesene_stimme stimme;
    stimme.nummer = nummer;
    stimme.einsatz_takt = static_cast<int>(noten.front().beginn / takt);
    stimme.ende = spur.ende;
    if (noten.front().beginn % takt != 0)
        bericht.verstoesse.push_back(wer + "erste Note nicht auf einem Taktanfang");
    // Counts from here on, so faults of instrument or first bar line are reported but do not
    // discard the voice, while a fault in a note does.
    const std::size_t fehler_vorher = bericht.verstoesse.size();
    for (std::size_t j = 0; j < noten.size(); ++j) {
        const midi_note& n = noten[j];
        const std::string wo = wer + "Note " + std::to_string(j) + ": ";
        // Measured from the first note and not from the previous one: with 384 ticks to a quarter,
        // note 2 must begin 3072 ticks after note 0 and last 1536. Gaps, overlaps and two notes
        // struck together all fail this.
        if (n.beginn != noten.front().beginn + static_cast<long>(j) * takt || n.ende - n.beginn != takt)
            bericht.verstoesse.push_back(wo + "keine ganze Note im Anschluss an die vorige");
        if (n.kanal != noten.front().kanal)
            bericht.verstoesse.push_back(wo + "anderer Kanal");
        const std::optional<int> ton = diatonisch(n.tonhoehe);
        if (!ton)
            bericht.verstoesse.push_back(wo + "Ton " + std::to_string(n.tonhoehe) + " ausserhalb von C-Dur");
        // The 0 for a pitch outside the scale keeps toene aligned with the notes. It is not used
        // further, as the violation just recorded makes the function return no voice.
        stimme.toene.push_back(ton.value_or(0));
    }
    if (bericht.verstoesse.size() != fehler_vorher)
        return std::nullopt;
    return stimme;
}

// Does track `t` sing the leader's melody `fuehrung` as voice `e` of the schema? Cut off at the
// leader's last note when all voices end together.
bool passt(const gelesene_stimme& t, const gelesene_stimme& fuehrung, const einsatz& e, bool schluss_gemeinsam)
{
    const std::size_t laenge = fuehrung.toene.size();
    // With a common ending a voice entering in bar 4 of a 16-note canon sings 12 notes. The min
    // keeps the unsigned subtraction from wrapping when a voice would enter after the leader's
    // last note.
    const std::size_t soll =
        schluss_gemeinsam ? laenge - std::min(laenge, static_cast<std::size_t>(e.rhythmisch)) : laenge;
    if (t.einsatz_takt != e.rhythmisch || t.toene.size() != soll)
        return false;
    // soll is at most the leader's length, so the index stays inside both melodies.
    for (std::size_t j = 0; j < t.toene.size(); ++j)
        if (t.toene[j] - fuehrung.toene[j] != e.intervallisch)
            return false;
    return true;
}

// Assigns one track to each voice of the schema, trying every track that may be the leader;
// tracks that fit the same voice are interchangeable, so the first free fitting one is taken.
std::vector<std::size_t> ordne_zu(const std::vector<gelesene_stimme>& spuren, const std::vector<einsatz>& schema,
                                  bool schluss_gemeinsam)
{
    for (std::size_t f = 0; f < spuren.size(); ++f) {
        // Compared with itself a track has distance 0 throughout, so this tests its entry bar and
        // requires the schema's first voice to have interval 0.
        if (!passt(spuren[f], spuren[f], schema[0], schluss_gemeinsam))
            continue;
        std::vector<std::size_t> zuordnung(schema.size(), 0);
        // A track may serve one voice only. Without this mark, two voices with equal entries could
        // both be matched to one track and a wrong second track would go unnoticed.
        std::vector<bool> belegt(spuren.size(), false);
        zuordnung[0] = f;
        belegt[f] = true;
        bool vollstaendig = true;
        for (std::size_t v = 1; v < schema.size() && vollstaendig; ++v) {
            bool gefunden = false;
            for (std::size_t t = 0; t < spuren.size() && !gefunden; ++t) {
                if (!belegt[t] && passt(spuren[t], spuren[f], schema[v], schluss_gemeinsam)) {
                    zuordnung[v] = t;
                    belegt[t] = true;
                    gefunden = true;
                }
            }
            vollstaendig = gefunden;
        }
        if (vollstaendig)
            return zuordnung;
    }
    // An empty result means that no leader works; the caller reports it and must not index into
    // it.
    return {};
}

// ---- File-wide settings: tempo and metre ----

void pruefe_tempo_und_takt(const midi_datei& datei, pruef_bericht& bericht)
{
    int tempi = 0;
    int taktarten = 0;
    for (const midi_spur& spur : datei.spuren) {
        for (const midi_wert& t : spur.tempi) {
            ++tempi;
            // The file holds whole microseconds while the target is about 217391.3, so a
            // difference of up to 1 is accepted. The tempo must also stand at tick 0.
            if (std::fabs(static_cast<double>(t.wert) - mikrosekunden_je_viertel) > 1.0 || t.zeit != 0)
                bericht.verstoesse.push_back("Tempo " + std::to_string(t.wert) + " us je Viertel bei Tick " +
                                             std::to_string(t.zeit));
        }
        for (const midi_wert& t : spur.taktarten) {
            ++taktarten;
            if (t.wert != 201)
                bericht.verstoesse.push_back("Taktart nicht 2/2");
        }
    }
    // Tempo and metre are counted over all tracks, including those without notes, so either may
    // stand in any track.
    if (tempi == 0)
        bericht.verstoesse.push_back("kein Tempo gesetzt");
    if (taktarten == 0)
        bericht.verstoesse.push_back("keine Taktart gesetzt");
}

// ---- The melody and its arrangement ----

int mitte(int groesster, int kleinster)
{
    // Integer division cuts towards zero: the middle of 4 and -7 is -1, not -2. The starting pitch
    // is compared exactly, so another rounding here would report canons that are centred
    // correctly.
    return (groesster + kleinster) / 2;
}

// Fills bericht.melodie with the leader's pitches relative to its first note. The checks of the
// ending and of the chords take the canon's length from it, so this has to run before them.
void pruefe_melodie(const gelesene_stimme& fuehrung, const kanon_vorgabe& vorgabe, pruef_bericht& bericht)
{
    for (int ton : fuehrung.toene)
        bericht.melodie.push_back(ton - fuehrung.toene.front());
    const std::vector<int>& m = bericht.melodie;
    if (static_cast<int>(m.size()) != vorgabe.laenge)
        bericht.verstoesse.push_back("Melodie mit " + std::to_string(m.size()) + " Noten");
    for (std::size_t j = 1; j < m.size(); ++j)
        if (std::abs(m[j] - m[j - 1]) > vorgabe.groesster_sprung)
            bericht.verstoesse.push_back("Sprung zu gross vor Note " + std::to_string(j));
    // The canon is centred: middle c lies midway in the melody's range plus midway in the schema.
    int schema_hoch = vorgabe.schema[0].intervallisch;
    int schema_tief = schema_hoch;
    for (const einsatz& e : vorgabe.schema) {
        schema_hoch = std::max(schema_hoch, e.intervallisch);
        schema_tief = std::min(schema_tief, e.intervallisch);
    }
    // A given tonic replaces the centring: the first note must have its pitch class, in whatever
    // octave, and the range is not examined.
    if (vorgabe.grundton) {
        if (tonklasse(fuehrung.toene.front()) != *vorgabe.grundton)
            bericht.verstoesse.push_back("Fuehrende Stimme beginnt auf Tonklasse " +
                                         std::to_string(tonklasse(fuehrung.toene.front())) + " statt " +
                                         std::to_string(*vorgabe.grundton));
        return;
    }
    const auto [tief, hoch] = std::minmax_element(m.begin(), m.end());
    // For a melody ranging from 0 to 6 and schema intervals 0, 4 and -7, this is 3 + (-1) = 2, so
    // the leader has to start on -2.
    const int versatz = mitte(*hoch, *tief) + mitte(schema_hoch, schema_tief);
    if (fuehrung.toene.front() != -versatz)
        bericht.verstoesse.push_back("Fuehrende Stimme beginnt auf " + std::to_string(fuehrung.toene.front()) +
                                     " statt " + std::to_string(-versatz));
}

void pruefe_schluss(const std::vector<gelesene_stimme>& spuren, const kanon_vorgabe& vorgabe, long takt,
                    pruef_bericht& bericht)
{
    // With 16 notes and the last entry in bar 4 the end is at bar 20, or at bar 16 with a common
    // ending. Every voice track must end there, even one whose last note is over earlier.
    const long schluss = ((vorgabe.schluss_gemeinsam ? 0 : groesster_abstand(vorgabe.schema)) +
                          static_cast<long>(bericht.melodie.size())) *
                         takt;
    for (const gelesene_stimme& s : spuren)
        if (s.ende != schluss)
            bericht.verstoesse.push_back("Spur " + std::to_string(s.nummer) + " endet bei Tick " +
                                         std::to_string(s.ende) + " statt " + std::to_string(schluss));
}

// ---- The voice-leading rules over the whole canon ----

std::vector<int> klang(const std::vector<zeile>& satz, int zeitpunkt)
{
    const std::size_t spalte = static_cast<std::size_t>(zeitpunkt);
    // Resting voices are left out, so the size of the result tells how many voices sound in the
    // slot.
    std::vector<int> toene;
    for (const zeile& stimme : satz)
        if (stimme[spalte])
            toene.push_back(*stimme[spalte]);
    return toene;
}

// Slots whose chord falls under the fourth rule: with the closing bars checked every slot of
// several voices, otherwise the opening chord and the slots 1..K of the builder's windows.
std::vector<int> quartzeitpunkte_von(const std::vector<zeile>& satz, const kanon_vorgabe& vorgabe, int laenge)
{
    std::vector<int> zeitpunkte;
    if (vorgabe.schluss_pruefen || vorgabe.tonal) {
        for (int z = 0; z < static_cast<int>(satz[0].size()); ++z)
            if (klang(satz, z).size() >= 2)
                zeitpunkte.push_back(z);
        return zeitpunkte;
    }
    // The limit K, the largest entry distance plus 1, restricts the search to slots 1..K of a
    // window.
    zeitpunkte = abgedeckte_zeitpunkte(vorgabe.schema, laenge, groesster_abstand(vorgabe.schema) + 1);
    // Slot 0 cannot already be in the list, because a window slot counts from 1 and no window
    // starts before note 0.
    if (klang(satz, 0).size() >= 2)
        zeitpunkte.insert(zeitpunkte.begin(), 0); // the opening chord
    return zeitpunkte;
}

void pruefe_klaenge(const std::vector<zeile>& satz, const kanon_vorgabe& vorgabe, pruef_bericht& bericht)
{
    const int zeitpunkte = static_cast<int>(satz[0].size());
    const int laenge = static_cast<int>(bericht.melodie.size());
    for (int z = 0; z < zeitpunkte; ++z) {
        const std::vector<int> toene = klang(satz, z);
        if (toene.size() < 2)
            continue;
        // Slots with fewer than two sounding voices are not counted, so the totals show how many
        // chords were really judged.
        ++bericht.klangzeitpunkte;
        // When the leader enters in slot 0 it is silent from slot laenge on, and these are the
        // bars in which the later voices finish: 16 to 19 for 16 notes and a last entry of 4.
        if (z >= laenge)
            ++bericht.schlusszeitpunkte;
        if (!in_einem_dreiklang(toene))
            bericht.verstoesse.push_back("Zeitpunkt " + std::to_string(z) + ": Klang " + liste(toene) +
                                         " in keinem Dreiklang");
        if (vorgabe.tonal && tritonus_im_klang(toene))
            bericht.verstoesse.push_back("Zeitpunkt " + std::to_string(z) + ": Tritonus f-h in " + liste(toene));
    }
    if (!vorgabe.quarten_dissonant)
        return;
    const std::vector<int> quartzeitpunkte = quartzeitpunkte_von(satz, vorgabe, laenge);
    for (int z : quartzeitpunkte) {
        ++bericht.quartzeitpunkte;
        if (quarte_ueber_bass(klang(satz, z)))
            bericht.verstoesse.push_back("Zeitpunkt " + std::to_string(z) + ": Quarte ueber dem Bass in " +
                                         liste(klang(satz, z)));
    }
}

void pruefe_parallelen(const std::vector<zeile>& satz, pruef_bericht& bericht)
{
    for (std::size_t z = 1; z < satz[0].size(); ++z)
        for (std::size_t a = 0; a < satz.size(); ++a)
            for (std::size_t b = a + 1; b < satz.size(); ++b) {
                // Both voices must sound in both slots; an entry or an ending next to a rest makes
                // no parallel.
                const std::optional<int> a0 = satz[a][z - 1], a1 = satz[a][z], b0 = satz[b][z - 1], b1 = satz[b][z];
                if (a0 && a1 && b0 && b1 && parallel(*a0, *b0, *a1, *b1))
                    bericht.verstoesse.push_back("Zeitpunkt " + std::to_string(z) + ": Parallelen zwischen Stimme " +
                                                 std::to_string(a + 1) + " und " + std::to_string(b + 1));
            }
}

// Looks along each voice by itself. The pair is skipped when either slot is a rest, so a voice's
// first note is not judged as a step.
void pruefe_tonale_schritte(const std::vector<zeile>& satz, pruef_bericht& bericht)
{
    for (std::size_t v = 0; v < satz.size(); ++v)
        for (std::size_t z = 1; z < satz[v].size(); ++z)
            if (satz[v][z - 1] && satz[v][z] && tritonus_schritt(*satz[v][z - 1], *satz[v][z]))
                bericht.verstoesse.push_back("Zeitpunkt " + std::to_string(z) + ": Tritonusschritt in Stimme " +
                                             std::to_string(v + 1) + " von " + std::to_string(*satz[v][z - 1]) +
                                             " nach " + std::to_string(*satz[v][z]));
}

// The canon as a matrix: voice v (schema order) sings note j of its track in slot r_v + j.
std::vector<zeile> satz_aus(const std::vector<gelesene_stimme>& spuren, const std::vector<std::size_t>& zuordnung,
                            const std::vector<einsatz>& schema)
{
    const std::size_t laenge = spuren[zuordnung[0]].toene.size();
    // Entries 0, 2 and 4 with 16 notes give 20 columns, and the third voice fills columns 4 to 19.
    // Cells not filled stay empty optionals and mean rests; with a common ending these include the
    // last columns.
    const std::size_t zeitpunkte = static_cast<std::size_t>(groesster_abstand(schema)) + laenge;
    std::vector<zeile> satz(schema.size(), zeile(zeitpunkte));
    for (std::size_t v = 0; v < schema.size(); ++v)
        for (std::size_t j = 0; j < spuren[zuordnung[v]].toene.size(); ++j)
            satz[v][static_cast<std::size_t>(schema[v].rhythmisch) + j] = spuren[zuordnung[v]].toene[j];
    return satz;
}

// ---- Coverage by the builder's windows ----

// Window s holds notes s..s+K of the leader melody; does it contain note `index`?
bool im_fenster(int index, int s, int k)
{
    return s <= index && index <= s + k;
}

// Is there a window whose slot (zeitpunkt - s), within 1..bis, holds the given notes at `zeitpunkt`?
bool fenster_haelt(const std::vector<int>& indizes, int zeitpunkt, int laenge, int k, int bis)
{
    // The last window ends on the last note: 16 notes and K = 5 give starts 0 to 10. A melody of K
    // notes or fewer has no window, and the result is false.
    for (int s = 0; s + k <= laenge - 1; ++s) {
        const int t = zeitpunkt - s;
        if (t < 1 || t > bis)
            continue;
        // One single window must hold all the notes; two windows that each hold a part do not
        // count. An empty list would pass, so callers have to exclude it.
        if (std::all_of(indizes.begin(), indizes.end(), [&](int i) { return im_fenster(i, s, k); }))
            return true;
    }
    return false;
}

// Note indices sung in a slot by the given voices, if all of them sound there.
std::vector<int> noten_im_zeitpunkt(const std::vector<einsatz>& schema, int zeitpunkt, int laenge)
{
    std::vector<int> indizes;
    for (const einsatz& e : schema) {
        // Voices that have not entered yet (j < 0) or have already finished are left out; the
        // others still deliver their indices.
        const int j = zeitpunkt - e.rhythmisch;
        if (j >= 0 && j < laenge)
            indizes.push_back(j);
    }
    return indizes;
}

} // namespace

// ---- Musical definitions ----

std::optional<int> diatonisch(int midi_ton)
{
    static const int stufe_von_halbton[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
    const int abstand = midi_ton - 60;
    // Flooring keeps the table index within 0..11 below middle c too: MIDI 59 is distance -1,
    // octave -1, index 11, step 6, hence pitch -1. MIDI 61 gives index 1 and no pitch.
    const int oktave = floor_div(abstand, 12);
    const int stufe = stufe_von_halbton[abstand - 12 * oktave];
    if (stufe < 0)
        return std::nullopt;
    return 7 * oktave + stufe;
}

// The remainder is never negative: -3 becomes 4, the same class as the 4 one octave higher.
int tonklasse(int ton)
{
    return ton - 7 * floor_div(ton, 7);
}

bool in_einem_dreiklang(const std::vector<int>& toene)
{
    // Tries each scale step as root. Doubled and missing chord notes are allowed, and so is a lone
    // fourth: 0 and 3 fit the triad on 3 as its fifth and root. That is why fourths need their own
    // check.
    for (int grundton = 0; grundton < 7; ++grundton) {
        const bool alle = std::all_of(toene.begin(), toene.end(), [grundton](int ton) {
            const int ueber_grundton = tonklasse(ton - grundton);
            return ueber_grundton == 0 || ueber_grundton == 2 || ueber_grundton == 4;
        });
        if (alle)
            return true;
    }
    return false;
}

bool quarte_ueber_bass(const std::vector<int>& toene)
{
    if (toene.empty())
        return false;
    // Only distances from the lowest note matter, reduced by octaves, so an eleventh counts as
    // well. In 0, 4, 7 the fourth lies between upper voices and is accepted.
    const int bass = *std::min_element(toene.begin(), toene.end());
    return std::any_of(toene.begin(), toene.end(), [bass](int ton) { return tonklasse(ton - bass) == 3; });
}

bool tritonus_im_klang(const std::vector<int>& toene)
{
    const auto hat = [&toene](int klasse) {
        return std::any_of(toene.begin(), toene.end(), [klasse](int ton) { return tonklasse(ton) == klasse; });
    };
    // Classes 3 and 6 are f and b (German h); octave and order of the voices play no part.
    return hat(3) && hat(6);
}

// Direction and octave are ignored, so the diminished fifth from 6 up to 10 counts as well as the
// augmented fourth from 3 to 6.
bool tritonus_schritt(int von, int nach)
{
    const int a = tonklasse(von), b = tonklasse(nach);
    return (a == 3 && b == 6) || (a == 6 && b == 3);
}

bool parallel(int a0, int b0, int a1, int b1)
{
    const int vorher = a0 - b0;
    const int nachher = a1 - b1;
    // abs makes the result independent of which voice is higher: -4 is a fifth like 4, whereas
    // tonklasse(-4) would give 3.
    const int groesse = tonklasse(std::abs(nachher));
    // The distance must stay exactly equal, so an octave widening to a double octave does not
    // count, and repeated notes are excluded by a1 != a0. Voices going from 4 over 0 to 5 over 1
    // are parallel fifths.
    return a1 != a0 && vorher == nachher && (groesse == 0 || groesse == 4);
}

// ---- Coverage ----

std::vector<int> abgedeckte_zeitpunkte(const std::vector<einsatz>& schema, int laenge, int bis)
{
    const int k = groesster_abstand(schema) + 1;
    std::vector<int> zeitpunkte;
    for (int z = 0; z < k - 1 + laenge; ++z) {
        const std::vector<int> indizes = noten_im_zeitpunkt(schema, z, laenge);
        // For entries 0, 2, 4 and 16 notes with bis = K = 5, the list runs from 1 to 15. Slot 15
        // is slot 5 of the last window, which starts at 10; slot 16 would be its slot 6.
        if (!indizes.empty() && fenster_haelt(indizes, z, laenge, k, bis))
            zeitpunkte.push_back(z);
    }
    return zeitpunkte;
}

std::vector<std::string> ungepruefte_stellen(const std::vector<einsatz>& schema, int laenge)
{
    const int maxabst = groesster_abstand(schema);
    // A parallel between the first and the last voice spans the notes z - 1 - maxabst to z. Those
    // are maxabst + 2 notes, just the K + 1 notes that a window holds.
    const int k = maxabst + 1;
    // Triads and parallels may be examined up to this window slot, further than the fourths, whose
    // limit is K. It lets the last window reach into the closing bars.
    const int u = 2 * maxabst;
    std::vector<std::string> stellen;
    for (int z = 0; z < maxabst + laenge; ++z) {
        const std::vector<int> indizes = noten_im_zeitpunkt(schema, z, laenge);
        // The opening chord is judged before every window, so slot 0 needs no window.
        if (z > 0 && indizes.size() >= 2 && !fenster_haelt(indizes, z, laenge, k, u))
            stellen.push_back("Zeitpunkt " + std::to_string(z) + ": Dreiklang");
        for (std::size_t a = 0; z > 0 && a < schema.size(); ++a)
            for (std::size_t b = a + 1; b < schema.size(); ++b) {
                const int ja = z - schema[a].rhythmisch, jb = z - schema[b].rhythmisch;
                // Index 0 has no note before it and laenge lies past the end, so in these cases
                // there is no movement of both voices to compare.
                if (ja < 1 || jb < 1 || ja >= laenge || jb >= laenge)
                    continue;
                // The window needs both voices' previous and current notes together, since a
                // parallel cannot be judged from one slot.
                if (!fenster_haelt({ja - 1, ja, jb - 1, jb}, z, laenge, k, u))
                    stellen.push_back("Zeitpunkt " + std::to_string(z) + ": Parallelen der Stimmen " +
                                      std::to_string(a + 1) + " und " + std::to_string(b + 1));
            }
    }
    return stellen;
}

// ---- The whole check ----

pruef_bericht pruefe_kanon(const midi_datei& datei, const kanon_vorgabe& vorgabe)
{
    pruef_bericht bericht;
    const long takt = 4L * datei.teilung; // a 2/2 bar is one whole note, four quarters
    pruefe_tempo_und_takt(datei, bericht);
    std::vector<gelesene_stimme> spuren;
    for (std::size_t s = 0; s < datei.spuren.size(); ++s) {
        // Tracks without notes are no voices, though their tempo and metre have already been read
        // above.
        if (datei.spuren[s].noten.empty())
            continue;
        if (auto stimme = lies_stimme(datei.spuren[s], takt, static_cast<int>(s), bericht))
            spuren.push_back(*stimme);
    }
    // A faulty track may be missing from spuren, so going on would add misleading messages about
    // the number of voices or their assignment.
    if (!bericht.verstoesse.empty())
        return bericht;
    if (spuren.size() != vorgabe.schema.size()) {
        bericht.verstoesse.push_back(std::to_string(spuren.size()) + " Notenspuren fuer " +
                                     std::to_string(vorgabe.schema.size()) + " Stimmen");
        return bericht;
    }
    const std::vector<std::size_t> zuordnung = ordne_zu(spuren, vorgabe.schema, vorgabe.schluss_gemeinsam);
    if (zuordnung.empty()) {
        bericht.verstoesse.push_back("Spuren sind keine Stimmen des Kanons zu diesem Einsatzschema");
        return bericht;
    }
    // Comes first among the checks on the assigned voices: until it has run, bericht.melodie is
    // empty and the expected end and the closing slots would be computed from length 0.
    pruefe_melodie(spuren[zuordnung[0]], vorgabe, bericht);
    pruefe_schluss(spuren, vorgabe, takt, bericht);
    const std::vector<zeile> satz = satz_aus(spuren, zuordnung, vorgabe.schema);
    pruefe_klaenge(satz, vorgabe, bericht);
    pruefe_parallelen(satz, bericht);
    if (vorgabe.tonal)
        pruefe_tonale_schritte(satz, bericht);
    return bericht;
}
