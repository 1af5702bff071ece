// Fuzz target of the builder: a byte string as standard input of the whole dialogue.
// To keep every input within milliseconds the target bounds the search in two ways, both
// by watching the transcript: an answer to "Groesster Sprung?" is mapped onto the leaps
// 1 to 3 (each digit 4 to 9 becomes digit % 4, so range errors stay reachable), and the
// input ends after the third "Neuer Kanon? (j/n)". Input is handed over byte by byte, so
// the mapping always applies to exactly the bytes read after the prompt.
// The target works in a temporary folder of its own: give corpus and artifact paths absolute.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "programm.h"
#include "ordner.h"

using namespace kanongraph;

namespace {

const int groesste_kanonzahl = 3;

// What the transcript said last, as far as the input cares.
struct dialoglage {
    bool sprung_gefragt = false; // between "Groesster Sprung?" and the next question
    int neue_kanon_fragen = 0;
};

// The transcript: keeps it for the checks and follows the prompts.
class mitschrift : public std::streambuf
{
public:
    explicit mitschrift(dialoglage& lage) : m_lage(lage) {}
    const std::string& text() const { return m_text; }

protected:
    int_type overflow(int_type zeichen) override
    {
        if (traits_type::eq_int_type(zeichen, traits_type::eof()))
            return traits_type::not_eof(zeichen);
        m_text.push_back(traits_type::to_char_type(zeichen));
        if (zeichen == '\n')
            zeile_beendet();
        return zeichen;
    }

private:
    void zeile_beendet()
    {
        const std::size_t anfang = m_text.rfind('\n', m_text.size() - 2);
        const std::string zeile = m_text.substr(anfang == std::string::npos ? 0 : anfang + 1);
        if (zeile == "Groesster Sprung?\n")
            m_lage.sprung_gefragt = true;
        else if (zeile != "Eingabe zu klein\n" && zeile != "Eingabe zu gro\x81\xDF\n")
            m_lage.sprung_gefragt = false;
        if (zeile == "Neuer Kanon? (j/n)\n")
            ++m_lage.neue_kanon_fragen;
    }

    dialoglage& m_lage;
    std::string m_text;
};

// The fuzz input as standard input, one byte per read, with the mapping above.
class eingabe_der_reihe_nach : public std::streambuf
{
public:
    eingabe_der_reihe_nach(const std::uint8_t* daten, std::size_t groesse, const dialoglage& lage)
        : m_daten(daten), m_groesse(groesse), m_lage(lage)
    {
    }

protected:
    int_type underflow() override
    {
        if (m_position >= m_groesse || m_lage.neue_kanon_fragen >= groesste_kanonzahl)
            return traits_type::eof();
        m_zeichen = static_cast<char>(m_daten[m_position++]);
        if (m_lage.sprung_gefragt && m_zeichen >= '4' && m_zeichen <= '9')
            m_zeichen = static_cast<char>('0' + (m_zeichen - '0') % 4);
        setg(&m_zeichen, &m_zeichen, &m_zeichen + 1);
        return traits_type::to_int_type(m_zeichen);
    }

private:
    const std::uint8_t* m_daten;
    std::size_t m_groesse;
    std::size_t m_position = 0;
    const dialoglage& m_lage;
    char m_zeichen = 0;
};

// The transcript of a run ends with a prompt or a message line, never in the middle of one.
void ausgang_pruefen(int status, const mitschrift& aus, const std::string& meldungen)
{
    if (status < 0 || status > 2)
        std::abort();
    if (!aus.text().empty() && aus.text().back() != '\n')
        std::abort();
    if (!meldungen.empty() && meldungen.back() != '\n')
        std::abort();
    if (status == 2 && meldungen.find("Eingabe vorzeitig beendet\n") == std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    in_temp_ordner_wechseln("kanongraph_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    dialoglage lage;
    eingabe_der_reihe_nach eingabe_puffer(daten, groesse, lage);
    mitschrift ausgabe_puffer(lage);
    std::istream eingabe(&eingabe_puffer);
    std::ostream ausgabe(&ausgabe_puffer);
    std::ostringstream meldungen;
    std::remove("graphendatei.txt");
    const int status = kanongraph_ausfuehren(eingabe, ausgabe, meldungen);
    ausgang_pruefen(status, ausgabe_puffer, meldungen.str());
    return 0;
}
