/*
 * Turns the player's numbers and backend names into its two text lines and the width of the
 * progress fill, keeping no state between calls. Seconds, volume and fill width all pass through
 * truncate_to_int32 before they are used as integers. backend_line builds a command through
 * backend_command only to see whether there is one, then discards it.
 */
#include "components/player/player_text.h"

#include "components/player/playback_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orrery {

namespace {

constexpr double min_fill_fraction = 0.01;

// Truncation toward zero that cannot overflow: saturates at the int32 range,
// and a value that is not a number gives 0.
int32_t truncate_to_int32(double value) {
    // Not-a-number fails both range comparisons below and would reach the cast, whose result is
    // then undefined.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace

std::string time_line(Transport transport, double position, double duration, double volume) {
    // Position 75.9, duration 200 and volume 0.8 while paused give "> 1:15 / 3:20   vol 80%".
    const int32_t p = truncate_to_int32(position);
    const int32_t d = truncate_to_int32(duration);
    char text[256];
    const int length = std::snprintf(text, sizeof text, "%s %d:%02d / %d:%02d   vol %d%%",
                                     transport == Transport::playing ? "||" : ">", p / 60, p % 60,
                                     d / 60, d % 60, truncate_to_int32(volume * 100.0));
    if (length < 0) {
        return std::string();
    }
    // Cut to the buffer, as the formatting was.
    return std::string(text, std::min(size_t(length), sizeof text - 1));
}

std::string backend_line(std::string_view backend_name, std::string_view backend_path,
                         std::string_view media_path) {
    const bool usable =
        !backend_command(backend_name, backend_path, media_path).empty() && !media_path.empty();
    std::string line;
    if (usable) {
        line.append("backend: ").append(backend_name).append(" (").append(backend_path).append(")");
    } else {
        line = "fallback: poster only (no decode)";
    }
    if (line.size() > backend_line_limit) {
        line.resize(backend_line_limit);
    }
    return line;
}

std::optional<int32_t> progress_fill_width(int32_t track_width, double position, double duration) {
    const double fraction = duration > 0.0 ? position / duration : 0.0;
    // Written as a negated comparison so that a fraction that is not a number also gives nothing.
    if (!(fraction > min_fill_fraction)) {
        return std::nullopt;
    }
    // A track of 400 pixels at 30 of 120 seconds gives 400 x 0.25 = 100.
    return truncate_to_int32(track_width * fraction);
}

} // namespace orrery
