// The two clefs a staff of the canon is written in.
#pragma once

namespace kanonsatz {

enum class notenschluessel {
    violinschluessel, // G clef on the second line
    bassschluessel,   // F clef on the fourth line
};

} // namespace kanonsatz
