#include "gdi/raster/cosmetic_line.h"

#include "gdi/raster/line_walk.h"

#include <algorithm>
#include <cstdlib>

namespace tarn::gdi {
namespace {

// Narrows [first, last) to the steps i where from + delta * i / steps lies
// within [low, high], with room to spare on either side: the coordinate is
// rounded, and along the minor axis it stays on one value for up to
// steps / |delta| steps.
void limit_steps(int64_t from, int64_t delta, int64_t steps, int64_t low, int64_t high,
                 int64_t& first, int64_t& last) {
    if (delta == 0) {
        if (from < low || from > high) {
            last = first;
        }
        return;
    }
    int64_t a = (low - from) * steps / delta;
    int64_t b = (high - from) * steps / delta;
    int64_t spare = steps / std::llabs(delta) + 2;
    first = std::max(first, std::min(a, b) - spare);
    last = std::min(last, std::max(a, b) + spare);
}

// The integer nearest to n / d (d > 0); a half goes to the smaller one.
int64_t round_half_down(int64_t n, int64_t d) {
    int64_t a = 2 * n + d - 1, b = 2 * d;
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

bool DashPattern::next() {
    if (lengths_.empty()) {
        return true;
    }
    bool on = index_ % 2 == 0;
    if (++used_ >= lengths_[index_]) {
        used_ = 0;
        index_ = (index_ + 1) % lengths_.size();
    }
    return on;
}

void DashPattern::skip(int64_t pixels) {
    if (lengths_.empty() || pixels <= 0) {
        return;
    }
    int64_t period = 0;
    for (int n : lengths_) {
        period += n;
    }
    for (int64_t i = pixels % period; i > 0; --i) {
        next();
    }
}

void cosmetic_line(POINT from, POINT to, DashPattern& dash, SpanSet& out) {
    if (dash.solid() && from.y == to.y) {
        // A row: from.x up to to.x, or down to it, without to.x.
        if (from.x < to.x) {
            out.add(from.y, from.x, to.x);
        } else if (from.x > to.x) {
            out.add(from.y, to.x + 1, from.x + 1);
        }
        return;
    }
    if (dash.solid() && from.x == to.x && from.y != to.y) {
        // A column, added top-down whichever way it runs so the set stays sorted.
        const int top = from.y < to.y ? from.y : to.y + 1;
        const int end = from.y < to.y ? to.y : from.y + 1;
        const RowRange rows = out.rows();
        for (int y = std::max(top, rows.first); y < std::min(end, rows.last); ++y) {
            out.add_pixel(from.x, y);
        }
        return;
    }
    if (dash.solid()) {
        const RowRange rows = out.rows();
        int64_t first = 0, last = 0;
        visible_steps(from, to, rows, first, last);
        walk_line(from, to, first, last, [&](int x, int y) {
            if (y >= rows.first && y < rows.last) {
                out.add_pixel(x, y);
            }
        });
        return;
    }
    cosmetic_line_by_steps(from, to, dash, out);
}

void visible_steps(POINT from, POINT to, const RowRange& area, int64_t& first, int64_t& last) {
    int64_t dx = static_cast<int64_t>(to.x) - from.x;
    int64_t dy = static_cast<int64_t>(to.y) - from.y;
    int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    first = 0;
    last = steps;
    limit_steps(from.x, dx, steps, area.left, area.right, first, last);
    limit_steps(from.y, dy, steps, area.first, area.last, first, last);
    // A line wholly before the visible part can narrow to steps past its
    // end; the pattern must still advance by exactly its length.
    first = std::clamp<int64_t>(first, 0, steps);
    last = std::clamp<int64_t>(last, first, steps);
}

void cosmetic_line_by_steps(POINT from, POINT to, DashPattern& dash, SpanSet& out) {
    int64_t dx = static_cast<int64_t>(to.x) - from.x;
    int64_t dy = static_cast<int64_t>(to.y) - from.y;
    int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    RowRange rows = out.rows();
    int64_t first = 0, last = 0;
    visible_steps(from, to, rows, first, last);
    dash.skip(first); // pixels outside still advance the pattern
    for (int64_t i = first; i < last; ++i) {
        // The minor coordinate rounds to the nearest pixel. Where the line
        // passes halfway between two pixels the diamond rule takes the upper
        // one, or the left one, whichever way the line runs.
        int64_t x = from.x + round_half_down(dx * i, steps);
        int64_t y = from.y + round_half_down(dy * i, steps);
        bool on = dash.next();
        if (on && y >= rows.first && y < rows.last) {
            out.add_pixel(static_cast<int>(x), static_cast<int>(y));
        }
    }
    dash.skip(steps - last);
}

std::vector<int> cosmetic_dashes(int style) {
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
    case PS_ALTERNATE:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

} // namespace tarn::gdi
