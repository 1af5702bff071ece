// Working folders and program runs for the end-to-end tests.
#include "werkstatt.h"

#include <cctype>
#include <filesystem>

ergebnis werkstatt::fuehre_aus(const std::vector<std::string>& befehl, const std::string& eingabe,
                               const std::vector<std::pair<std::string, std::string>>& umgebung) const
{
    aufruf wie;
    // An empty `befehl` throws std::out_of_range here, before the iterator arithmetic on the next
    // line could step past the end.
    wie.programm = befehl.at(0);
    wie.argumente.assign(befehl.begin() + 1, befehl.end());
    wie.arbeitsordner = pfad();
    wie.eingabe = eingabe;
    wie.umgebung = umgebung;
    wie.fehler_zur_ausgabe = true;
    return starten(wie);
}

bool werkstatt::gibt_es(const std::string& name) const
{
    // With the error code passed in, a failed lookup yields false instead of throwing.
    std::error_code fehler;
    return std::filesystem::exists(m_ordner.datei(name), fehler);
}

bool lilypond_erfolgreich(const std::string& protokoll)
{
    std::string klein = protokoll;
    // The cast to unsigned char keeps bytes above 127, as in UTF-8 text, within the range
    // std::tolower accepts.
    for (char& c : klein)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return protokoll.find("Success: compilation successfully completed") != std::string::npos &&
           klein.find("error") == std::string::npos && klein.find("warning") == std::string::npos;
}

std::vector<std::string> zwischen(const std::string& text, const std::string& vorn, const std::string& hinten)
{
    std::vector<std::string> stuecke;
    for (std::string::size_type anfang = text.find(vorn); anfang != std::string::npos;
         anfang = text.find(vorn, anfang)) {
        anfang += vorn.size();
        const std::string::size_type ende = text.find(hinten, anfang);
        // No later piece could be closed either, so the unfinished one is dropped.
        if (ende == std::string::npos)
            break;
        stuecke.push_back(text.substr(anfang, ende - anfang));
        // Resuming at `hinten`, not after it, lets it also open the next piece: "<a>1<a>2<"
        // between "<a>" and "<" gives "1" and "2".
        anfang = ende;
    }
    return stuecke;
}
