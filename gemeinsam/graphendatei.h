// The graph file, the one thing that passes from the builder to the composer: its
// machine-readable records, stated here once for their writer (the builder's listing and save)
// and their reader (the composer's loading).
//
// Between numbers stand white space (tab, line feed, carriage return, blank) and comments,
// which run from "#" to the end of their line and may begin anywhere, also directly behind a
// number; lines for human readers begin with "#". What remains is this sequence of integers:
//
//   1. V, the number of voices (1 to hoechste_stimmenzahl; the builder writes 2 to 5);
//   2. V pairs, the leader (0 0) first: rhythmic distance (0 to groesster_rhythmischer_abstand)
//      and intervallic distance (-groesster_intervallischer_abstand to the same above);
//   3. N, the number of nodes, 1 or more for the reader (the builder writes 0 for a schema that
//      yields no canon, and the reader refuses such a file saying so);
//   4. N node records: node number (0 to N-1), step (-groesster_schritt to groesster_schritt),
//      successor count c (0 to 2147483647), then c successor numbers (0 to N-1).
//
// A number is an optional "+" or "-" and decimal digits, within the range of int, leading
// zeros allowed; a sign or digit right behind it makes it malformed, any other character ends
// it and is read next (lesen.h). Records may come in any order: each goes to its own number, a
// later one replaces an earlier one, and a number without a record is a node with step 0 and
// no successors.
//
// The writer puts the records on these lines, every line ending in one line feed, numbers as a
// stream writes an int, and the caller's lines for human readers in between:
//
//   #Maschinenlesbare Ausgabe des Kanonschemas
//   V #Anzahl der Stimmen
//   r i                      one line per voice
//   ...                      (the caller's listing of the graph)
//   #Maschinenlesbare Ausgabe
//   N #Anzahl der Knoten
//   #Nummer<tab>Intervall<tab>Anzahl der Adjazenzen<tab>Wohin
//   k s c n1 n2 ...          one line per node in ascending number, every number followed by a blank
//
// A graph built tonal or with checked closing bars has, after the last record, the section of
// node details; other graphs have none, and a file that ends after the records has none:
//
//   #Knotenangaben
//   #Art (1), tonal (0/1), Schlussmarken (0/1)
//   1 t m                    the kind 1, then whether pitch classes and end marks are meaningful
//   #Nummer<tab>Tonklasse<tab>Schluss
//   k<tab>p<tab>s            one line per node, k from 0 to N-1 in order: the pitch class 0 (c)
//                            to 6 (h) of the note before the node's step (-1 when t is 0), and 1
//                            when a melody may end on the node, else 0 (always 1 when m is 0)
//
// A section is strictly checked, and nothing may follow it; what follows the records without
// beginning with the kind 1 is not read, as in files written before the section existed.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class stueckweise;

// What the records of a graph file hold, node k at index k.
struct graphendaten {
    std::vector<std::pair<int, int>> stimmen; // rhythmic and intervallic distance, the leader first
    std::vector<int> schritt;                 // the step of each node
    std::vector<std::vector<int>> nachfolger; // the successor numbers of each node, in file order
    // The section of node details; false and empty when the file has none.
    bool tonal = false;
    bool schlussmarken = false;
    std::vector<int> tonklasse{}; // the pitch class of each node, -1 when not tonal
    std::vector<char> schluss{};  // 1 when a melody may end on the node
};

// ---------------------------------------------------------------- writer

// The schema's records: the heading line, V and one line per voice.
void stimmen_schreiben(stueckweise& aus, const std::vector<std::pair<int, int>>& stimmen);

// The heading line, N and the column line that open the node records.
void knotenzahl_schreiben(stueckweise& aus, int anzahl_knoten);

// One node record.
void knotensatz_schreiben(stueckweise& aus, int nummer, int schritt, const std::vector<int>& nachfolger);

// The heading lines and the kind line that open the section of node details.
void knotenangaben_kopf_schreiben(stueckweise& aus, bool tonal, bool schlussmarken);

// One line of the section of node details.
void knotenangabe_schreiben(stueckweise& aus, int nummer, int tonklasse, bool schluss);

// All records of daten (with the section of node details when daten has one), with nothing for human readers in between, and flushes the stream.
void graphendaten_schreiben(const graphendaten& daten, std::ostream& aus);

// ---------------------------------------------------------------- reader

// Reads the records from eingabe and checks every number before it is used. At the first
// problem writes one German line "Fehler in "dateiname", Zeile L: ..." with what was expected
// to meldungen and returns false. On true every node and successor number is one of the N
// nodes. Memory grows with what the file holds, not with the counts it announces.
bool graphendaten_lesen(std::istream& eingabe, const std::string& dateiname, graphendaten& daten,
                        std::ostream& meldungen);
