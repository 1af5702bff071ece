// Hilfen der Komponistentests: frische Arbeitsordner, Dateien als Text, Vorlagen aus daten/.
#ifndef KANONSATZ_TESTHILFE_H
#define KANONSATZ_TESTHILFE_H

#include <functional>
#include <string>

// Ein frischer Ordner unter /tmp, der mit dem Objekt samt Inhalt verschwindet.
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

// Inhalt einer Datei, hoechstens 1 MiB; "<fehlt>" fuer eine nicht lesbare.
std::string datei_lesen(const std::string& pfad);
void datei_schreiben(const std::string& pfad, const std::string& inhalt);
bool existiert(const std::string& pfad);
// Eine Vorlage aus tests/kanonsatz/daten.
std::string vorlage(const std::string& name);

// Fuehrt aktion in einem Kindprozess aus und wartet auf ihn. Das Tempo steht nur im ersten
// Notensystem eines Prozesses; so beginnt jede Partitur eines Tests wie ein neuer Programmlauf.
void im_kindprozess(const std::function<void()>& aktion);

#endif
