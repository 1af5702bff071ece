// The seed line of kanonsatz: checked in its exact form and split off.
#include "startwertzeile.h"

std::string ohne_startwertzeile(const std::string& meldungen, std::uint32_t* startwert)
{
    const std::string fehlt = "<keine Startwertzeile>" + meldungen;
    const std::string::size_type ende = meldungen.find('\n');
    const std::string anfang = "Startwert ";
    if (ende == std::string::npos || meldungen.compare(0, anfang.size(), anfang) != 0)
        return fehlt;
    const std::string::size_type zahlende = meldungen.find_first_not_of("0123456789", anfang.size());
    const std::string zahl = meldungen.substr(anfang.size(), zahlende - anfang.size());
    if (zahl.empty() || zahl.size() > 10 || (zahl.size() > 1 && zahl[0] == '0') || std::stoull(zahl) > UINT32_MAX)
        return fehlt;
    if (meldungen.substr(0, ende) != anfang + zahl + " (wiederholen mit: kanonsatz --startwert " + zahl + ")")
        return fehlt;
    if (startwert != nullptr)
        *startwert = static_cast<std::uint32_t>(std::stoull(zahl));
    return meldungen.substr(ende + 1);
}
