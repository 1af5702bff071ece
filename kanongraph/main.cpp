// Entry of the builder kanongraph: the command line, then the dialogue or the one canon it names.
#include "dialog.h"

#include <iostream>

int main(int argc, char** argv)
{
    return kanongraph::kanongraph_aufrufen(argc, argv, std::cin, std::cout, std::cerr);
}
