// Listing and graph file of the builder.
#include "ausgabe.h"

#include "bauplatz.h"
#include "datei_ersetzen.h"
#include "dateipuffer.h"
#include "einstellungen.h"
#include "regeln.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <ostream>

namespace kanongraph {

const char* const ivl_name[8] = {"Prim", "Sekund", "Terz", "Quart", "Quint", "Sext", "Septim", "Oktav"};

// ---------------------------------------------------------------- text pieces

namespace {

// Collects the text of a section in pieces of about 64 KiB and hands each piece to the stream
// in one write, so that a listing of millions of lines costs neither a flush per line nor the
// whole text in memory. Numbers come out as a stream with its default formatting writes an int.
// leeren() flushes the stream; the destructor writes what is left without flushing. offen()
// turns false once the stream failed or its reader went away, so a writer can stop early.
class stueckweise
{
public:
    explicit stueckweise(std::ostream& aus)
        : m_aus(aus), m_puffer_von_aus(dynamic_cast<const dateipuffer*>(aus.rdbuf()))
    {
    }
    ~stueckweise() { schreiben(); }
    stueckweise(const stueckweise&) = delete;
    stueckweise& operator=(const stueckweise&) = delete;

    stueckweise& operator<<(const char* text)
    {
        for (std::size_t n = std::strlen(text); n > 0;) {
            platz(1);
            const std::size_t stueck = std::min(n, groesse - m_fuellung);
            std::memcpy(m_puffer + m_fuellung, text, stueck);
            m_fuellung += stueck;
            text += stueck;
            n -= stueck;
        }
        return *this;
    }
    stueckweise& operator<<(char zeichen)
    {
        platz(1);
        m_puffer[m_fuellung++] = zeichen;
        return *this;
    }
    stueckweise& operator<<(int zahl)
    {
        platz(12);
        m_fuellung =
            static_cast<std::size_t>(std::to_chars(m_puffer + m_fuellung, m_puffer + groesse, zahl).ptr - m_puffer);
        return *this;
    }

    // False once a piece could not be written or nobody reads what follows (a closed pipe).
    bool offen() const { return m_aus.good() && (m_puffer_von_aus == nullptr || !m_puffer_von_aus->geschlossen()); }

    // Writes what is collected and flushes the stream.
    void leeren()
    {
        schreiben();
        m_aus.flush();
    }

private:
    static constexpr std::size_t groesse = 1 << 16;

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

} // namespace

// ---------------------------------------------------------------- schema section

void kgra_kopf(const einstellungen& e, std::ostream& strom)
{
    stueckweise aus(strom);
    aus << "#Kanongraph zu folgendem Einsatzschema\n";
    aus << "#Stimme\tRhythm. Abs.\tInterv.Abs\n";
    for (int k = 1; k <= e.anz_stim; ++k) {
        aus << "#" << k << "\t" << e.r_abs[k - 1] << "\t" << e.i_abs[k - 1] << '\n';
    }
    aus << "#Groesstmoeglicher Sprung: " << ivl_name[e.maxsprung] << '\n';
    aus << "#Quarte " << (e.quarte == quartenregel::konsonant ? "generell als Konsonanz" : "je nach Lage") << '\n';
    aus << "#Maschinenlesbare Ausgabe des Kanonschemas\n";
    aus << e.anz_stim << " #Anzahl der Stimmen\n";
    for (int k = 0; k < e.anz_stim; ++k) {
        aus << e.r_abs[k] << " " << e.i_abs[k] << '\n';
    }
    aus.leeren();
}

// ---------------------------------------------------------------- graph section

static bool ist_graphknoten(const knoten& k)
{
    return k.vertreter == &k;
}

// Writes the nummer of every entry of the list, each followed by a blank.
static void nummern(stueckweise& aus, const listenelement* e, int abzug)
{
    for (; e != nullptr; e = e->naechstes) {
        aus << e->kn->nummer - abzug << ' ';
    }
}

static int laenge(const listenelement* e)
{
    int n = 0;
    for (; e != nullptr; e = e->naechstes) {
        ++n;
    }
    return n;
}

static const char* richtung(int schritt)
{
    if (schritt < 0) {
        return "abw. ";
    }
    return schritt > 0 ? "aufw. " : "";
}

static void menschenlesbar(stueckweise& aus, const knoten& k)
{
    aus << "#" << k.nummer << '\t' << ivl_name[betrag(k.intervall)] << ' ' << richtung(k.intervall) << '\t';
    nummern(aus, k.wohin, 0);
    aus << '\t';
    nummern(aus, k.woher, 0);
    aus << '\n';
}

static void maschinenlesbar(stueckweise& aus, const knoten& k)
{
    aus << k.nummer - 1 << ' ' << k.intervall << ' ' << laenge(k.wohin) << ' ';
    nummern(aus, k.wohin, 1);
    aus << '\n';
}

void kgraph(const bauplatz& platz, std::ostream& strom)
{
    stueckweise aus(strom);
    const int knoten_vergeben = platz.knoten_vergeben();
    aus << "#Insgesamt " << platz.graphknoten() << " Knoten\n";
    aus << "#Nummer\tIntervall\tWohin\tWoher\n";
    for (int i = 0; i < knoten_vergeben && aus.offen(); ++i) {
        if (ist_graphknoten(platz.knoten_bei(i))) {
            menschenlesbar(aus, platz.knoten_bei(i));
        }
    }
    aus << "#Fuer die Berechnung: " << knoten_vergeben << " Knoten " << platz.listenelemente_vergeben() << " Kanten\n";
    aus << "#Maschinenlesbare Ausgabe\n";
    aus << platz.graphknoten() << " #Anzahl der Knoten\n";
    aus << "#Nummer\tIntervall\tAnzahl der Adjazenzen\tWohin\n";
    for (int i = 0; i < knoten_vergeben && aus.offen(); ++i) {
        if (ist_graphknoten(platz.knoten_bei(i))) {
            maschinenlesbar(aus, platz.knoten_bei(i));
        }
    }
    aus.leeren();
}

// ---------------------------------------------------------------- graph file

bool datei_ersetzen_oder_melden(const std::string& art, const std::string& dateiname,
                                const std::function<void(std::ostream&)>& schreiben, std::ostream& meldungen)
{
    ersetzungsfehler fehler;
    const bool ersetzt = datei_ersetzen(
        dateiname,
        [&](std::ostream& datei) {
            schreiben(datei);
            return true;
        },
        fehler);
    if (!ersetzt) {
        meldungen << "Fehler: " << art << " \"" << dateiname << "\" konnte nicht geschrieben werden (" << fehler.grund()
                  << ")" << std::endl;
    }
    return ersetzt;
}

bool speichern(const einstellungen& e, const bauplatz& platz, const std::string& dateiname, std::ostream& meldungen)
{
    return datei_ersetzen_oder_melden(
        "Graphendatei", dateiname,
        [&](std::ostream& datei) {
            kgra_kopf(e, datei);
            kgraph(platz, datei);
        },
        meldungen);
}

} // namespace kanongraph
