/*
 * Finds the capture path by scanning argv and returns a pointer into it, not a copy.
 */
#include "app/capture_request.h"

#include <cstring>

namespace orrery {

const char* find_capture_request(int argc, char** argv) {
    for (int i = 1; i < argc - 1; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0) {
            return argv[i + 1];
        }
    }
    return nullptr;
}

} // namespace orrery
