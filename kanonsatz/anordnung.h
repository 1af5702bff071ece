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

// A value, copied member by member; it keeps nothing of the schema or melody it was made from.
// Every staff holds takte() bars: its leading rests, one whole note per melody value, its
// trailing rests; the whole canon is centred around middle c.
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
    };

    // Lays out the canon of schema and melodie; the schema is only read. The staves go from the
    // highest voice down, of equal positions the earlier entry first; voices that tie keep
    // their order. REQUIRES: vorgaben.instrumente holds 0, 1 or
    // schema.get_anzahl_stimmen() names (instrumente_passen), each known to midi_programm, and
    // vorgaben.titel is well-formed UTF-8. grundton 0 (c) to 6 (h): the leader's first note
    // has that pitch class, in the octave nearest to the centring; -1: the centring alone.
    anordnung(const einsatzschema& schema, const folge& melodie, const partiturvorgaben& vorgaben, int grundton = -1);

    // The title as printed: vorgaben.titel with its control characters blanked (titel_bereinigt).
    const std::string& titel() const { return m_titel; }
    // Whole notes per minute.
    int tempo() const { return m_tempo; }
    // Bars of every staff: the largest rhythmic distance plus the melody's length.
    int takte() const { return m_takte; }
    const std::vector<notensystem>& notensysteme() const { return m_notensysteme; }

private:
    std::string m_titel;
    int m_tempo;
    int m_takte;
    std::vector<notensystem> m_notensysteme;
};

// True when anzahl_instrumente names fit a canon of anzahl_stimmen voices: none, one for all,
// or one per staff.
bool instrumente_passen(std::size_t anzahl_instrumente, int anzahl_stimmen);

} // namespace kanonsatz
