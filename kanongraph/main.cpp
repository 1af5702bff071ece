// Entry of the builder kanongraph: the command line, then the dialogue or the one canon it names.
#include "dialog.h"
#include "optionen.h"

#include <iostream>

int main(int argc, char** argv)
{
    optionen opt;
    switch (optionen_lesen(argc, argv, opt, std::cout, std::cerr)) {
    case aufrufende::fertig:
        return 0;
    case aufrufende::fehler:
        return 2;
    case aufrufende::laufen:
        break;
    }
    return kanongraph_ausfuehren(opt, std::cin, std::cout, std::cerr);
}
