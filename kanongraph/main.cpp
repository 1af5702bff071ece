// Entry of the builder kanongraph: the dialogue on the console.
#include "dialog.h"

#include <iostream>

int main()
{
    return kanongraph_ausfuehren(std::cin, std::cout, std::cerr);
}
