// Hilfen der Komponistentests: Vorlagen und Kindprozesse.
#include "testhilfe.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

std::string vorlage(const std::string& name)
{
    return datei_lesen(std::string(KANONSATZ_TESTDATEN) + "/" + name);
}

void im_kindprozess(const std::function<void()>& aktion)
{
    const pid_t kind = fork();
    ASSERT_NE(kind, -1);
    if (kind == 0) {
        aktion();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
