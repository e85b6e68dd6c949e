// The video player's texts and progress width. Pure functions; nothing here
// draws or starts a process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orrery {

enum class Transport { paused, playing };

// "> m:ss / m:ss   vol N%" ("||" while playing): position and duration
// truncated to whole seconds, volume x 100 truncated. Values beyond 32 bits
// saturate.
std::string time_line(Transport transport, double position, double duration, double volume);

// Longest backend line shown; longer ones are cut after this many bytes.
inline constexpr size_t backend_line_limit = 52;

// "backend: NAME (PATH)" when the backend would get a command for
// `media_path` and that path is not empty; otherwise
// "fallback: poster only (no decode)". Cut to backend_line_limit.
std::string backend_line(std::string_view backend_name, std::string_view backend_path,
                         std::string_view media_path);

// Width of the progress fill over a track of `track_width` pixels:
// track_width x position / duration truncated (not clamped to the track), or
// nothing when that fraction is not above 0.01 or the duration not positive.
std::optional<int32_t> progress_fill_width(int32_t track_width, double position, double duration);

} // namespace orrery
