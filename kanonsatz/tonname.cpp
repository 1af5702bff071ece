// Note names and MIDI numbers of diatonic pitches.
#include "tonname.h"

#include "namen.h"

namespace kanonsatz {

int oktave_von(int tonhoehe)
{
    return tonhoehe >= 0 ? tonhoehe / 7 : -((-(tonhoehe + 1)) / 7) - 1;
}

// The remainder itself, not tonhoehe - 7 * octave, which overflows near the ends of int.
int stufe_von(int tonhoehe)
{
    const int rest = tonhoehe % 7;
    return rest < 0 ? rest + 7 : rest;
}

// Octave 0 (c' to b') carries one apostrophe, octave -1 (c to b) no mark.
std::string tonname(int tonhoehe)
{
    const int zeichen = oktave_von(tonhoehe) + 1;
    std::string name(1, tonbuchstabe(stufe_von(tonhoehe)));
    if (zeichen > 0)
        name.append(static_cast<std::size_t>(zeichen), '\'');
    else
        name.append(static_cast<std::size_t>(-static_cast<long>(zeichen)), ',');
    return name;
}

namespace {
const std::string deutsche_buchstaben = "cdefgah";
} // namespace

char deutscher_tonbuchstabe(int stufe)
{
    return deutsche_buchstaben[static_cast<std::size_t>(stufe)];
}

int stufe_von_deutschem_namen(const std::string& name)
{
    return name.size() == 1 && deutsche_buchstaben.find(name[0]) != std::string::npos
               ? static_cast<int>(deutsche_buchstaben.find(name[0]))
               : -1;
}

long midi_tonnummer(int tonhoehe)
{
    static const int halbtoene[] = {0, 2, 4, 5, 7, 9, 11};
    return 60 + 12L * oktave_von(tonhoehe) + halbtoene[stufe_von(tonhoehe)];
}

} // namespace kanonsatz
