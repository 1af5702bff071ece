// The canon laid out as a score, once, for every writer: the staves from the highest voice
// down, each with its clef, rests, notes and instrument, and the score's title and tempo.
// The LilyPond score and the MusicXML file both render this one value.
#pragma once

#include <string>
#include <vector>

#include "einsatzschema.h"
#include "folge.h"
#include "notenschluessel.h"
#include "partiturvorgaben.h"

namespace kanonsatz {

// How long each voice sings: the passes of a round (the melody again from its first note, each
// voice's entry marked with its number), and whether all voices end with the leader's last note.
struct satzform {
    int durchlaeufe = 1;
    bool rund = false;
    bool schluss_gemeinsam = false; // each voice holds its note there with a fermata, the rest is cut
};

// A value, copied member by member; it keeps nothing of the schema or melody it was made from.
// Every staff holds takte() bars: its leading rests, one whole note per melody value and pass
// (cut at the leader's last note with schluss_gemeinsam), its trailing rests; the whole canon
// is centred around middle c.
class anordnung
{
public:
    struct notensystem {
        int stimme;       // the voice's number in the graph file, 1 for the leader
        std::string name; // "Stimme 1"
        notenschluessel schluessel;
        int pausen_vorher;      // whole-bar rests before the first note
        std::vector<int> toene; // diatonic pitches, 0 is middle c
        int pausen_nachher;     // whole-bar rests after the last note
        std::string instrument; // a name of midi_instrumente.h
        int einsatzzeichen = 0; // the number marked above its first note (entries counted from 1); 0: none
    };

    // Lays out the canon of schema and melodie; the schema is only read. The staves go from the
    // highest voice down, of equal positions the earlier entry first; voices that tie keep
    // their order. REQUIRES: vorgaben.instrumente holds 0, 1 or
    // schema.get_anzahl_stimmen() names (instrumente_passen), each known to midi_programm, and
    // vorgaben.titel is well-formed UTF-8. grundton 0 (c) to 6 (h): the leader's first note
    // has that pitch class, in the octave nearest to the centring; -1: the centring alone.
    // form: how often the leader sings the melody and how the voices end; the default is one pass
    // and the voices dropping out one by one.
    anordnung(const einsatzschema& schema, const folge& melodie, const partiturvorgaben& vorgaben, int grundton = -1,
              const satzform& form = satzform());

    // The title as printed: vorgaben.titel with its control characters blanked (titel_bereinigt).
    const std::string& titel() const { return m_titel; }
    // Whole notes per minute.
    int tempo() const { return m_tempo; }
    // Bars of every staff: the largest rhythmic distance plus the melody's length times the passes;
    // with a common ending the leader's bars alone.
    int takte() const { return m_takte; }
    // The bars (from 0) that end a pass of the leader other than its last: a double bar follows.
    const std::vector<int>& doppelstriche() const { return m_doppelstriche; }
    // True when all voices end together: each staff's last note is held with a fermata and the
    // score ends with a final bar line.
    bool schluss_gemeinsam() const { return m_schluss_gemeinsam; }
    const std::vector<notensystem>& notensysteme() const { return m_notensysteme; }

private:
    std::string m_titel;
    int m_tempo;
    int m_takte;
    std::vector<int> m_doppelstriche;
    bool m_schluss_gemeinsam;
    std::vector<notensystem> m_notensysteme;
};

// True when anzahl_instrumente names fit a canon of anzahl_stimmen voices: none, one for all,
// or one per staff.
bool instrumente_passen(std::size_t anzahl_instrumente, int anzahl_stimmen);

} // namespace kanonsatz
