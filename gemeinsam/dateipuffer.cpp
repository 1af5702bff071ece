// The stream buffer over a file descriptor: buffered, short writes continued, EINTR retried.
#include "dateipuffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

dateipuffer::dateipuffer(int fd, bool pipe_still) : m_fd(fd), m_pipe_still(pipe_still), m_puffer(1 << 16)
{
    setp(m_puffer.data(), m_puffer.data() + m_puffer.size());
}

// What is still buffered goes out; a failure here can no longer be reported.
dateipuffer::~dateipuffer()
{
    leeren();
}

dateipuffer::int_type dateipuffer::overflow(int_type zeichen)
{
    if (!leeren())
        return traits_type::eof();
    if (!traits_type::eq_int_type(zeichen, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(zeichen);
        pbump(1);
    }
    return traits_type::not_eof(zeichen);
}

// Large pieces bypass the buffer, so that a listing in 64 KiB pieces is copied once.
std::streamsize dateipuffer::xsputn(const char* text, std::streamsize anzahl)
{
    const auto n = static_cast<std::size_t>(anzahl);
    if (n <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), text, n);
        pbump(static_cast<int>(n));
        return anzahl;
    }
    if (!leeren() || !schreiben(text, n))
        return 0;
    return anzahl;
}

int dateipuffer::sync()
{
    return leeren() ? 0 : -1;
}

bool dateipuffer::schreiben(const char* anfang, std::size_t rest)
{
    if (m_fehlernummer != 0)
        return false;
    while (rest > 0 && !m_geschlossen) {
        const ssize_t geschrieben = ::write(m_fd, anfang, rest);
        if (geschrieben < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE && m_pipe_still) {
                m_geschlossen = true;
                break;
            }
            m_fehlernummer = errno;
            return false;
        }
        anfang += geschrieben;
        rest -= static_cast<std::size_t>(geschrieben);
        m_geschrieben += geschrieben;
    }
    constexpr off_t abschnitt = off_t{8} << 20;
    if (m_fortlaufend && m_geschrieben - m_angestossen >= abschnitt) {
        // A failure here shows again in the final fsync, which reports it.
        ::sync_file_range(m_fd, m_angestossen, m_geschrieben - m_angestossen, SYNC_FILE_RANGE_WRITE);
        m_angestossen = m_geschrieben;
    }
    return true;
}

bool dateipuffer::leeren()
{
    const bool gut = schreiben(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(m_puffer.data(), m_puffer.data() + m_puffer.size());
    return gut;
}
