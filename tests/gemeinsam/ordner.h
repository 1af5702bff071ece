// Hilfen mehrerer Testprogramme: ein frischer Arbeitsordner und ganze Dateien als Text.
#ifndef KANON_TESTS_ORDNER_H
#define KANON_TESTS_ORDNER_H

#include <cstddef>
#include <string>

// Schranke beim Lesen, gegen Geraetedateien wie /dev/full, die ohne Ende Zeichen liefern.
constexpr std::size_t groesste_gelesene_datei = 1 << 20;

// Ein frischer Ordner unter /tmp, fuer jeden lesbar (auch fuer einen Benutzer ohne Rechte), der
// mit dem Objekt samt Inhalt verschwindet, auch wenn ein Test ihm das Schreibrecht nahm.
class temp_ordner
{
public:
    temp_ordner();
    ~temp_ordner();
    temp_ordner(const temp_ordner&) = delete;
    temp_ordner& operator=(const temp_ordner&) = delete;

    const std::string& pfad() const { return m_pfad; }
    std::string datei(const std::string& name) const { return m_pfad + "/" + name; }

private:
    std::string m_pfad;
};

// Inhalt einer Datei, hoechstens groesste_gelesene_datei Bytes; "<fehlt>" fuer eine nicht lesbare.
std::string datei_lesen(const std::string& pfad);
void datei_schreiben(const std::string& pfad, const std::string& inhalt);
// Wahr, wenn unter dem Pfad irgendetwas steht, auch eine Verknuepfung ins Leere.
bool existiert(const std::string& pfad);

#endif
