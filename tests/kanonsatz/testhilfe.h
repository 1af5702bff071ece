// Hilfen der Komponistentests: Vorlagen aus daten/ und Kindprozesse; Ordner und Dateien aus ordner.h.
#ifndef KANONSATZ_TESTHILFE_H
#define KANONSATZ_TESTHILFE_H

#include <functional>
#include <string>

#include "ordner.h"

// Eine Vorlage aus tests/kanonsatz/daten.
std::string vorlage(const std::string& name);

// Fuehrt aktion in einem Kindprozess aus und wartet auf ihn. Das Tempo steht nur im ersten
// Notensystem eines Prozesses; so beginnt jede Partitur eines Tests wie ein neuer Programmlauf.
void im_kindprozess(const std::function<void()>& aktion);

#endif
