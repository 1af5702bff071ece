// Entry of the builder kanongraph: the frame of signals and memory, checked standard output,
// the command line, then the dialogue or the one canon it names.
#include "programm.h"
#include "fortschritt.h"
#include "laufzeit.h"
#include "standardausgabe.h"

#include <algorithm>
#include <iostream>

int main(int argc, char** argv)
{
    laufzeit_einrichten();
    standardausgabe ausgabe;
    const int status =
        kanongraph::kanongraph_aufrufen(argc, argv, std::cin, std::cout, std::cerr, fortschritt_terminal());
    return ausgabe.abschliessen("kanongraph") ? status : std::max(status, 1);
}
