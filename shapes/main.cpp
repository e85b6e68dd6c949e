/*
 * Hands the command line to shapes_main and returns its exit status.
 */
#include "shapes/shapes_program.h"

int main(int argc, char** argv) {
    return orrery::shapes_main(argc, argv);
}
