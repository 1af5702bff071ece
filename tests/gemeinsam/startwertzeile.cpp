// The seed line of kanonsatz: checked in its exact form and split off.
#include "startwertzeile.h"

namespace {

const std::string sicher = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./:=,+-";

// The word as the rule writes it for the shell.
std::string zitiert(const std::string& wort)
{
    if (!wort.empty() && wort.find_first_not_of(sicher) == std::string::npos)
        return wort;
    std::string text = "'";
    for (char zeichen : wort) {
        if (zeichen == '\'')
            text += "'\\''";
        else
            text += zeichen;
    }
    return text + "'";
}

// Splits `befehl` into words as a POSIX shell does for bare words, single quotes and a
// backslash outside quotes. False for text no shell reads so, or a word the rule would not
// write in that form.
bool woerter_lesen(const std::string& befehl, std::vector<std::string>& woerter)
{
    std::string::size_type i = 0;
    while (i < befehl.size()) {
        const std::string::size_type anfang = i;
        std::string wort;
        while (i < befehl.size() && befehl[i] != ' ') {
            if (befehl[i] == '\'') {
                const std::string::size_type ende = befehl.find('\'', i + 1);
                if (ende == std::string::npos)
                    return false;
                wort += befehl.substr(i + 1, ende - i - 1);
                i = ende + 1;
            } else if (befehl[i] == '\\' && i + 1 < befehl.size()) {
                wort += befehl[i + 1];
                i += 2;
            } else {
                wort += befehl[i++];
            }
        }
        if (befehl.substr(anfang, i - anfang) != zitiert(wort))
            return false;
        woerter.push_back(wort);
        if (i < befehl.size() && ++i == befehl.size())
            return false; // a blank at the end
    }
    return true;
}

// The end of the first line, a line end inside single quotes (a quoted word may hold one) not
// counted; npos when there is none.
std::string::size_type zeilenende(const std::string& text)
{
    bool zitiert = false;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        if (text[i] == '\'')
            zitiert = !zitiert;
        else if (text[i] == '\\' && !zitiert)
            ++i;
        else if (text[i] == '\n' && !zitiert)
            return i;
    }
    return std::string::npos;
}

} // namespace

std::string ohne_startwertzeile(const std::string& meldungen, std::uint32_t* startwert,
                                std::vector<std::string>* wiederholung)
{
    const std::string fehlt = "<keine Startwertzeile>" + meldungen;
    const std::string::size_type ende = zeilenende(meldungen);
    const std::string anfang = "Startwert ";
    if (ende == std::string::npos || meldungen.compare(0, anfang.size(), anfang) != 0)
        return fehlt;
    const std::string::size_type zahlende = meldungen.find_first_not_of("0123456789", anfang.size());
    const std::string zahl = meldungen.substr(anfang.size(), zahlende - anfang.size());
    if (zahl.empty() || zahl.size() > 10 || (zahl.size() > 1 && zahl[0] == '0') || std::stoull(zahl) > UINT32_MAX)
        return fehlt;
    const std::string zeile = meldungen.substr(0, ende);
    const std::string vorn = anfang + zahl + " (wiederholen mit: kanonsatz";
    const std::string hinten = " --startwert " + zahl + ")";
    if (zeile.size() < vorn.size() + hinten.size() || zeile.compare(0, vorn.size(), vorn) != 0 ||
        zeile.compare(zeile.size() - hinten.size(), hinten.size(), hinten) != 0)
        return fehlt;
    const std::string mitte = zeile.substr(vorn.size(), zeile.size() - vorn.size() - hinten.size());
    std::vector<std::string> woerter;
    if (!mitte.empty() && (mitte.size() < 2 || mitte[0] != ' ' || !woerter_lesen(mitte.substr(1), woerter)))
        return fehlt;
    if (startwert != nullptr)
        *startwert = static_cast<std::uint32_t>(std::stoull(zahl));
    if (wiederholung != nullptr) {
        woerter.insert(woerter.end(), {"--startwert", zahl});
        *wiederholung = woerter;
    }
    return meldungen.substr(ende + 1);
}
