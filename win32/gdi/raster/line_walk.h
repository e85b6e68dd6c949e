// The pixels of a one-pixel line, one step at a time, without a division
// per pixel.
//
// Step i of a line from `from` over `steps` steps (the longer of its two
// extents) lies at from + round(delta * i / steps) on each axis, a half
// going to the smaller value (cosmetic_line_by_steps spells the rule out):
// from + floor((2 * delta * i + steps - 1) / (2 * steps)). With e = |delta|
// that is from + floor((2 * e * i + c) / (2 * steps)) for a delta of at
// least 0 (c = steps - 1), and from - floor((2 * e * i + c) / (2 * steps))
// for a negative one (c = steps). Each axis keeps that quotient's remainder,
// which grows by 2 * e a step and, on passing 2 * steps, moves the
// coordinate one pixel; so the walk visits exactly the pixels of the rule.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace tarn::gdi {

// The number of steps of the line from `from` to `to`: its longer extent.
inline int64_t line_steps(POINT from, POINT to) {
    const int64_t dx = std::llabs(static_cast<int64_t>(to.x) - from.x);
    const int64_t dy = std::llabs(static_cast<int64_t>(to.y) - from.y);
    return dx > dy ? dx : dy;
}

// One coordinate of the walk.
struct WalkAxis {
    WalkAxis(int64_t from, int64_t delta, int64_t steps, int64_t first_step)
        : direction(delta < 0 ? -1 : 1), add(2 * std::llabs(delta)), period(2 * steps) {
        const int64_t numerator = add * first_step + (delta < 0 ? steps : steps - 1);
        value = from + direction * (numerator / period);
        remainder = numerator % period;
    }
    // Whether the next step moves the coordinate; advances the remainder.
    bool step() {
        remainder += add;
        const bool moves = remainder >= period;
        remainder -= moves ? period : 0;
        return moves;
    }

    int direction; // -1 or 1
    int64_t add;
    int64_t period;
    int64_t value;     // at the current step
    int64_t remainder; // in [0, period)
};

// Calls visit(x, y) for steps [first, last) of the line from `from` to `to`
// (0 <= first <= last <= line_steps(from, to); the last step, `to` itself,
// is never part of the line).
template <class Visit>
void walk_line(POINT from, POINT to, int64_t first, int64_t last, Visit&& visit) {
    const int64_t steps = line_steps(from, to);
    if (first >= last || steps == 0) {
        return;
    }
    WalkAxis x(from.x, static_cast<int64_t>(to.x) - from.x, steps, first);
    WalkAxis y(from.y, static_cast<int64_t>(to.y) - from.y, steps, first);
    for (int64_t i = first; i < last; ++i) {
        visit(static_cast<int>(x.value), static_cast<int>(y.value));
        x.value += x.step() ? x.direction : 0;
        y.value += y.step() ? y.direction : 0;
    }
}

// Writes `pixel` at every step of the line from `from` to `to` but the last,
// into rows `row_stride` pixels apart of which `origin` is the pixel at
// (0, 0). Every pixel of the line must be writable.
inline void copy_walk(uint32_t* origin, ptrdiff_t row_stride, POINT from, POINT to,
                      uint32_t pixel) {
    const int64_t steps = line_steps(from, to);
    if (steps == 0) {
        return;
    }
    const int64_t dx = static_cast<int64_t>(to.x) - from.x;
    const int64_t dy = static_cast<int64_t>(to.y) - from.y;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    // The major axis moves every step; the minor one as its remainder says.
    WalkAxis minor(0, x_major ? dy : dx, steps, 0);
    const ptrdiff_t x_move = dx < 0 ? -1 : 1;
    const ptrdiff_t y_move = dy < 0 ? -row_stride : row_stride;
    const ptrdiff_t major_move = x_major ? x_move : y_move;
    const ptrdiff_t minor_move = x_major ? y_move : x_move;
    // Step 0 is `from` itself: its numerator is below the period.
    uint32_t* at = origin + static_cast<ptrdiff_t>(from.y) * row_stride + from.x;
    for (int64_t i = 0; i < steps; ++i) {
        *at = pixel;
        at += major_move + (minor.step() ? minor_move : 0);
    }
}

} // namespace tarn::gdi
