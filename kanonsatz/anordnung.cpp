// Laying out the canon: order of the staves, centring, rests, clefs and instruments.
#include "anordnung.h"

#include <algorithm>
#include <numeric>

#include "midi_instrumente.h"
#include "titel.h"
#include "tonname.h"

namespace kanonsatz {

namespace {

// The clef of a voice at `lage` steps from the schema's middle, or, by its notes, the bass
// clef when more than half of them lie below middle c.
notenschluessel schluessel_waehlen(const std::vector<int>& toene, int lage, bool nach_lage)
{
    if (!nach_lage)
        return lage < 0 ? notenschluessel::bassschluessel : notenschluessel::violinschluessel;
    const auto darunter = std::count_if(toene.begin(), toene.end(), [](int ton) { return ton < 0; });
    return 2 * static_cast<std::size_t>(darunter) > toene.size() ? notenschluessel::bassschluessel
                                                                 : notenschluessel::violinschluessel;
}

// The shift of the canon: the centring's, or, with a Grundton, the one nearest to it that puts
// the leader's first note (value 0 less the shift) on the Grundton's pitch class.
int versatz_fuer(int zentriert, int grundton)
{
    if (grundton < 0)
        return zentriert;
    const int bis_dahin = stufe_von(-grundton - zentriert);
    return zentriert + (bis_dahin <= 3 ? bis_dahin : bis_dahin - 7);
}

// The number of an entry: 1 for the first, counting each distinct rhythmic distance once.
int einsatznummer(const einsatzschema& schema, int einsatz)
{
    std::vector<int> frueher;
    for (int i = 0; i < schema.get_anzahl_stimmen(); ++i)
        if (schema.get_stimme_rhythmischer_abstand(i) < einsatz)
            frueher.push_back(schema.get_stimme_rhythmischer_abstand(i));
    std::sort(frueher.begin(), frueher.end());
    return static_cast<int>(std::unique(frueher.begin(), frueher.end()) - frueher.begin()) + 1;
}

} // namespace

anordnung::anordnung(const einsatzschema& schema, const folge& melodie, const partiturvorgaben& vorgaben, int grundton,
                     const satzform& form)
    : m_titel(titel_bereinigt(vorgaben.titel)), m_tempo(vorgaben.tempo),
      m_takte((form.schluss_gemeinsam ? 0 : schema.get_max_abstand()) + form.durchlaeufe * melodie.get_laenge()),
      m_schluss_gemeinsam(form.schluss_gemeinsam)
{
    const int anzahl = schema.get_anzahl_stimmen();
    // The staves' order, descending by rank and stable, with each voice's place in the file.
    std::vector<int> reihenfolge(static_cast<std::size_t>(anzahl));
    std::iota(reihenfolge.begin(), reihenfolge.end(), 0);
    const auto stimme_von = [&schema](int i) {
        return stimme(schema.get_stimme_rhythmischer_abstand(i), schema.get_stimme_intervallischer_abstand(i));
    };
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(),
                     [&](int a, int b) { return stimme_von(b) < stimme_von(a); });
    for (int p = 1; p < form.durchlaeufe; ++p)
        m_doppelstriche.push_back(p * melodie.get_laenge() - 1);

    const int mitte = schema.get_mitte();
    const int versatz = versatz_fuer(melodie.get_mittelposition() + mitte, grundton);
    const int fuehrung_noten = form.durchlaeufe * melodie.get_laenge();
    for (std::size_t s = 0; s < reihenfolge.size(); ++s) {
        const int index = reihenfolge[s];
        const int lage = schema.get_stimme_intervallischer_abstand(index);
        const int einsatz = schema.get_stimme_rhythmischer_abstand(index);
        notensystem system;
        system.stimme = index + 1;
        system.name = "Stimme " + std::to_string(index + 1);
        system.pausen_vorher = einsatz;
        const int noten = form.schluss_gemeinsam ? std::max(fuehrung_noten - einsatz, 0) : fuehrung_noten;
        for (int j = 0; j < noten; ++j)
            system.toene.push_back(melodie.get_wert(j % melodie.get_laenge()) + lage - versatz);
        system.pausen_nachher = form.schluss_gemeinsam ? m_takte - einsatz - noten : schema.get_max_abstand() - einsatz;
        system.schluessel = schluessel_waehlen(system.toene, lage - mitte, vorgaben.schluessel_nach_lage);
        system.instrument = vorgaben.instrumente.empty()       ? standardinstrument
                            : vorgaben.instrumente.size() == 1 ? vorgaben.instrumente[0]
                                                               : vorgaben.instrumente[s];
        if (form.rund)
            system.einsatzzeichen = einsatznummer(schema, einsatz);
        m_notensysteme.push_back(std::move(system));
    }
}

bool instrumente_passen(std::size_t anzahl_instrumente, int anzahl_stimmen)
{
    return anzahl_instrumente <= 1 || anzahl_instrumente == static_cast<std::size_t>(anzahl_stimmen);
}

} // namespace kanonsatz
