// The rules written out once more, slot by slot, on the cells of one canon: who sings what in
// each slot, then triads by pitch class, the fourth over the bass, parallels and the two tonal rules.
#include "tonale_aufzaehlung.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>

namespace kanongraph {

namespace {

int klasse(int ton)
{
    return ((ton % 7) + 7) % 7;
}

bool f_und_h(int a, int b)
{
    return (klasse(a) == 3 && klasse(b) == 6) || (klasse(a) == 6 && klasse(b) == 3);
}

// The canon of the notes melodie[von] to melodie[bis] alone: the pitch of voice v in slot t
// (counted from note `von`), or false when the voice sings nothing there.
struct kanon {
    const einstellungen& e;
    const std::vector<int>& melodie;
    int von;
    int bis;
    int grundklasse;

    bool zelle(int v, int t, int& ton) const
    {
        const int note = von + t - e.r_abs[v];
        if (note < von || note > bis) {
            return false;
        }
        ton = grundklasse + melodie[static_cast<std::size_t>(note)] + e.i_abs[v];
        return true;
    }

    // The pitches sounding in slot t, in voice order, in place: every slot of every melody is
    // judged, so none allocates.
    struct toene {
        std::array<int, hoechste_stimmenzahl> ton;
        std::size_t anzahl = 0;
        const int* begin() const { return ton.data(); }
        const int* end() const { return ton.data() + anzahl; }
        std::size_t size() const { return anzahl; }
        bool empty() const { return anzahl == 0; }
        int operator[](std::size_t i) const { return ton[i]; }
    };

    toene klang(int t) const
    {
        toene klingend{};
        int ton = 0;
        for (int v = 0; v < e.anz_stim; ++v) {
            if (zelle(v, t, ton)) {
                klingend.ton[klingend.anzahl++] = ton;
            }
        }
        return klingend;
    }

    bool dreiklang(int t) const
    {
        const toene klingend = klang(t);
        for (int grund = 0; grund < 7; ++grund) {
            if (std::all_of(klingend.begin(), klingend.end(), [&](int ton) {
                    const int abstand = klasse(ton - grund);
                    return abstand == 0 || abstand == 2 || abstand == 4;
                })) {
                return true;
            }
        }
        return false;
    }

    bool ohne_quarte(int t) const
    {
        const toene klingend = klang(t);
        if (klingend.empty()) {
            return true;
        }
        const int bass = *std::min_element(klingend.begin(), klingend.end());
        return std::none_of(klingend.begin(), klingend.end(), [&](int ton) { return klasse(ton - bass) == 3; });
    }

    bool ohne_parallelen(int t) const
    {
        for (int i = 0; i < e.anz_stim; ++i) {
            for (int j = i + 1; j < e.anz_stim; ++j) {
                int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
                if (!zelle(i, t - 1, a0) || !zelle(i, t, a1) || !zelle(j, t - 1, b0) || !zelle(j, t, b1)) {
                    continue;
                }
                const int vorher = a0 - b0;
                const int nachher = a1 - b1;
                const int rest = (nachher < 0 ? -nachher : nachher) % 7;
                if (a0 != a1 && vorher == nachher && (rest == 0 || rest == 4)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool ohne_tritonus(int t) const
    {
        const toene klingend = klang(t);
        for (std::size_t i = 0; i < klingend.size(); ++i) {
            for (std::size_t j = i + 1; j < klingend.size(); ++j) {
                if (f_und_h(klingend[i], klingend[j])) {
                    return false;
                }
            }
        }
        return true;
    }

    bool ohne_tritonusschritt(int t) const
    {
        for (int v = 0; v < e.anz_stim; ++v) {
            int a = 0, b = 0;
            if (zelle(v, t - 1, a) && zelle(v, t, b) && f_und_h(a, b)) {
                return false;
            }
        }
        return true;
    }

    // Slot t under every rule of e, or without the fourth rule.
    bool besteht(int t, bool mit_quarte) const
    {
        if (!dreiklang(t) || (t > 0 && !ohne_parallelen(t))) {
            return false;
        }
        if (mit_quarte && e.quarte == quartenregel::dissonant && !ohne_quarte(t)) {
            return false;
        }
        return !e.tonal || (ohne_tritonus(t) && (t == 0 || ohne_tritonusschritt(t)));
    }

    int letzter_slot() const { return bis - von + e.maxabst; }
};

// The window of K+1 notes from note `von`, as the graph admits it: its slots up to twice the
// largest distance. The one after, where only the voices of the largest distance sing the
// window's last note, belongs to the next window, or to the melody's own closing bars.
bool fenster_zulaessig(const einstellungen& e, const std::vector<int>& m, int von, int grundklasse)
{
    const kanon k{e, m, von, von + e.kanon_tiefe, grundklasse + 0};
    for (int t = 0; t <= 2 * e.maxabst; ++t) {
        if (!k.besteht(t, t <= e.kanon_tiefe)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool kanon_besteht(const einstellungen& e, const std::vector<int>& m, int grundklasse)
{
    const kanon k{e, m, 0, static_cast<int>(m.size()) - 1, grundklasse};
    for (int t = 0; t <= k.letzter_slot(); ++t) {
        if (!k.besteht(t, true)) {
            return false;
        }
    }
    return true;
}

namespace {

struct aufzaehlung {
    const einstellungen& e;
    int grundklasse;
    int bis_noten;
    std::set<std::vector<int>> anfaenge; // beginnings of admissible windows
    std::vector<long long> anzahl;
    std::vector<int> melodie{0};

    // Window pitches are taken from the window's own first note, at its own pitch class.
    bool fenster_ab(int von) const
    {
        std::vector<int> fenster;
        for (std::size_t k = static_cast<std::size_t>(von); k < melodie.size(); ++k) {
            fenster.push_back(melodie[k] - melodie[static_cast<std::size_t>(von)]);
        }
        return fenster_zulaessig(e, fenster, 0, grundklasse + melodie[static_cast<std::size_t>(von)]);
    }

    void fenster_suchen()
    {
        if (static_cast<int>(melodie.size()) == e.kanon_tiefe + 1) {
            if (fenster_ab(0)) {
                for (std::size_t n = 1; n <= melodie.size(); ++n) {
                    anfaenge.insert(std::vector<int>(melodie.begin(), melodie.begin() + static_cast<long>(n)));
                }
            }
            return;
        }
        for (int s = -e.maxsprung; s <= e.maxsprung; ++s) {
            melodie.push_back(melodie.back() + s);
            fenster_suchen();
            melodie.pop_back();
        }
    }

    void melodien()
    {
        const int n = static_cast<int>(melodie.size());
        if (n > e.kanon_tiefe && !fenster_ab(n - 1 - e.kanon_tiefe)) {
            return;
        }
        if (n <= e.kanon_tiefe && anfaenge.count(melodie) == 0) {
            return;
        }
        if (n > 1 && (!e.schluss_geprueft() || kanon_besteht(e, melodie, grundklasse))) {
            ++anzahl[static_cast<std::size_t>(n - 1)];
        }
        if (n == bis_noten) {
            return;
        }
        for (int s = -e.maxsprung; s <= e.maxsprung; ++s) {
            melodie.push_back(melodie.back() + s);
            melodien();
            melodie.pop_back();
        }
    }
};

} // namespace

std::vector<long long> melodien_aufzaehlen(const einstellungen& e, int grundklasse, int bis_noten)
{
    aufzaehlung a{
        e, e.tonal ? grundklasse : 0, bis_noten, {}, std::vector<long long>(static_cast<std::size_t>(bis_noten), 0)};
    a.fenster_suchen();
    a.melodie = {0};
    // One note: where the closing bars are checked, when its own canon (each voice singing it at
    // its entry) passes; else when an admissible window exists.
    a.anzahl[0] = e.schluss_geprueft() ? (kanon_besteht(e, {0}, a.grundklasse) ? 1 : 0) : (a.anfaenge.empty() ? 0 : 1);
    a.melodien();
    return a.anzahl;
}

} // namespace kanongraph
