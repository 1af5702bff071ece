// Reader of standard MIDI files (format 0 and 1) for the end-to-end tests: turns the file that
// lilypond renders into tracks of notes, tempo changes, program changes and names.
#pragma once

#include <string>
#include <vector>

// One sounding note: from its note on to its note off, times in ticks from the track's start.
struct midi_note {
    long beginn;
    long ende;
    int kanal;
    int tonhoehe; // MIDI note number, 60 = middle c
};

// A value that an event set at a tick (set tempo, program change).
struct midi_wert {
    long zeit;
    int kanal; // -1 for meta events, which belong to no channel
    long wert;
};

// Everything of one track that the checks need; other events are read and passed over.
struct midi_spur {
    std::string name;                 // meta event 0x03, sequence or track name
    std::string instrument;           // meta event 0x04, instrument name
    std::vector<midi_wert> tempi;     // meta event 0x51, microseconds per quarter note
    std::vector<midi_wert> programme; // program change, zero-based General MIDI number
    std::vector<midi_wert> taktarten; // meta event 0x58: numerator * 100 + power of two of the denominator
    std::vector<midi_note> noten;     // in order of their note off
    long ende = 0;                    // tick of the end-of-track event
};

struct midi_datei {
    int format = 0;
    int teilung = 0; // ticks per quarter note
    std::vector<midi_spur> spuren;
};

// Decodes the bytes of a standard MIDI file into `datei`. Returns true on success; otherwise
// false, with a German message naming the fault and its byte offset in `fehler`.
bool lies_midi(const std::string& bytes, midi_datei& datei, std::string& fehler);

// Reads the file at `pfad` and decodes it as lies_midi does.
bool lies_midi_datei(const std::string& pfad, midi_datei& datei, std::string& fehler);
