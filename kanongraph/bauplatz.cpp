// The builder's state of one canon: pools, root, matrix, figures.
#include "bauplatz.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <ostream>
#include <sys/mman.h>
#include <unistd.h>

namespace kanongraph {

// The exponent of the memory page size, a power of two.
static int seitenbits()
{
    // The lowest set bit of a power of two is its exponent, so 4096 gives 12; shifting an address
    // right by that yields its page number.
    return __builtin_ctzl(static_cast<unsigned long>(sysconf(_SC_PAGESIZE)));
}

template <typename T>
static void freigeben(T* pool, std::size_t bytes)
{
    // A byte count of 0 marks a pool from new[]; a mapped pool must go back through munmap with
    // the length it was mapped with.
    if (bytes == 0) {
        delete[] pool;
    } else {
        ::munmap(pool, bytes);
    }
}

void poolfreigabe::operator()(knoten* pool) const
{
    freigeben(pool, bytes);
}

void poolfreigabe::operator()(listenelement* pool) const
{
    freigeben(pool, bytes);
}

// A pool of `anzahl` records. From new without initialiser, or mapped without reserving memory
// for it: either way pages are touched only when a record is handed out and set up, by whichever
// thread does so first.
template <typename T>
static std::unique_ptr<T[], poolfreigabe> pool_anlegen(std::size_t anzahl, bool bei_gebrauch)
{
    if (!bei_gebrauch) {
        return std::unique_ptr<T[], poolfreigabe>(new T[anzahl]);
    }
    const std::size_t bytes = anzahl * sizeof(T);
    void* raum = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap signals failure by MAP_FAILED, not null; throwing bad_alloc lets anlegen treat both
    // kinds of pool alike.
    if (raum == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return std::unique_ptr<T[], poolfreigabe>(static_cast<T*>(raum), poolfreigabe{bytes});
}

// The initialisers read members set before them, so the declaration order in the class matters.
// With a limit of 3000000000 the node pool holds 1000000000 records and the list pool 2000000000,
// while m_listen_kapazitaet still counts 6000000000.
bauplatz::bauplatz(long long knoten_grenze, std::ostream& mitschrift, bool bei_gebrauch)
    : m_seitenbits(seitenbits()), m_knoten_grenze(knoten_grenze),
      m_knoten_kapazitaet(static_cast<int>(std::min<long long>(knoten_grenze, groesste_gehaltene_knoten))),
      m_listen_kapazitaet(2 * knoten_grenze), m_listen_platz(2 * m_knoten_kapazitaet),
      m_eigene_knoten(pool_anlegen<knoten>(static_cast<std::size_t>(m_knoten_kapazitaet), bei_gebrauch)),
      m_eigene_listen(pool_anlegen<listenelement>(static_cast<std::size_t>(m_listen_platz), bei_gebrauch)),
      m_knoten(m_eigene_knoten.get()), m_listen(m_eigene_listen.get()), m_mitschrift(mitschrift)
{
    satz_leeren(m_satz);
}

// The owning pointers stay null, so destroying a section frees no records. Counters start at
// `anfang` and capacities end at `ende`: 100 and 200 hand out the indices 100 to 199.
bauplatz::bauplatz(bauplatz& ganz, int anfang, int ende)
    : m_seitenbits(ganz.m_seitenbits), m_knoten_grenze(ende), m_knoten_kapazitaet(ende), m_listen_kapazitaet(ende),
      m_listen_platz(ende), m_knoten(ganz.m_knoten), m_listen(ganz.m_listen), m_knoten_vergeben(anfang),
      m_listen_vergeben(anfang), m_mitschrift(ganz.m_mitschrift)
{
    satz_leeren(m_satz);
}

std::unique_ptr<bauplatz> bauplatz::abschnitt(bauplatz& ganz, int anfang, int ende)
{
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<bauplatz>(new bauplatz(ganz, anfang, ende));
}

std::unique_ptr<bauplatz> bauplatz::anlegen(long long knoten_grenze, std::ostream& mitschrift, bool bei_gebrauch)
{
    try {
        return std::make_unique<bauplatz>(knoten_grenze, mitschrift, bei_gebrauch);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void bauplatz::zuruecksetzen()
{
    m_listen_vergeben = 0;
    m_knoten_vergeben = 0;
    // Undoes the shrinking by ungehaltene_nachtragen, so it must come before that count is
    // cleared: 4000 less 500 unheld is 3500, and adding 500 restores 4000.
    m_listen_kapazitaet += m_listen_ungehalten;
    m_knoten_ungehalten = 0;
    m_listen_ungehalten = 0;
    m_listenpool_erschoepft = false;
    m_knotenpool_erschoepft = false;
    m_wurzel.wohin = nullptr;
    satz_leeren(m_satz);
    m_statistik = suchstatistik{};
    m_graphknoten = 0;
    m_art = graphart{};
}

// Gives back the runs of unmarked pages between the bytes `anfang` and `ende`, whole pages only.
static void unmarkierte_freigeben(const void* anfang, const void* ende, const seitenmarken& marken, int bits)
{
    const std::uintptr_t groesse = std::uintptr_t{1} << bits;
    const std::uintptr_t von = reinterpret_cast<std::uintptr_t>(anfang);
    const std::uintptr_t bis = reinterpret_cast<std::uintptr_t>(ende);
    // Rounded down to a page start, so that page s matches marken[s] as knotenmarken counts them.
    const std::uintptr_t erste = von & ~(groesse - 1);
    std::size_t lauf = 0; // pages in the run before page s
    for (std::size_t s = 0;; ++s) {
        const std::uintptr_t seite = erste + s * groesse;
        // The bounds are tested first, which keeps the index within the marks. With 4096-byte
        // pages and bytes 4112 to 20000, only the pages at 8192 and 12288 qualify.
        const bool frei = seite >= von && seite + groesse <= bis && marken[s].load(std::memory_order_relaxed) == 0;
        if (frei) {
            ++lauf;
            continue;
        }
        if (lauf > 0) {
            madvise(reinterpret_cast<void*>(seite - lauf * groesse), lauf * groesse, MADV_DONTNEED);
            lauf = 0;
        }
        // A page reaching past the end never counts as free, so the last run has been given back
        // before the return, even when `bis` lies on a page boundary.
        if (seite + groesse > bis) {
            return;
        }
    }
}

void bauplatz::knoten_freigeben(const seitenmarken& marken)
{
    unmarkierte_freigeben(m_knoten, m_knoten + m_knoten_vergeben, marken, m_seitenbits);
}

void bauplatz::zeile(const std::string& text)
{
    m_mitschrift << text << std::endl;
}

// The nullptr_t result converts to either record pointer, so both request methods can return it
// directly.
std::nullptr_t bauplatz::erschoepft(bool& flag)
{
    flag = true;
    zeile("Arbeitsspeicher reicht nicht!");
    return nullptr;
}

} // namespace kanongraph
