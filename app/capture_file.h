// Writing a capture file so that a failure never leaves a partial file.
#pragma once

#include <string>
#include <vector>

namespace orrery {

struct CaptureResult {
    bool ok;
    std::string reason; // why it failed, for the user
};

// Writes `bytes` to `path`, wherever fopen(path, "wb") could, and so that a
// failure leaves no partial file:
// - A regular file, new or replaced, is written to a temporary file beside
//   it that is renamed into place once complete, with the replaced file's
//   owner, group and mode (a new one gets fopen's mode). Symbolic links are
//   followed, dangling ones too: the link stays and its target is written.
// - Where that cannot be done (no file can be made in the directory, the
//   owner cannot be kept, the directory forbids the rename) or the file has
//   other hard links, the file is written in place, after the room its new
//   size needs has been reserved, so a full disk is found before the old
//   contents are touched and leaves them as they were; SIGTERM, SIGINT,
//   SIGQUIT and SIGHUP wait until it is whole.
// - Anything else (a FIFO, a device, a pipe behind /dev/stdout) is written
//   to directly.
CaptureResult write_whole_file(const char* path, const std::vector<unsigned char>& bytes);

} // namespace orrery
