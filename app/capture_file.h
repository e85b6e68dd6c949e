// Writing a capture file so that a failure never leaves a partial file.
#pragma once

#include <string>
#include <vector>

namespace orrery {

struct CaptureResult {
    bool ok;
    std::string reason; // why it failed, for the user
};

// Writes `bytes` to `path`. A regular file (or a new one) appears whole or not
// at all: the bytes go to a file beside it that is renamed into place, with
// the mode of the file it replaces (or fopen's default) and only when the
// file may be written. A symbolic link is followed, so the link stays and its
// target is replaced. Anything else (a FIFO, a device) is written to directly.
CaptureResult write_whole_file(const char* path, const std::vector<unsigned char>& bytes);

} // namespace orrery
