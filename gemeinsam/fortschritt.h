// One updating line on a terminal for a stage that runs long, so that a user sees it work;
// nothing at all when there is no terminal, so that transcripts stay as they are.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

// Shows "<stufe>: <erledigt> von <gesamt> <einheit>" (or without "von" when the total is not
// known) once the stage has run longer than about two seconds, updated a few times a second,
// and erases it when the stage ends. Not copied: one line belongs to one stage.
class fortschritt
{
public:
    // terminal: where the line goes, or nullptr for no line (fortschritt_terminal()).
    // gesamt: the units of the whole stage, 0 when not known.
    fortschritt(std::ostream* terminal, std::string stufe, std::string einheit, long gesamt = 0);
    ~fortschritt();
    fortschritt(const fortschritt&) = delete;
    fortschritt& operator=(const fortschritt&) = delete;

    // Cheap enough for every unit of work: looks at the clock on fewer calls the more often it
    // is called, about once a millisecond.
    void melden(long erledigt)
    {
        if (m_terminal != nullptr && (++m_aufrufe & m_maske) == 0)
            zeigen(erledigt);
    }

private:
    void zeigen(long erledigt);

    std::ostream* m_terminal;
    std::string m_stufe;
    std::string m_einheit;
    long m_gesamt;
    unsigned m_aufrufe = 0;
    unsigned m_maske = 0; // the clock is read when the low bits of m_aufrufe are all 0
    bool m_sichtbar = false;
    std::chrono::steady_clock::time_point m_anfang;
    std::chrono::steady_clock::time_point m_zuletzt;  // last time the line was written
    std::chrono::steady_clock::time_point m_geprueft; // last time the clock was read
};

// &std::cerr when standard error is a terminal, else nullptr; asked once at the program's edge.
std::ostream* fortschritt_terminal();
