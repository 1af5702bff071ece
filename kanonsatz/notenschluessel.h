// The two clefs a staff of the canon is written in.
#ifndef KANONSATZ_NOTENSCHLUESSEL_H
#define KANONSATZ_NOTENSCHLUESSEL_H

namespace kanonsatz {

enum class notenschluessel {
    violinschluessel, // G clef on the second line
    bassschluessel,   // F clef on the fourth line
};

} // namespace kanonsatz

#endif
