// Entry of the builder kanongraph: the frame of signals and memory (what threads free goes back
// to the system), checked standard output, the command line, then the dialogue or the one canon
// it names.
#include "programm.h"
#include "fortschritt.h"
#include "laufzeit.h"
#include "standardausgabe.h"

#include <algorithm>
#include <iostream>

#include <malloc.h>

int main(int argc, char** argv)
{
    laufzeit_einrichten();
    // A fixed trim threshold: each worker thread's arena gives its free top back to the system as
    // it frees, where the threshold that adapts to large blocks would let it keep up to 64 MB.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    standardausgabe ausgabe;
    const int status =
        kanongraph::kanongraph_aufrufen(argc, argv, std::cin, std::cout, std::cerr, fortschritt_terminal());
    return ausgabe.abschliessen("kanongraph") ? status : std::max(status, 1);
}
