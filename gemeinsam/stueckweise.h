// A writer that collects text in pieces of 64 KiB and hands each piece to its stream in one
// write, so that a listing or graph file of millions of lines costs neither a flush per line
// nor the whole text in memory.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>

class dateipuffer;

// Numbers come out as a stream with its default formatting writes an int or a long long. leeren() flushes the
// stream; the destructor writes what is left without flushing. offen() turns false once the
// stream failed or its reader went away, so a writer can stop early. REQUIRES: the stream
// outlives the writer.
class stueckweise
{
public:
    explicit stueckweise(std::ostream& aus);
    ~stueckweise() { schreiben(); }
    stueckweise(const stueckweise&) = delete;
    stueckweise& operator=(const stueckweise&) = delete;

    stueckweise& operator<<(const char* text) { return anhaengen(text, std::strlen(text)); }
    // A piece of a piece's size or more goes to the stream in one write, after what is collected.
    stueckweise& operator<<(const std::string& text)
    {
        if (text.size() < groesse) {
            return anhaengen(text.data(), text.size());
        }
        schreiben();
        m_aus.write(text.data(), static_cast<std::streamsize>(text.size()));
        return *this;
    }
    stueckweise& operator<<(char zeichen)
    {
        platz(1);
        m_puffer[m_fuellung++] = zeichen;
        return *this;
    }
    stueckweise& operator<<(int zahl) { return ganze_zahl(zahl); }
    stueckweise& operator<<(long long zahl) { return ganze_zahl(zahl); }

    // False once a piece could not be written or nobody reads what follows (a closed pipe).
    bool offen() const;

    // Writes what is collected and flushes the stream.
    void leeren()
    {
        schreiben();
        m_aus.flush();
    }

private:
    static constexpr std::size_t groesse = 1 << 16;

    stueckweise& anhaengen(const char* text, std::size_t n)
    {
        while (n > 0) {
            platz(1);
            const std::size_t stueck = std::min(n, groesse - m_fuellung);
            std::memcpy(m_puffer + m_fuellung, text, stueck);
            m_fuellung += stueck;
            text += stueck;
            n -= stueck;
        }
        return *this;
    }

    template <typename T>
    stueckweise& ganze_zahl(T zahl)
    {
        platz(21);
        m_fuellung =
            static_cast<std::size_t>(std::to_chars(m_puffer + m_fuellung, m_puffer + groesse, zahl).ptr - m_puffer);
        return *this;
    }

    void platz(std::size_t n)
    {
        if (m_fuellung + n > groesse) {
            schreiben();
        }
    }
    void schreiben()
    {
        m_aus.write(m_puffer, static_cast<std::streamsize>(m_fuellung));
        m_fuellung = 0;
    }

    std::ostream& m_aus;
    const dateipuffer* m_puffer_von_aus; // the stream's buffer when it can tell a closed pipe, else null
    std::size_t m_fuellung = 0;
    char m_puffer[groesse];
};
