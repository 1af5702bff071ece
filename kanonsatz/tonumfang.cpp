// The range checks of the arranged canon: notes far beyond MIDI's range refuse the run, notes
// just beyond it (or below MusicXML's octave 0) get a warning.
#include "tonumfang.h"

#include <algorithm>
#include <string>

#include "tonname.h"

namespace kanonsatz {

namespace {

// Notes further than two octaves outside MIDI's 0 to 127 are refused: their names grow with
// their octave, so a melody climbing without end would make a score quadratic in its length.
const long tiefster_erlaubter_ton = -24;
const long hoechster_erlaubter_ton = 151;

// The lowest and the highest note of a staff beyond [unten, oben], as a warning's words, or
// empty when the staff stays inside.
std::string ausserhalb(const anordnung::notensystem& system, long unten, long oben)
{
    if (system.toene.empty())
        return "";
    const auto grenzen = std::minmax_element(system.toene.begin(), system.toene.end());
    const auto benennen = [](int ton) { return tonname(ton) + " (MIDI " + std::to_string(midi_tonnummer(ton)) + ")"; };
    const bool zu_tief = midi_tonnummer(*grenzen.first) < unten;
    const bool zu_hoch = midi_tonnummer(*grenzen.second) > oben;
    if (zu_tief && zu_hoch)
        return "reicht bis zu den Toenen " + benennen(*grenzen.first) + " und " + benennen(*grenzen.second);
    if (zu_tief || zu_hoch)
        return "reicht bis zum Ton " + benennen(zu_tief ? *grenzen.first : *grenzen.second);
    return "";
}

// The note of the staff beyond the limit `grenze` (below it when `unten`) nearest to it, or
// nullptr when none lies beyond. The nearest, since a centred canon may begin far out.
const int* naechster_jenseits(const anordnung::notensystem& system, long grenze, bool unten)
{
    const int* naechster = nullptr;
    for (const int& ton : system.toene) {
        const long midi = midi_tonnummer(ton);
        if ((unten ? midi < grenze : midi > grenze) &&
            (naechster == nullptr || (unten ? ton > *naechster : ton < *naechster)))
            naechster = &ton;
    }
    return naechster;
}

} // namespace

bool tonumfang_begrenzt(const anordnung& satz, std::ostream& meldungen)
{
    bool begrenzt = true;
    for (const anordnung::notensystem& system : satz.notensysteme()) {
        for (const bool unten : {true, false}) {
            const int* ton =
                naechster_jenseits(system, unten ? tiefster_erlaubter_ton : hoechster_erlaubter_ton, unten);
            if (ton == nullptr)
                continue;
            meldungen << "kanonsatz: Stimme " << system.stimme << " reicht mit dem Ton " << tonname(*ton) << " (MIDI "
                      << midi_tonnummer(*ton) << ") mehr als zwei Oktaven " << (unten ? "unter" : "ueber")
                      << " den MIDI-Bereich 0 bis 127 (erlaubt: MIDI " << tiefster_erlaubter_ton << " bis "
                      << hoechster_erlaubter_ton << "); mit --umfang bleibt die Melodie enger." << std::endl;
            begrenzt = false;
        }
    }
    return begrenzt;
}

void tonumfang_pruefen(const anordnung& satz, bool musicxml, std::ostream& meldungen)
{
    for (const anordnung::notensystem& system : satz.notensysteme()) {
        const std::string midi = ausserhalb(system, 0, 127);
        if (!midi.empty()) {
            meldungen << "Warnung: Stimme " << system.stimme << " " << midi
                      << ", ausserhalb des MIDI-Bereichs 0 bis 127." << std::endl;
            continue;
        }
        // MusicXML counts octaves from 0 to 9, C0 (MIDI 12) to B9 (MIDI 131).
        const std::string oktaven = musicxml ? ausserhalb(system, 12, 131) : "";
        if (!oktaven.empty())
            meldungen << "Warnung: Stimme " << system.stimme << " " << oktaven
                      << ", unter den Oktaven 0 bis 9 von MusicXML (ab C0, MIDI 12)." << std::endl;
    }
}

} // namespace kanonsatz
