#include "app/pilot.h"

int main(int argc, char** argv) {
    return pilot_main(argc, argv);
}
