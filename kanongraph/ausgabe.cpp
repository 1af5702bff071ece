// Listing and graph file of the builder: the lines for human readers here, the records in
// the shared format (graphendatei.h).
#include "ausgabe.h"

#include "bauplatz.h"
#include "datei_ersetzen.h"
#include "einstellungen.h"
#include "faeden.h"
#include "faltung.h"
#include "graphendatei.h"
#include "namen.h"
#include "regeln.h"
#include "stueckweise.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <numeric>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace kanongraph {

// ---------------------------------------------------------------- schema section

void kgra_kopf(const einstellungen& e, std::ostream& strom)
{
    stueckweise aus(strom);
    aus << "#Kanongraph zu folgendem Einsatzschema\n";
    aus << "#Stimme\tRhythm. Abs.\tInterv.Abs\n";
    for (int k = 1; k <= e.anz_stim; ++k) {
        aus << "#" << k << "\t" << e.r_abs[k - 1] << "\t" << e.i_abs[k - 1] << '\n';
    }
    aus << "#Groesstmoeglicher Sprung: " << intervallname(e.maxsprung) << '\n';
    aus << "#Quarte " << (e.quarte == quartenregel::konsonant ? "generell als Konsonanz" : "je nach Lage") << '\n';
    std::vector<std::pair<int, int>> stimmen;
    for (int k = 0; k < e.anz_stim; ++k) {
        stimmen.emplace_back(e.r_abs[k], e.i_abs[k]);
    }
    stimmen_schreiben(aus, stimmen);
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

static const char* richtung(int schritt)
{
    if (schritt < 0) {
        return "abw. ";
    }
    return schritt > 0 ? "aufw. " : "";
}

// On a graph with node details: the pitch class by its letter (or "-" on a modal graph) and
// "Schluss" on a node a melody may end on, "-" on the others.
static void angaben(stueckweise& aus, const graphart& art, const knoten& k)
{
    if (!art.schlussmarken && !art.tonal) {
        return;
    }
    aus << '\t';
    if (art.tonal) {
        aus << tonname(k.tonklasse);
    } else {
        aus << '-';
    }
    aus << '\t' << (k.schluss != 0 ? "Schluss" : "-");
}

static void menschenlesbar(stueckweise& aus, const graphart& art, const knoten& k, const vorgaengerlisten& vorgaenger)
{
    aus << "#" << k.nummer << '\t' << intervallname(betrag(k.intervall)) << ' ' << richtung(k.intervall) << '\t';
    nummern(aus, k.wohin, 0);
    aus << '\t';
    for (const int* v = vorgaenger.von(k.nummer); v != vorgaenger.bis(k.nummer); ++v) {
        aus << *v << ' ';
    }
    angaben(aus, art, k);
    aus << '\n';
}

// The node's record, numbers counted from 0; `nachfolger` is room that every node reuses.
static void maschinenlesbar(stueckweise& aus, const knoten& k, std::vector<int>& nachfolger)
{
    nachfolger.clear();
    for (const listenelement* e = k.wohin; e != nullptr; e = e->naechstes) {
        nachfolger.push_back(e->kn->nummer - 1);
    }
    knotensatz_schreiben(aus, k.nummer - 1, k.intervall, nachfolger);
}

// The head of the graph section, before the lines of the nodes.
static void graphkopf(stueckweise& aus, const bauplatz& platz)
{
    const graphart& art = platz.art();
    aus << "#Insgesamt " << platz.graphknoten() << " Knoten\n";
    aus << (art.tonal || art.schlussmarken ? "#Nummer\tIntervall\tWohin\tWoher\tTonklasse\tSchluss\n"
                                           : "#Nummer\tIntervall\tWohin\tWoher\n");
}

// The pool indices of the graph nodes in pool order, on up to `faeden` threads: each piece of the
// pool counts its graph nodes, and then writes them behind those of the pieces before it.
static std::vector<int> graphknoten_liste(const bauplatz& platz, int faeden)
{
    const long long n = platz.knoten_vergeben();
    const int stuecke = static_cast<int>(std::min<long long>(n / 65536 + 1, 8LL * faeden));
    auto stueck_tun = [&](int stueck, auto tun) {
        for (long long i = n * stueck / stuecke; i < n * (stueck + 1) / stuecke; ++i) {
            if (ist_graphknoten(platz.knoten_bei(static_cast<int>(i)))) {
                tun(static_cast<int>(i));
            }
        }
    };
    std::vector<std::size_t> anfang(static_cast<std::size_t>(stuecke) + 1, 0);
    parallel_abarbeiten(faeden, stuecke, [&](int stueck, int) {
        stueck_tun(stueck, [&](int) { ++anfang[static_cast<std::size_t>(stueck) + 1]; });
    });
    std::partial_sum(anfang.begin(), anfang.end(), anfang.begin());
    std::vector<int> liste(anfang.back());
    parallel_abarbeiten(faeden, stuecke, [&](int stueck, int) {
        std::size_t stelle = anfang[static_cast<std::size_t>(stueck)];
        stueck_tun(stueck, [&](int i) { liste[stelle++] = i; });
    });
    return liste;
}

// The graph nodes of one piece of the listing: pool indices erster to ende-1 of graphknoten_liste.
struct knotenstueck {
    const int* erster;
    const int* ende;
};

// The line for human readers of each graph node of the piece.
static void menschenlesbare_zeilen(stueckweise& aus, const bauplatz& platz, const vorgaengerlisten& vorgaenger,
                                   knotenstueck stueck)
{
    for (const int* i = stueck.erster; i != stueck.ende && aus.offen(); ++i) {
        menschenlesbar(aus, platz.art(), platz.knoten_bei(*i), vorgaenger);
    }
}

// Between the lines for human readers and the records: the pool's figures and the node count.
static void rechenkopf(stueckweise& aus, const bauplatz& platz)
{
    aus << "#Fuer die Berechnung: " << platz.knoten_insgesamt() << " Knoten " << platz.listenelemente_insgesamt()
        << " Kanten\n";
    knotenzahl_schreiben(aus, platz.graphknoten());
}

// The record of each graph node of the piece.
static void knotensaetze(stueckweise& aus, const bauplatz& platz, knotenstueck stueck)
{
    std::vector<int> nachfolger;
    for (const int* i = stueck.erster; i != stueck.ende && aus.offen(); ++i) {
        maschinenlesbar(aus, platz.knoten_bei(*i), nachfolger);
    }
}

static bool mit_angaben(const bauplatz& platz)
{
    return platz.art().tonal || platz.art().schlussmarken;
}

// The head of the node details (graphendatei.h): the kind and the one-note verdicts.
static void angabenkopf(stueckweise& aus, const bauplatz& platz)
{
    const graphart& art = platz.art();
    std::vector<char> einton;
    for (int klasse = 0; klasse < (art.tonal ? 7 : 1); ++klasse) {
        einton.push_back(!art.schlussmarken || art.einton[static_cast<std::size_t>(klasse)] ? 1 : 0);
    }
    knotenangaben_kopf_schreiben(aus, art.tonal, art.schlussmarken, einton);
}

// Per pool index: 1 on the graph node that stands for a child of the tree's root.
static std::vector<char> anfangsknoten(const bauplatz& platz)
{
    std::vector<char> anfang(static_cast<std::size_t>(platz.knoten_vergeben()), 0);
    for (const listenelement* e = platz.wurzel().wohin; e != nullptr; e = e->naechstes) {
        if (e->kn != nullptr && e->kn->vertreter != nullptr) {
            anfang[static_cast<std::size_t>(platz.index_von(e->kn->vertreter))] = 1;
        }
    }
    return anfang;
}

// The node details of each graph node of the piece; anfang as anfangsknoten gives it.
static void knotenangaben(stueckweise& aus, const bauplatz& platz, const std::vector<char>& anfang, knotenstueck stueck)
{
    const graphart& art = platz.art();
    for (const int* i = stueck.erster; i != stueck.ende && aus.offen(); ++i) {
        const knoten& k = platz.knoten_bei(*i);
        knotenangabe_schreiben(aus, k.nummer - 1, art.tonal ? k.tonklasse : -1, k.schluss != 0,
                               anfang[static_cast<std::size_t>(*i)] != 0);
    }
}

void kgraph(const bauplatz& platz, std::ostream& strom)
{
    stueckweise aus(strom);
    const std::vector<int> liste = graphknoten_liste(platz, 1);
    const knotenstueck alle{liste.data(), liste.data() + liste.size()};
    graphkopf(aus, platz);
    menschenlesbare_zeilen(aus, platz, vorgaenger_sammeln(platz), alle);
    rechenkopf(aus, platz);
    knotensaetze(aus, platz, alle);
    if (mit_angaben(platz)) {
        angabenkopf(aus, platz);
        knotenangaben(aus, platz, anfangsknoten(platz), alle);
    }
    aus.leeren();
}

// ---------------------------------------------------------------- formatted once

namespace {

// A stream buffer that appends what is written to a string.
class textpuffer : public std::streambuf
{
public:
    explicit textpuffer(std::string& ziel) : m_ziel(ziel) {}

protected:
    int_type overflow(int_type zeichen) override
    {
        if (!traits_type::eq_int_type(zeichen, traits_type::eof())) {
            m_ziel.push_back(traits_type::to_char_type(zeichen));
        }
        return traits_type::not_eof(zeichen);
    }
    std::streamsize xsputn(const char* text, std::streamsize anzahl) override
    {
        m_ziel.append(text, static_cast<std::size_t>(anzahl));
        return anzahl;
    }

private:
    std::string& m_ziel;
};

} // namespace

// What `schreiben` writes, appended to `ziel`.
template <typename F>
static void anhaengen(std::string& ziel, F schreiben)
{
    textpuffer puffer(ziel);
    std::ostream strom(&puffer);
    stueckweise aus(strom);
    schreiben(aus);
}

// What `schreiben` writes, as one piece of text.
template <typename F>
static std::string als_text(F schreiben)
{
    std::string text;
    anhaengen(text, schreiben);
    return text;
}

// Takes the pieces of a text in their order.
using stueckziel = std::function<void(const std::string&)>;
// Targets that each take every piece, in order.
using stueckziele = std::vector<stueckziel>;

namespace {

// The pieces 0 to jobs-1 that machen(job, text) makes into `text`, handed to each of
// `ziele` in their order. On several threads the pieces are formatted on `faeden` threads while
// the calling thread hands the finished ones to the first target and a thread of its own to each
// further one. Each piece goes into a slot of its own among those of two rounds of 2*faeden
// pieces, so that a thread formats ahead while the pieces before are handed on and at most those
// slots are held; rooms reused keep the size of the largest piece they took. An exception on any
// side ends all of them and comes back once every thread ended.
class fliessband
{
public:
    template <typename F>
    static void abarbeiten(int faeden, int jobs, F machen, const stueckziele& ziele)
    {
        if (faeden <= 1) {
            std::string text;
            for (int job = 0; job < jobs; ++job) {
                machen(job, text);
                for (const stueckziel& ziel : ziele) {
                    ziel(text);
                }
            }
            return;
        }
        fliessband band(4 * faeden, ziele.size());
        std::vector<std::thread> faeden_des_bands;
        try {
            for (std::size_t nummer = 1; nummer < ziele.size(); ++nummer) {
                faeden_des_bands.emplace_back([&, nummer] { band.weitergeben(jobs, ziele[nummer]); });
            }
            faeden_des_bands.emplace_back([&] { band.formatieren(faeden, jobs, machen); });
        } catch (const std::exception&) { // no stack or no record for a thread
            band.scheitern(nullptr);
            for (std::thread& t : faeden_des_bands) {
                t.join();
            }
            // Without threads for the targets the calling thread hands each piece to all of them,
            // and without one for the formatting it formats as well.
            const stueckziel alle = [&](const std::string& text) {
                for (const stueckziel& ziel : ziele) {
                    ziel(text);
                }
            };
            abarbeiten(ziele.size() > 1 ? faeden : 1, jobs, machen, {alle});
            return;
        }
        band.weitergeben(jobs, ziele[0]);
        for (std::thread& t : faeden_des_bands) {
            t.join();
        }
        if (band.m_fehler) {
            std::rethrow_exception(band.m_fehler);
        }
    }

private:
    // One slot: the piece of one job at a time, formatted and then taken by every target.
    struct platz {
        std::string text;
        int naechster = 0;        // the job that may be formatted into it next
        int fertig = -1;          // the job whose piece it holds once formatted
        std::size_t genommen = 0; // targets that took that piece
        std::mutex schutz;        // guards the three above
        std::condition_variable signal;
    };

    fliessband(int plaetze, std::size_t ziele) : m_plaetze(static_cast<std::size_t>(plaetze)), m_ziele(ziele)
    {
        for (std::size_t i = 0; i < m_plaetze.size(); ++i) {
            m_plaetze[i].naechster = static_cast<int>(i);
        }
    }

    platz& platz_von(int job) { return m_plaetze[static_cast<std::size_t>(job) % m_plaetze.size()]; }

    // Each job waits until every target took the piece before it in its slot, then formats into it.
    template <typename F>
    void formatieren(int faeden, int jobs, F& machen)
    {
        try {
            parallel_abarbeiten(faeden, jobs, [&](int job, int) {
                platz& p = platz_von(job);
                {
                    std::unique_lock<std::mutex> sperre(p.schutz);
                    p.signal.wait(sperre, [&] { return m_abbruch || p.naechster == job; });
                    if (m_abbruch) {
                        return;
                    }
                }
                try {
                    machen(job, p.text);
                } catch (...) {
                    scheitern(std::current_exception());
                    return;
                }
                {
                    const std::lock_guard<std::mutex> sperre(p.schutz);
                    p.fertig = job;
                }
                p.signal.notify_all();
            });
        } catch (...) {
            scheitern(std::current_exception());
        }
    }

    // Hands the pieces to one target in order as they are formatted; the last target to take a
    // piece frees its slot.
    void weitergeben(int jobs, const stueckziel& ziel)
    {
        try {
            for (int job = 0; job < jobs; ++job) {
                platz& p = platz_von(job);
                {
                    std::unique_lock<std::mutex> sperre(p.schutz);
                    p.signal.wait(sperre, [&] { return m_abbruch || p.fertig == job; });
                    if (m_abbruch) {
                        return;
                    }
                }
                ziel(p.text);
                bool frei = false;
                {
                    const std::lock_guard<std::mutex> sperre(p.schutz);
                    frei = ++p.genommen == m_ziele;
                    if (frei) {
                        p.genommen = 0;
                        p.naechster = job + static_cast<int>(m_plaetze.size());
                    }
                }
                if (frei) {
                    p.signal.notify_all();
                }
            }
        } catch (...) {
            scheitern(std::current_exception());
        }
    }

    // Ends every side; the first exception is the one that comes back.
    void scheitern(std::exception_ptr fehler)
    {
        {
            const std::lock_guard<std::mutex> sperre(m_fehler_schutz);
            m_fehler = m_fehler ? m_fehler : fehler;
        }
        m_abbruch = true;
        for (platz& p : m_plaetze) {
            { // a thread between its test and its wait would miss the signal
                const std::lock_guard<std::mutex> sperre(p.schutz);
            }
            p.signal.notify_all();
        }
    }

    std::vector<platz> m_plaetze; // job j goes into slot j modulo their number
    const std::size_t m_ziele;    // the number of targets
    std::atomic<bool> m_abbruch{false};
    std::mutex m_fehler_schutz; // guards m_fehler
    std::exception_ptr m_fehler;
};

} // namespace

// The lines that `zeilen` writes for the graph nodes of `liste`, handed to each of `ziele` in pool
// order in pieces of consecutive nodes, formatted side by side as fliessband hands them on.
template <typename F>
static void in_stuecken(const stueckziele& ziele, const bauplatz& platz, const std::vector<int>& liste, int faeden,
                        F zeilen)
{
    const long long n = static_cast<long long>(liste.size());
    const int jobs = static_cast<int>(std::max<long long>(8LL * faeden, n / 2048 + 1));
    fliessband::abarbeiten(
        faeden, jobs,
        [&](int job, std::string& text) {
            text.clear();
            anhaengen(text, [&](stueckweise& aus) {
                zeilen(aus, platz, knotenstueck{liste.data() + n * job / jobs, liste.data() + n * (job + 1) / jobs});
            });
        },
        ziele);
}

// The pieces of the schema and graph sections, in order.
static void graph_stuecke(const einstellungen& e, const bauplatz& platz, int faeden, const stueckziele& ziele)
{
    auto allen = [&](const std::string& text) {
        for (const stueckziel& ziel : ziele) {
            ziel(text);
        }
    };
    std::string kopf;
    {
        textpuffer puffer(kopf);
        std::ostream strom(&puffer);
        kgra_kopf(e, strom);
    }
    allen(kopf);
    const std::vector<int> liste = graphknoten_liste(platz, faeden);
    auto einzeln = [&](auto schreiben) { allen(als_text(schreiben)); };
    einzeln([&](stueckweise& aus) { graphkopf(aus, platz); });
    {
        const vorgaengerlisten vorgaenger = vorgaenger_sammeln(platz, faeden);
        in_stuecken(ziele, platz, liste, faeden,
                    [&vorgaenger](stueckweise& aus, const bauplatz& p, knotenstueck stueck) {
                        menschenlesbare_zeilen(aus, p, vorgaenger, stueck);
                    });
    }
    einzeln([&](stueckweise& aus) { rechenkopf(aus, platz); });
    in_stuecken(ziele, platz, liste, faeden, knotensaetze);
    if (mit_angaben(platz)) {
        einzeln([&](stueckweise& aus) { angabenkopf(aus, platz); });
        const std::vector<char> anfang = anfangsknoten(platz);
        in_stuecken(ziele, platz, liste, faeden, [&anfang](stueckweise& aus, const bauplatz& p, knotenstueck stueck) {
            knotenangaben(aus, p, anfang, stueck);
        });
    }
}

graphtext graph_formatieren(const einstellungen& e, const bauplatz& platz, int faeden)
{
    graphtext text;
    graph_stuecke(e, platz, faeden, {[&](const std::string& stueck) { text.push_back(stueck); }});
    return text;
}

void graph_schreiben(const einstellungen& e, const bauplatz& platz, int faeden, std::ostream& strom, std::ostream* auch)
{
    stueckweise aus(strom);
    stueckziele ziele = {[&](const std::string& stueck) {
        if (aus.offen()) {
            aus << stueck;
        }
    }};
    if (auch != nullptr) {
        ziele.emplace_back([auch](const std::string& stueck) {
            if (auch->good()) {
                auch->write(stueck.data(), static_cast<std::streamsize>(stueck.size()));
            }
        });
    }
    graph_stuecke(e, platz, faeden, ziele);
    aus.leeren();
}

void text_schreiben(const graphtext& text, std::ostream& strom)
{
    stueckweise aus(strom);
    for (std::size_t i = 0; i < text.size() && aus.offen(); ++i) {
        aus << text[i];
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
        ersetzungsfehler_melden(art, dateiname, fehler, meldungen);
    }
    return ersetzt;
}

void ersetzungsfehler_melden(const std::string& art, const std::string& dateiname, const ersetzungsfehler& fehler,
                             std::ostream& meldungen)
{
    meldungen << "Fehler: " << art << " \"" << dateiname << "\" konnte nicht geschrieben werden (" << fehler.grund()
              << ")" << std::endl;
}

bool speichern(const graphtext& text, const std::string& dateiname, std::ostream& meldungen)
{
    return datei_ersetzen_oder_melden(
        "Graphendatei", dateiname, [&](std::ostream& datei) { text_schreiben(text, datei); }, meldungen);
}

bool speichern(const einstellungen& e, const bauplatz& platz, const std::string& dateiname, std::ostream& meldungen,
               int faeden)
{
    return datei_ersetzen_oder_melden(
        "Graphendatei", dateiname, [&](std::ostream& datei) { graph_schreiben(e, platz, faeden, datei); }, meldungen);
}

} // namespace kanongraph
