// Where the video player's parts go, and which presses land on its controls:
// a pure function of the player's rectangle, used by its paint and by the
// owner's hit test alike.
#pragma once

#include <cstdint>

namespace orrery {

struct PlayerBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0; // exclusive
    int32_t bottom = 0;
};

// A rectangle, right and bottom exclusive.
struct PlayerBox {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    bool contains(int64_t x, int64_t y) const {
        return left <= x && x < right && top <= y && y < bottom;
    }
    friend bool operator==(const PlayerBox&, const PlayerBox&) = default;
};

struct PlayerPoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const PlayerPoint&, const PlayerPoint&) = default;
};

struct PlayerLayout {
    PlayerPoint title;          // left end of the title's baseline
    PlayerBox video;            // the video area, rounded by 0.9 line heights
    PlayerPoint play_symbol[3]; // the play triangle around the video area's centre
    PlayerBox track;            // the progress track; the fill starts at its left
    PlayerPoint time_line;      // baselines of the two text lines
    PlayerPoint backend_line;
    PlayerBox seek_zone; // a press here seeks
    PlayerBox play_zone; // a press here toggles playing
};

// Corner radius of the track and of the progress fill.
inline constexpr int32_t player_bar_radius = 5;

PlayerLayout player_layout(PlayerBounds bounds);

// The fraction of the clip a press at x on the seek zone asks for: the
// distance from the track's left end over the track's width, within [0, 1].
double seek_fraction(const PlayerLayout& layout, int64_t x);

} // namespace orrery
