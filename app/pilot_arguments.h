// The pilot's own command-line arguments, beside --theme (theme_select.h)
// and --shot (capture_request.h):
//   PATH ...            files and folders of pictures to show
//   --cache-mib N       the thumbnail cache's budget, 1 to 4096 MiB (8)
//   --no-disk-cache     do not read or write the shared thumbnail cache
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orrery {

struct PilotArguments {
    std::vector<std::string> paths; // empty: the sample set
    uint64_t cache_bytes = uint64_t{8} << 20;
    bool disk_cache = true;
    std::string error; // set when an option's value is refused
};

// Reads arguments 1 .. argc-1. The value after "--theme" (unless it starts
// with "--") and after "--shot" is not a path; other arguments starting
// with "-" are options of others and are passed over.
PilotArguments read_pilot_arguments(int argc, const char* const* argv);

} // namespace orrery
