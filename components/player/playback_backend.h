// Discovery of an external playback program, and the command it would get.
// Nothing here starts a process.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orrery {

// A playback program: its backend name ("gstreamer", "ffmpeg") and full
// path. Both empty when none was found.
struct Backend {
    std::string name;
    std::string path;
};

// Whether a candidate file may be executed.
using ExecutableTest = std::function<bool(const std::string& candidate)>;

// access(candidate, X_OK) == 0.
bool is_executable(const std::string& candidate);

// Searches `search_path` (a PATH value) for gst-launch-1.0, then ffplay, then
// ffmpeg: each program over the whole path before the next, so
// gst-launch-1.0 anywhere wins over ffplay earlier on the path. Elements are
// split on ":" and kept when empty (an empty element gives "/program"); a
// candidate is element + "/" + program. The first candidate that passes
// `test` is returned.
Backend find_backend_on(std::string_view search_path, const ExecutableTest& test = is_executable);

// find_backend_on the PATH variable; nothing when PATH is not set.
Backend find_backend();

// The argument vector, program first, that would play `media_path`:
//   gstreamer: program_path playbin uri=file://media_path
//   ffmpeg with a program ending in "ffplay": program_path -autoexit media_path
// Empty for anything else, ffmpeg itself included.
std::vector<std::string> backend_command(std::string_view name, std::string_view program_path,
                                         std::string_view media_path);

} // namespace orrery
