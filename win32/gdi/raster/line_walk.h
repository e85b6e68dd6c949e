// The pixels of a one-pixel line, one step at a time, without a division
// per pixel.
//
// Step i of a line from `from` over `steps` steps (the longer of its two
// extents) lies at from + round(delta * i / steps) on each axis, a half
// going to the smaller value (cosmetic_line_by_steps spells the rule out).
// Each coordinate is kept as a quotient and a remainder of that division,
// which one addition and at most one correction carry to the next step, so
// the walk visits exactly the pixels the rule gives.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace tarn::gdi {

// One coordinate of the walk: from + floor((2 * delta * i + steps - 1) / (2 * steps)).
class WalkAxis {
public:
    WalkAxis(int64_t from, int64_t delta, int64_t steps, int64_t first_step)
        : add_(2 * delta), period_(2 * steps) {
        const int64_t numerator = add_ * first_step + steps - 1;
        int64_t quotient = numerator / period_;
        int64_t remainder = numerator % period_;
        if (remainder < 0) {
            remainder += period_;
            --quotient;
        }
        value_ = from + quotient;
        remainder_ = remainder;
    }

    int64_t value() const { return value_; }
    void step() {
        // |add_| <= period_, so one correction brings the remainder back
        // into [0, period_).
        remainder_ += add_;
        if (remainder_ >= period_) {
            remainder_ -= period_;
            ++value_;
        } else if (remainder_ < 0) {
            remainder_ += period_;
            --value_;
        }
    }

private:
    int64_t add_;
    int64_t period_;
    int64_t value_;
    int64_t remainder_;
};

// The number of steps of the line from `from` to `to`: its longer extent.
inline int64_t line_steps(POINT from, POINT to) {
    const int64_t dx = static_cast<int64_t>(to.x) - from.x;
    const int64_t dy = static_cast<int64_t>(to.y) - from.y;
    return std::llabs(dx) > std::llabs(dy) ? std::llabs(dx) : std::llabs(dy);
}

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
        visit(static_cast<int>(x.value()), static_cast<int>(y.value()));
        x.step();
        y.step();
    }
}

} // namespace tarn::gdi
