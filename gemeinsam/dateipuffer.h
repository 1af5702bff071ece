// A write-only stream buffer over a file descriptor that it does not own: every write is
// checked, the errno of the first failure is kept, and a closed pipe can be taken quietly.
#pragma once

#include <streambuf>
#include <sys/types.h>
#include <vector>

class dateipuffer : public std::streambuf
{
public:
    // With pipe_still a write into a pipe whose reader has gone (EPIPE) is no failure: the
    // rest is dropped quietly and geschlossen() says so. REQUIRES: fd stays open while in use.
    explicit dateipuffer(int fd, bool pipe_still = false);
    ~dateipuffer() override;
    dateipuffer(const dateipuffer&) = delete;
    dateipuffer& operator=(const dateipuffer&) = delete;

    // errno of the first write that failed, 0 while none did; from then on every flush fails.
    int fehlernummer() const { return m_fehlernummer; }
    // True when the reader of the pipe went away (only with pipe_still).
    bool geschlossen() const { return m_geschlossen; }
    // For a regular file that is synced once written: every 8 MiB written, the writeback of those
    // bytes is started, so that the final fsync has little left to wait for.
    void fortlaufend_sichern() { m_fortlaufend = true; }

protected:
    int_type overflow(int_type zeichen) override;
    std::streamsize xsputn(const char* text, std::streamsize anzahl) override;
    int sync() override;

private:
    bool schreiben(const char* anfang, std::size_t rest);
    bool leeren();

    int m_fd;
    bool m_pipe_still;
    bool m_geschlossen = false;
    bool m_fortlaufend = false;
    off_t m_geschrieben = 0; // bytes written so far
    off_t m_angestossen = 0; // bytes whose writeback was started
    int m_fehlernummer = 0;
    std::vector<char> m_puffer;
};
