// The capture request on the command line.
#pragma once

namespace orrery {

// The file named by the first "--shot" among arguments 1 .. argc-2, or null:
// "--shot" as the last argument asks for nothing.
const char* find_capture_request(int argc, char** argv);

} // namespace orrery
