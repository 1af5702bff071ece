// The MusicXML rendering of the arrangement. One division is a quarter note, so a bar of 2/2
// lasts 4; pitches are written as steps of C major with MusicXML's octaves (c' is C4).
#include "musicxml_partitur.h"

#include "midi_instrumente.h"
#include "namen.h"
#include "tonname.h"

#include <algorithm>
#include <cctype>

namespace kanonsatz {

namespace {

// MIDI channel of the staff at index (0 from the top): 1 to 16 without 10, which General MIDI
// keeps for percussion.
int midi_kanal(std::size_t index)
{
    // Index 8 gives channel 9, index 9 would give 10 and moves on to 11, index 14 gives 16. A
    // sixteenth staff would get 17, beyond MIDI's channels, hence the limit of 15 staves.
    const int kanal = static_cast<int>(index) + 1;
    return kanal < 10 ? kanal : kanal + 1;
}

// The one-based id of a part, "P1" for index 0. The part list and the part itself both take it
// from here, since MusicXML matches them by this id; the letter is needed because an XML id may
// not begin with a digit.
std::string teilkennung(std::size_t index)
{
    return "P" + std::to_string(index + 1);
}

// Opens the root element score-partwise, which musicxml_partitur_schreiben closes after the last
// part. The DTD fixes the order: work, movement title, identification, then the part list.
void kopf_schreiben(const anordnung& satz, std::ostream& strom)
{
    strom << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
          << "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
             "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
          << "<score-partwise version=\"3.1\">\n";
    // Without a title both title elements are left out, which the DTD permits.
    if (!satz.titel().empty()) {
        const std::string titel = xml_text(satz.titel());
        strom << "  <work>\n"
              << "    <work-title>" << titel << "</work-title>\n"
              << "  </work>\n"
              << "  <movement-title>" << titel << "</movement-title>\n";
    }
    strom << "  <identification>\n"
          << "    <encoding>\n"
          << "      <software>kanonsatz</software>\n"
          << "    </encoding>\n"
          << "  </identification>\n";
}

// Announces one score-part per staff, in the order in which the parts follow later. The DTD wants
// this list before the first part.
void stimmenliste_schreiben(const anordnung& satz, std::ostream& strom)
{
    strom << "  <part-list>\n";
    const std::vector<anordnung::notensystem>& systeme = satz.notensysteme();
    for (std::size_t i = 0; i < systeme.size(); ++i) {
        // The suffix -I1 gives the instrument an id distinct from the part's; score-instrument and
        // midi-instrument must carry the same one, as it ties the sound to the instrument.
        const std::string kennung = teilkennung(i);
        strom << "    <score-part id=\"" << kennung << "\">\n"
              << "      <part-name>" << xml_text(systeme[i].name) << "</part-name>\n"
              << "      <score-instrument id=\"" << kennung << "-I1\">\n"
              << "        <instrument-name>" << xml_text(systeme[i].instrument) << "</instrument-name>\n"
              << "      </score-instrument>\n"
              << "      <midi-instrument id=\"" << kennung << "-I1\">\n"
              << "        <midi-channel>" << midi_kanal(i)
              << "</midi-channel>\n"
              // MusicXML counts programs from 1, General MIDI from 0.
              << "        <midi-program>" << midi_programm(systeme[i].instrument) + 1 << "</midi-program>\n"
              << "      </midi-instrument>\n"
              << "    </score-part>\n";
    }
    strom << "  </part-list>\n";
}

// Key, time and clef of the first bar; the first part also carries the tempo: a metronome mark
// in whole notes, as the score counts, and the sound's quarter notes a minute. (MusicXML 3.1
// cannot hide the mark; a bare sound would make notation programs print it in quarters.)
void auftakt_schreiben(const anordnung& satz, const anordnung::notensystem& system, bool mit_tempo, std::ostream& strom)
{
    const bool bass = system.schluessel == notenschluessel::bassschluessel;
    strom << "      <attributes>\n"
          << "        <divisions>1</divisions>\n"
          << "        <key>\n"
          << "          <fifths>0</fifths>\n"
          << "        </key>\n"
          << "        <time symbol=\"cut\">\n"
          << "          <beats>2</beats>\n"
          << "          <beat-type>2</beat-type>\n"
          << "        </time>\n"
          << "        <clef>\n"
          << "          <sign>" << (bass ? "F" : "G") << "</sign>\n"
          << "          <line>" << (bass ? 4 : 2) << "</line>\n"
          << "        </clef>\n"
          << "      </attributes>\n";
    if (!mit_tempo)
        return;
    // One whole note is four quarters, so a tempo of 60 is shown as 60 and sounds as 240.
    strom << "      <direction placement=\"above\">\n"
          << "        <direction-type>\n"
          << "          <metronome>\n"
          << "            <beat-unit>whole</beat-unit>\n"
          << "            <per-minute>" << satz.tempo() << "</per-minute>\n"
          << "          </metronome>\n"
          << "        </direction-type>\n"
          << "        <sound tempo=\"" << 4 * satz.tempo() << "\"/>\n"
          << "      </direction>\n";
}

// The rest fills the bar, yet still needs its duration: 4 divisions of a quarter each, like a
// whole note.
void pause_schreiben(std::ostream& strom)
{
    strom << "      <note>\n"
          << "        <rest measure=\"yes\"/>\n"
          << "        <duration>4</duration>\n"
          << "        <voice>1</voice>\n"
          << "      </note>\n";
}

// The entry's number above the note that begins a voice.
void einsatzzeichen_schreiben(int nummer, std::ostream& strom)
{
    // A direction takes effect at the current position in the bar, so this must be written before
    // the note it belongs to.
    strom << "      <direction placement=\"above\">\n"
          << "        <direction-type>\n"
          << "          <words enclosure=\"circle\" font-weight=\"bold\">" << nummer << "</words>\n"
          << "        </direction-type>\n"
          << "      </direction>\n";
}

// The octave counts from that of c', so oktave_von 0 becomes 4 and -1 becomes 3. No alteration is
// written; each pitch is a plain step. The cast to char matters: std::toupper returns an int,
// which the stream would print as a number.
void ton_schreiben(int tonhoehe, bool fermate, std::ostream& strom)
{
    strom << "      <note>\n"
          << "        <pitch>\n"
          << "          <step>" << static_cast<char>(std::toupper(tonbuchstabe(stufe_von(tonhoehe)))) << "</step>\n"
          << "          <octave>" << 4L + oktave_von(tonhoehe) << "</octave>\n"
          << "        </pitch>\n"
          << "        <duration>4</duration>\n"
          << "        <voice>1</voice>\n"
          << "        <type>whole</type>\n";
    // The DTD places notations after type within a note.
    if (fermate)
        strom << "        <notations>\n"
              << "          <fermata type=\"upright\"/>\n"
              << "        </notations>\n";
    strom << "      </note>\n";
}

// Writes all takte() bars for each staff, with rests before and after its own notes, so that the
// parts stay equally long. With 2 rests before, 5 notes and 8 bars, bars 0 and 1 rest, 2 to 6
// sound and 7 rests; the printed numbers are one higher.
void teil_schreiben(const anordnung& satz, std::size_t index, std::ostream& strom)
{
    const anordnung::notensystem& system = satz.notensysteme()[index];
    strom << "  <part id=\"" << teilkennung(index) << "\">\n";
    const int takte = satz.takte();
    const int erste_note = system.pausen_vorher;
    // One past the last note's bar. A staff without notes has letzte_note equal to erste_note and
    // gets rests throughout.
    const int letzte_note = erste_note + static_cast<int>(system.toene.size());
    for (int takt = 0; takt < takte; ++takt) {
        strom << "    <measure number=\"" << takt + 1 << "\">\n";
        if (takt == 0)
            auftakt_schreiben(satz, system, index == 0, strom);
        // An einsatzzeichen of 0 or less means no number.
        if (takt == erste_note && system.einsatzzeichen > 0)
            einsatzzeichen_schreiben(system.einsatzzeichen, strom);
        if (takt >= erste_note && takt < letzte_note)
            ton_schreiben(system.toene[static_cast<std::size_t>(takt - erste_note)],
                          satz.schluss_gemeinsam() && takt == letzte_note - 1, strom);
        else
            pause_schreiben(strom);
        // The entries of doppelstriche() are compared with the zero-based bar, so 3 puts the
        // double line after the bar numbered 4. It is looked up for each staff, so the line
        // appears in every part.
        if (std::find(satz.doppelstriche().begin(), satz.doppelstriche().end(), takt) != satz.doppelstriche().end())
            strom << "      <barline location=\"right\">\n"
                  << "        <bar-style>light-light</bar-style>\n"
                  << "      </barline>\n";
        if (takt == takte - 1)
            strom << "      <barline location=\"right\">\n"
                  << "        <bar-style>light-heavy</bar-style>\n"
                  << "      </barline>\n";
        strom << "    </measure>\n";
    }
    strom << "  </part>\n";
}

} // namespace

// The order is fixed: the head opens the root element, the list declares the ids, and the parts
// use them by the same index.
void musicxml_partitur_schreiben(const anordnung& satz, std::ostream& strom)
{
    kopf_schreiben(satz, strom);
    stimmenliste_schreiben(satz, strom);
    for (std::size_t i = 0; i < satz.notensysteme().size(); ++i)
        teil_schreiben(satz, i, strom);
    strom << "</score-partwise>\n";
}

// Replaces in a single pass, so the ampersand of an entity just added is not replaced again. Text
// that already holds entities is escaped once more: "&lt;" becomes "&amp;lt;".
std::string xml_text(const std::string& text)
{
    std::string ergebnis;
    ergebnis.reserve(text.size());
    for (char zeichen : text) {
        switch (zeichen) {
        case '&':
            ergebnis += "&amp;";
            break;
        case '<':
            ergebnis += "&lt;";
            break;
        case '>':
            ergebnis += "&gt;";
            break;
        case '"':
            ergebnis += "&quot;";
            break;
        case '\'':
            ergebnis += "&apos;";
            break;
        default:
            // Bytes outside ASCII pass through here one by one, so UTF-8 characters stay whole;
            // the text must be UTF-8, as the head declares.
            ergebnis += zeichen;
        }
    }
    return ergebnis;
}

} // namespace kanonsatz
