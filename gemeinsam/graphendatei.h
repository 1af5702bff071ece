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
// A graph judged on its absolute pitches or on its closing bars has, after the node records,
// the node details; without them the file ends after the records:
//
//   5. the kind of the details, 1, then two flags 0 or 1: tonal (each node's pitch class is
//      meaningful) and Schlussmarken (each node's end mark is meaningful);
//   6. the verdicts on the melody of one note, whose canon has each voice sing that note alone at
//      its entry: on a tonal graph seven flags, for a leader's first note of pitch class c to h,
//      else one flag; 1 when that canon passes every rule, so that the melody may end (every
//      flag is 1 on a graph without marks);
//   7. N lines, one per node in ascending number from 0: node number, pitch class (0 = c to
//      6 = h, of the note before the node's step; -1 on a graph that is not tonal), end mark
//      (1: a melody may end with this node; every node has 1 on a graph without marks),
//      beginning (1: the node stands for a child of the opening tree's root, the second note of
//      a melody from its first; melodies shorter than a window and a note begin only there).
//
// The writer puts them on these lines, every number but the last of a line followed by a tab in
// the node lines and by a blank in the others:
//
//   #Knotenangaben
//   #Art (1), tonal (0/1), Schlussmarken (0/1)
//   1 t m
//   #Ein Ton darf enden (0/1), je Tonklasse c bis h      on a tonal graph; else without ", je ..."
//   e_c e_d e_e e_f e_g e_a e_h                          on a tonal graph; else one flag e
//   #Nummer<tab>Tonklasse<tab>Schluss<tab>Anfang
//   k p e a
//
// What follows the records without beginning with the number 1 is not read, as in files written
// before the node details existed; the details themselves are checked strictly, and only the end
// of the file may follow them.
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
    // The node details; the vectors all empty when the file has none.
    bool tonal = false;           // the pitch classes are meaningful
    bool schlussmarken = false;   // the end marks are meaningful
    std::vector<int> tonklasse{}; // per node 0 (c) to 6 (h), -1 when not tonal
    std::vector<char> schluss{};  // per node 1 when a melody may end with it
    std::vector<char> anfang{};   // per node 1 when it stands for a child of the tree's root
    std::vector<char> einton{};   // the one-note verdicts: seven (c to h) on a tonal graph, else one
};

// ---------------------------------------------------------------- writer

// The schema's records: the heading line, V and one line per voice.
void stimmen_schreiben(stueckweise& aus, const std::vector<std::pair<int, int>>& stimmen);

// The heading line, N and the column line that open the node records.
void knotenzahl_schreiben(stueckweise& aus, int anzahl_knoten);

// One node record.
void knotensatz_schreiben(stueckweise& aus, int nummer, int schritt, const std::vector<int>& nachfolger);

// The heading lines and the kind line that open the node details, for a writer that streams
// the nodes one by one.
// einton: the one-note verdicts, seven on a tonal graph, else one.
void knotenangaben_kopf_schreiben(stueckweise& aus, bool tonal, bool schlussmarken, const std::vector<char>& einton);
// One line of the node details.
void knotenangabe_schreiben(stueckweise& aus, int nummer, int tonklasse, bool schluss, bool anfang);
// The node details of daten (the kind, the flags, the one-note verdicts, one line per node).
void knotenangaben_schreiben(stueckweise& aus, const graphendaten& daten);

// All records of daten, and its node details when it has them, with nothing for human readers in between, and flushes the stream.
void graphendaten_schreiben(const graphendaten& daten, std::ostream& aus);

// ---------------------------------------------------------------- reader

// Reads the records from eingabe and checks every number before it is used. At the first
// problem writes one German line "Fehler in "dateiname", Zeile L: ..." with what was expected
// to meldungen and returns false. On true every node and successor number is one of the N
// nodes. Memory grows with what the file holds, not with the counts it announces.
bool graphendaten_lesen(std::istream& eingabe, const std::string& dateiname, graphendaten& daten,
                        std::ostream& meldungen);
