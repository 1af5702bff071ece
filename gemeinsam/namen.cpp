// Interval names and note letters.
#include "namen.h"

const char* intervallname(int groesse)
{
    static const char* const namen[8] = {"Prim", "Sekund", "Terz", "Quart", "Quint", "Sext", "Septim", "Oktav"};
    return namen[groesse];
}

char tonbuchstabe(int stufe)
{
    // The last letter is 'b' where tonname writes "h" for the same step; index 7 would yield the
    // terminating null character, not a note.
    static const char buchstaben[] = "cdefgab";
    return buchstaben[stufe];
}

const char* tonname(int klasse)
{
    static const char* const namen[] = {"c", "d", "e", "f", "g", "a", "h"};
    return namen[klasse];
}
