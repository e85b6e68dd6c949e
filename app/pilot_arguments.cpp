/*
 * Walks the command line once and sorts it into picture paths, cache budget and disk-cache switch.
 * The values of --theme and --shot are stepped over so that they are not taken for pictures. A
 * refused budget sets error, which a later valid one does not clear.
 */
#include "app/pilot_arguments.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orrery {

namespace {

constexpr uint64_t max_cache_mib = 4096;

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A whole decimal number of MiB in 1 .. max_cache_mib, or 0.
uint64_t read_mib(const char* text) {
    // strtoull would skip leading spaces and turn "-1" into a huge value, so the first character
    // must be a digit.
    if (text == nullptr || *text < '0' || *text > '9') {
        return 0;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > max_cache_mib) {
        return 0;
    }
    return value;
}

} // namespace

PilotArguments read_pilot_arguments(int argc, const char* const* argv) {
    PilotArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--theme") == 0) {
            if (i + 1 < argc && !starts_with(argv[i + 1], "--")) {
                ++i;
            }
        } else if (std::strcmp(arg, "--shot") == 0) {
            ++i;
        } else if (std::strcmp(arg, "--cache-mib") == 0 || starts_with(arg, "--cache-mib=")) {
            // "--cache-mib" has 11 characters, so arg[11] is either '=' or the terminator:
            // "--cache-mib=64" gives "64" from index 12.
            const char* value = arg[11] == '=' ? arg + 12 : (i + 1 < argc ? argv[++i] : nullptr);
            const uint64_t mib = read_mib(value);
            if (mib == 0) {
                arguments.error = "--cache-mib takes a whole number of MiB from 1 to 4096";
            } else {
                arguments.cache_bytes = mib << 20;
            }
        } else if (std::strcmp(arg, "--no-disk-cache") == 0) {
            arguments.disk_cache = false;
        } else if (arg[0] != '-' || arg[1] == '\0') {
            // A lone "-" and an empty argument also count as paths.
            arguments.paths.emplace_back(arg);
        }
    }
    return arguments;
}

} // namespace orrery
