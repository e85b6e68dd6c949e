// Where the video player's parts go, and which presses land on its controls:
// a pure function of the player's rectangle, used by its paint and by the
// owner's hit test alike.
#pragma once

#include "render/box.h"

#include <cstdint>

namespace orrery {

struct PlayerPoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const PlayerPoint&, const PlayerPoint&) = default;
};

struct PlayerLayout {
    PlayerPoint title;          // left end of the title's baseline
    Box video;                  // the video area, rounded by 0.9 line heights
    PlayerPoint play_symbol[3]; // the play triangle around the video area's centre
    Box track;                  // the progress track; the fill starts at its left
    PlayerPoint time_line;      // baselines of the two text lines
    PlayerPoint backend_line;
    Box seek_zone; // a press here seeks
    Box play_zone; // a press here toggles playing
};

// Corner radius of the track and of the progress fill.
inline constexpr int32_t player_bar_radius = 5;

PlayerLayout player_layout(Box bounds);

// The fraction of the clip a press at x on the seek zone asks for: the
// distance from the track's left end over the track's width, within [0, 1].
double seek_fraction(const PlayerLayout& layout, int64_t x);

} // namespace orrery
