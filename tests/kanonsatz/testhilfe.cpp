// Helpers of the composer's tests: fixtures, schemas, arrangements and the composer's start.
#include "testhilfe.h"

#include <algorithm>

namespace kanonsatz {

std::string vorlage(const std::string& name)
{
    // The conversion to std::string is what makes + a concatenation: two character arrays cannot
    // be added.
    return datei_lesen(std::string(KANONSATZ_TESTDATEN) + "/" + name);
}

partiturvorgaben beispielvorgaben()
{
    partiturvorgaben vorgaben;
    // The r ends the escape \xbc, since it is no hexadecimal digit; a letter from a to f there
    // would be read into the escape.
    vorgaben.titel = "Kanon\nf\xc3\xbcr \"Tom\" & 'Jerry' <\\{}> #(x) $y %z";
    vorgaben.tempo = 100;
    vorgaben.instrumente = {"flute", "acoustic grand", "cello"};
    vorgaben.schluessel_nach_lage = true;
    return vorgaben;
}

bool haelt_vorgaben(const std::vector<int>& melodie, int umfang, int wiederholungen, bool schluss)
{
    // REQUIRES: melodie is not empty, since the iterators, back() and front() are all
    // dereferenced.
    const auto [tief, hoch] = std::minmax_element(melodie.begin(), melodie.end());
    // With the lowest note -2 and the highest 3 the difference is 5, which umfang 5 still allows
    // and umfang 4 does not.
    if (umfang >= 0 && *hoch - *tief > umfang)
        return false;
    int lauf = 1;
    for (std::size_t i = 1; i < melodie.size(); ++i) {
        // Counts the current note too: for 3 3 3 lauf goes 1, 2, 3, so wiederholungen 2 fails at
        // the third note.
        lauf = melodie[i] == melodie[i - 1] ? lauf + 1 : 1;
        if (wiederholungen >= 0 && lauf > wiederholungen)
            return false;
    }
    return !schluss || melodie.back() == melodie.front();
}

std::vector<int> werte(const folge& melodie)
{
    std::vector<int> ergebnis;
    for (int i = 0; i < melodie.get_laenge(); ++i)
        ergebnis.push_back(melodie.get_wert(i));
    return ergebnis;
}

void fuellen(einsatzschema& schema, const paare& stimmen)
{
    for (std::size_t i = 0; i < stimmen.size(); ++i)
        schema.einfuegen(static_cast<int>(i), stimme(stimmen[i].first, stimmen[i].second));
}

anordnung anordnen(const paare& stimmen, const std::vector<int>& melodie, const partiturvorgaben& vorgaben,
                   int grundton, const satzform& form)
{
    // The schema is made for exactly as many voices as stimmen holds, which is what fuellen
    // requires.
    einsatzschema schema(static_cast<int>(stimmen.size()));
    fuellen(schema, stimmen);
    return anordnung(schema, folge(static_cast<int>(melodie.size()), melodie.data()), vorgaben, grundton, form);
}

aufruf satzaufruf(const std::string& arbeitsordner, const std::vector<std::string>& argumente,
                  const std::string& suchpfad)
{
    aufruf wie;
    wie.programm = KANONSATZ_PROGRAMM;
    wie.argumente = argumente;
    wie.arbeitsordner = arbeitsordner;
    wie.suchpfad = suchpfad;
    return wie;
}

} // namespace kanonsatz
