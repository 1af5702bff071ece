// The builder's progress line caught as text: a stream the stages write their updating line to
// (carriage return, erase-line, text), and the line as it stands, readable from another thread.
#pragma once

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace kanonweb {

class fortschrittszeile
{
public:
    fortschrittszeile() = default;
    fortschrittszeile(const fortschrittszeile&) = delete;
    fortschrittszeile& operator=(const fortschrittszeile&) = delete;

    // The stream the builder's progress line goes to.
    std::ostream& strom() { return m_strom; }

    // The line as it stands now, after `vorne`, the stage the server names (the pool tried).
    std::string stand() const { return m_puffer.stand(); }
    void vorne_setzen(const std::string& vorne) { m_puffer.vorne_setzen(vorne); }

private:
    // Keeps the text after the last carriage return, without the erase-line sequence.
    class zeilenpuffer : public std::streambuf
    {
    public:
        std::string stand() const
        {
            const std::lock_guard<std::mutex> sperre(m_sperre);
            return m_vorne + m_zeile;
        }
        void vorne_setzen(const std::string& vorne)
        {
            const std::lock_guard<std::mutex> sperre(m_sperre);
            m_vorne = vorne;
            m_zeile.clear();
        }

    protected:
        int_type overflow(int_type zeichen) override
        {
            if (traits_type::eq_int_type(zeichen, traits_type::eof()))
                return traits_type::not_eof(zeichen);
            const std::lock_guard<std::mutex> sperre(m_sperre);
            const char c = traits_type::to_char_type(zeichen);
            if (c == '\r')
                m_zeile.clear();
            else
                m_zeile += c;
            if (m_zeile == "\033[K")
                m_zeile.clear();
            return zeichen;
        }

    private:
        mutable std::mutex m_sperre;
        std::string m_vorne;
        std::string m_zeile;
    };

    zeilenpuffer m_puffer;
    std::ostream m_strom{&m_puffer};
};

} // namespace kanonweb
