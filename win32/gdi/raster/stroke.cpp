/*
 * Turns paths into pixels. stroke_path drops repeated points, then lays down one rectangle per
 * segment, a join where segments meet and caps at the ends of an open path. These pieces overlap
 * freely, since the SpanSet they are added to holds each pixel once. dash_path is a separate step
 * that yields polylines instead of pixels: it clips each segment to the visible box and drives a
 * Dasher, which draws the part inside and only advances the pattern over the rest. The Dasher's
 * phase carries over from segment to segment, so the path has to be walked in order.
 */
#include "gdi/raster/stroke.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace tarn::gdi {
namespace {

constexpr double miter_limit = 10.0; // GDI's default, as a ratio to half the width

PointD operator+(PointD a, PointD b) {
    return {a.x + b.x, a.y + b.y};
}
PointD operator-(PointD a, PointD b) {
    return {a.x - b.x, a.y - b.y};
}
PointD operator*(PointD a, double k) {
    return {a.x * k, a.y * k};
}
double cross(PointD a, PointD b) {
    return a.x * b.y - a.y * b.x;
}
double length(PointD a) {
    return std::hypot(a.x, a.y);
}

// The corners must go around the outline; in crossed order they would fill a bow tie. Either
// direction of travel works, as the winding rule only asks for a nonzero count.
void add_quad(PointD a, PointD b, PointD c, PointD d, SpanSet& out) {
    PointD quad[4] = {a, b, c, d};
    fill_polygon(quad, 4, FillRule::winding, out);
}

// The segment from p to q as a band of half-width h along unit direction d.
void add_segment(PointD p, PointD q, PointD d, double h, SpanSet& out) {
    PointD n{-d.y * h, d.x * h};
    add_quad(p + n, q + n, q - n, p - n, out);
}

void add_cap(PointD p, PointD d, double h, PenCap cap, SpanSet& out) {
    // d points away from the line, out of its end.
    switch (cap) {
    case PenCap::round:
        // A whole disc is enough: its inner half falls on the segment's own pixels.
        fill_disc(p, h, out);
        break;
    case PenCap::square: {
        PointD n{-d.y * h, d.x * h};
        PointD e = p + d * h;
        add_quad(p + n, e + n, e - n, p - n, out);
        break;
    }
    case PenCap::flat:
        break;
    }
}

void add_join(PointD v, PointD d0, PointD d1, double h, PenJoin join, SpanSet& out) {
    double turn = cross(d0, d1);
    if (join == PenJoin::round) {
        fill_disc(v, h, out);
        return;
    }
    // Besides skipping needless work, this keeps the division by the same cross product below away
    // from zero.
    if (std::fabs(turn) < 1e-12) {
        return; // straight on, or a reversal that the segments cover
    }
    double side = turn > 0 ? -1 : 1; // the outer side of the turn
    PointD a = v + PointD{-d0.y, d0.x} * (h * side);
    PointD b = v + PointD{-d1.y, d1.x} * (h * side);
    if (join == PenJoin::miter) {
        // Where the two outer edges meet: a + d0 * t.
        double t = cross(b - a, d1) / cross(d0, d1);
        PointD m = a + d0 * t;
        // The sharper the turn, the farther m runs from v. The right angle above gives a ratio of
        // about 1.41; past 10 the join falls through to the bevel triangle.
        if (length(m - v) <= miter_limit * h) {
            add_quad(v, a, m, b, out);
            return;
        }
    }
    PointD triangle[3] = {v, a, b};
    fill_polygon(triangle, 3, FillRule::winding, out);
}

// A repeated point would make a segment of length zero, whose direction divides by zero in
// stroke_path. For a closed path the final point is dropped too if it equals the first, so A A B A
// becomes A B.
std::vector<PointD> without_repeats(const std::vector<PointD>& path, PathShape shape) {
    std::vector<PointD> points;
    for (const PointD& p : path) {
        if (points.empty() || p.x != points.back().x || p.y != points.back().y) {
            points.push_back(p);
        }
    }
    if (shape == PathShape::closed && points.size() > 1 && points.front().x == points.back().x &&
        points.front().y == points.back().y) {
        points.pop_back();
    }
    return points;
}

} // namespace

void stroke_path(const std::vector<PointD>& path, PathShape shape, const StrokeStyle& style,
                 SpanSet& out) {
    std::vector<PointD> points = without_repeats(path, shape);
    double h = style.width / 2;
    if (points.empty()) {
        return;
    }
    if (points.size() == 1) {
        // Two caps facing opposite ways make a dot: a disc, or a square of side 2h. With flat
        // caps, or as a closed path, a lone point draws nothing.
        if (shape == PathShape::open && style.cap != PenCap::flat) {
            add_cap(points[0], PointD{1, 0}, h, style.cap, out);
            add_cap(points[0], PointD{-1, 0}, h, style.cap, out);
        }
        return;
    }
    size_t n = points.size();
    // A closed path has one more segment, from the last point back to the first, which the modulo
    // below reaches.
    size_t segments = shape == PathShape::closed ? n : n - 1;
    std::vector<PointD> directions(segments);
    for (size_t i = 0; i < segments; ++i) {
        PointD d = points[(i + 1) % n] - points[i];
        directions[i] = d * (1 / length(d));
        add_segment(points[i], points[(i + 1) % n], directions[i], h, out);
    }
    // Joins sit at points 1 to segments - 1. For a closed triangle that is points 1 and 2, and
    // point 0 is joined below, between the last direction and the first.
    for (size_t i = 1; i < segments; ++i) {
        add_join(points[i], directions[i - 1], directions[i], h, style.join, out);
    }
    if (shape == PathShape::closed) {
        add_join(points[0], directions[segments - 1], directions[0], h, style.join, out);
    } else {
        // Negated because add_cap wants a direction that leads out of the line.
        add_cap(points[0], directions[0] * -1, h, style.cap, out);
        add_cap(points[n - 1], directions[segments - 1], h, style.cap, out);
    }
}

namespace {

// The part [t0, t1] of the segment p + (q - p) t, 0 <= t <= 1, inside the
// box; false when none is (Liang and Barsky's clipping).
bool clip_segment(PointD p, PointD q, double left, double top, double right, double bottom,
                  double& t0, double& t1) {
    // For p = (-10, 5), q = (30, 5) and a box from (0, 0) to (20, 10), the x axis narrows the
    // range to [0.25, 0.75] and the y axis, with no movement, only checks that 5 lies inside. When
    // the result is false, t0 and t1 mean nothing.
    t0 = 0;
    t1 = 1;
    double d[2] = {q.x - p.x, q.y - p.y};
    double start[2] = {p.x, p.y};
    double low[2] = {left, top}, high[2] = {right, bottom};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        double a = (low[axis] - start[axis]) / d[axis];
        double b = (high[axis] - start[axis]) / d[axis];
        // Going right or down the low edge is met first, otherwise the high one; min and max sort
        // entry from exit.
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
    return t0 <= t1;
}

// Walks a dash pattern along a path, emitting the drawn pieces.
class Dasher {
public:
    // The pattern is kept by reference and must outlive the Dasher. It needs at least one entry
    // and a positive total, or draw() would never use up its distance.
    explicit Dasher(const std::vector<double>& pattern) : pattern_(pattern), left_(pattern[0]) {
        for (double length : pattern) {
            period_ += length;
        }
    }

    void start(PointD p) { piece_ = {p}; }

    // Moves along p -> q, drawing where the pattern is on.
    void draw(PointD p, PointD q) {
        double remaining = length(q - p);
        // With pattern {30, 10} and a segment of 100, this emits 0-30 and 40-70 and leaves 80-100
        // open with 10 left of the dash. A dash that ends exactly at q is left open with left_ at
        // 0 and closed by the next call.
        while (remaining > left_) {
            PointD cut = p + (q - p) * (left_ / remaining);
            if (on_) {
                piece_.push_back(cut);
                pieces.push_back(std::move(piece_));
            }
            piece_ = {cut};
            remaining -= left_;
            p = cut;
            flip();
        }
        left_ -= remaining;
        piece_.push_back(q);
    }

    // Moves along a stretch that is not drawn, keeping the pattern's phase.
    void skip(double distance, PointD to) {
        if (on_ && piece_.size() > 1) {
            pieces.push_back(std::move(piece_));
        }
        // Whole periods return an even-length pattern, such as those of geometric_dashes, to the
        // same state, so a long stretch costs no more than one round of the loop. With {30, 10} at
        // its start, 95 reduces to 15.
        distance = std::fmod(distance, period_);
        while (distance > left_) {
            distance -= left_;
            flip();
        }
        left_ -= distance;
        piece_ = {to};
    }

    void finish() {
        if (on_ && piece_.size() > 1) {
            pieces.push_back(std::move(piece_));
        }
    }

    std::vector<std::vector<PointD>> pieces;

private:
    void flip() {
        index_ = (index_ + 1) % pattern_.size();
        left_ = pattern_[index_];
        on_ = !on_;
    }

    const std::vector<double>& pattern_;
    double period_ = 0;
    size_t index_ = 0;
    double left_;
    bool on_ = true;
    // The polyline being built. It starts at the last cut even in a gap, where its points are
    // discarded at the next flip.
    std::vector<PointD> piece_;
};

} // namespace

std::vector<std::vector<PointD>> dash_path(const std::vector<PointD>& path, PathShape shape,
                                           const std::vector<double>& pattern, RowRange visible,
                                           double margin) {
    // Reads pattern[0] even for an empty path, so the empty pattern of a solid pen must not be
    // passed in.
    Dasher dasher(pattern);
    if (path.empty()) {
        return {};
    }
    std::vector<PointD> points = path;
    if (shape == PathShape::closed) {
        points.push_back(path.front());
    }
    double left = visible.left - margin, right = visible.right + margin;
    double top = visible.first - margin, bottom = visible.last + margin;
    dasher.start(points[0]);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        PointD p = points[i], q = points[i + 1];
        double t0 = 0, t1 = 0;
        double full = length(q - p);
        if (!clip_segment(p, q, left, top, right, bottom, t0, t1)) {
            dasher.skip(full, q);
            continue;
        }
        PointD a = p + (q - p) * t0, b = p + (q - p) * t1;
        // A segment that starts inside the box skips nothing here, so the open piece runs on
        // through the corner and stays one polyline.
        if (t0 > 0) {
            dasher.skip(full * t0, a);
        }
        dasher.draw(a, b);
        if (t1 < 1) {
            dasher.skip(full * (1 - t1), q);
        }
    }
    dasher.finish();
    // The move is spelled out because a member of a local object is not moved from implicitly.
    return std::move(dasher.pieces);
}

// Lengths alternate on and off, and their count is even, so each repeat starts with a dash.
// PS_DASHDOT at w = 4 gives 12 on, 4 off, 4 on, 4 off.
std::vector<double> geometric_dashes(int style, double w) {
    switch (style) {
    case PS_DASH:
        return {3 * w, w};
    case PS_DOT:
    case PS_ALTERNATE:
        return {w, w};
    case PS_DASHDOT:
        return {3 * w, w, w, w};
    case PS_DASHDOTDOT:
        return {3 * w, w, w, w, w, w};
    default:
        return {};
    }
}

} // namespace tarn::gdi
