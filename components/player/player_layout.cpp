#include "components/player/player_layout.h"

#include <algorithm>

namespace orrery {

namespace {

constexpr int64_t inset = 16;

} // namespace

PlayerLayout player_layout(Box bounds) {
    const int64_t l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;
    PlayerLayout layout;
    layout.title = {l + inset, t + 28};
    layout.video = {l + inset, t + 40, r - inset, b - 76};
    // The centre of the video area, halves truncated toward zero.
    const int64_t cx = (l + r) / 2;
    const int64_t cy = (t + b - 36) / 2;
    layout.play_symbol[0] = {cx - 22, cy - 30};
    layout.play_symbol[1] = {cx - 22, cy + 30};
    layout.play_symbol[2] = {cx + 34, cy};
    layout.track = {l + inset, b - 64, r - inset, b - 52};
    layout.time_line = {l + inset, b - 28};
    layout.backend_line = {l + inset, b - 10};
    // The seek zone takes the track's right end and a band below the track.
    layout.seek_zone = {l + inset, b - 64, r - inset + 1, b - 39};
    layout.play_zone = {l + inset, b - 36, l + 76, b - 11};
    return layout;
}

double seek_fraction(const PlayerLayout& layout, int64_t x) {
    const double f = static_cast<double>(x - layout.track.left) /
                     static_cast<double>(layout.track.right - layout.track.left);
    return std::max(std::min(f, 1.0), 0.0);
}

} // namespace orrery
