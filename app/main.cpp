/*
 * Hands the command line to pilot_main and returns its status.
 */
#include "app/pilot.h"

int main(int argc, char** argv) {
    return orrery::pilot_main(argc, argv);
}
