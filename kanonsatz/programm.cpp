// The program kanonsatz: the run in the frame every program of the system runs in.
#include <iostream>
#include <new>

#include "laufzeit.h"
#include "main.h"
#include "standardausgabe.h"

// A failed allocation (new or GMP) ends with a message and exit status 1; otherwise the run
// decides, and a standard output that could not be written makes a successful run end with 1.
// A reader of standard output that went away is no failure: the run does its work regardless.
int main(int argc, char* argv[])
{
    laufzeit_einrichten();
    standardausgabe ausgabe;
    int status = 1;
    try {
        status = kanonsatz::kanonsatz_programm(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "kanonsatz: Arbeitsspeicher reicht nicht." << std::endl;
    }
    if (!ausgabe.abschliessen("kanonsatz") && status == 0)
        status = 1;
    return status;
}
