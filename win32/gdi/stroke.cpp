/*
 * Turns lines into filled shapes added to a SpanSet. stroke_path drops repeated points, lays a
 * rectangle along each remaining segment, then fills the corners with joins and finishes an open
 * path with caps. The unit direction worked out for a segment serves its rectangle as well as the
 * joins and caps beside it, so a zero-length segment must never get that far. dash_path cuts a
 * path into separate open pieces by a pattern of lengths such as geometric_dashes returns, and
 * each piece can then be stroked as a path of its own.
 */
#include "gdi/stroke.h"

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

void add_quad(PointD a, PointD b, PointD c, PointD d, SpanSet& out) {
    PointD quad[4] = {a, b, c, d};
    fill_polygon(quad, 4, FillRule::winding, out);
}

// The segment from p to q as a band of half-width h along unit direction d.
void add_segment(PointD p, PointD q, PointD d, double h, SpanSet& out) {
    // The direction turned by a quarter and scaled to h, which works only because d has length 1:
    // d = (1, 0) and h = 2 give n = (0, 2), a band 4 wide.
    PointD n{-d.y * h, d.x * h};
    add_quad(p + n, q + n, q - n, p - n, out);
}

void add_cap(PointD p, PointD d, double h, PenCap cap, SpanSet& out) {
    // d points away from the line, out of its end.
    switch (cap) {
    case PenCap::round:
        fill_disc(p, h, out);
        break;
    case PenCap::square: {
        PointD n{-d.y * h, d.x * h};
        // A square cap reaches half a line width past the end point.
        PointD e = p + d * h;
        add_quad(p + n, e + n, e - n, p - n, out);
        break;
    }
    case PenCap::flat:
        break;
    }
}

// Fills the wedge left open on the outer side of a corner, where the rectangles of the two
// segments part. v is the corner, d0 the unit direction into it and d1 the one out of it.
void add_join(PointD v, PointD d0, PointD d1, double h, PenJoin join, SpanSet& out) {
    double turn = cross(d0, d1);
    if (join == PenJoin::round) {
        fill_disc(v, h, out);
        return;
    }
    // Also keeps the division by the same cross product below away from zero.
    if (std::fabs(turn) < 1e-12) {
        return; // straight on, or a reversal that the segments cover
    }
    double side = turn > 0 ? -1 : 1; // the outer side of the turn
    PointD a = v + PointD{-d0.y, d0.x} * (h * side);
    PointD b = v + PointD{-d1.y, d1.x} * (h * side);
    // With v = (10, 0), d0 = (1, 0), d1 = (0, 1) and h = 2, turn is 1 and side -1, so a = (10, -2)
    // and b = (12, 0). Then t = 2 and m = (12, -2), about 2.83 from v and well under the limit of
    // 20. A sharper corner whose tip lies beyond the limit falls through to the bevel triangle.
    if (join == PenJoin::miter) {
        // Where the two outer edges meet: a + d0 * t.
        double t = cross(b - a, d1) / cross(d0, d1);
        PointD m = a + d0 * t;
        if (length(m - v) <= miter_limit * h) {
            add_quad(v, a, m, b, out);
            return;
        }
    }
    PointD triangle[3] = {v, a, b};
    fill_polygon(triangle, 3, FillRule::winding, out);
}

// Drops points equal to the one before and, for a closed path, a last point equal to the first,
// because the closing segment is implied. Neighbours in the result therefore differ, which
// stroke_path relies on when it divides by a segment's length.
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
    // A path of one point has no direction, so two opposite caps make a dot: a square of side 2h
    // or a disc. Flat caps and closed paths draw nothing.
    if (points.size() == 1) {
        if (shape == PathShape::open && style.cap != PenCap::flat) {
            add_cap(points[0], PointD{1, 0}, h, style.cap, out);
            add_cap(points[0], PointD{-1, 0}, h, style.cap, out);
        }
        return;
    }
    size_t n = points.size();
    // A closed path has one segment more, from the last point back to the first; the modulo below
    // wraps to it.
    size_t segments = shape == PathShape::closed ? n : n - 1;
    std::vector<PointD> directions(segments);
    for (size_t i = 0; i < segments; ++i) {
        PointD d = points[(i + 1) % n] - points[i];
        directions[i] = d * (1 / length(d));
        add_segment(points[i], points[(i + 1) % n], directions[i], h, out);
    }
    for (size_t i = 1; i < segments; ++i) {
        add_join(points[i], directions[i - 1], directions[i], h, style.join, out);
    }
    if (shape == PathShape::closed) {
        add_join(points[0], directions[segments - 1], directions[0], h, style.join, out);
    } else {
        // Caps want a direction pointing out of the line, so the first segment's is reversed.
        add_cap(points[0], directions[0] * -1, h, style.cap, out);
        add_cap(points[n - 1], directions[segments - 1], h, style.cap, out);
    }
}

// The pattern alternates dash and gap, starts with a dash and runs on across corners. It needs at
// least one entry and a sum above zero, or the cutting loop would not advance. With {3, 1}, a line
// from 0 to 10 yields 0-3, 4-7 and 8-10.
std::vector<std::vector<PointD>> dash_path(const std::vector<PointD>& path, PathShape shape,
                                           const std::vector<double>& pattern) {
    std::vector<std::vector<PointD>> pieces;
    if (path.empty()) {
        return pieces;
    }
    std::vector<PointD> points = path;
    if (shape == PathShape::closed) {
        points.push_back(path.front());
    }
    size_t index = 0;
    double left = pattern[0]; // length left in the current dash or gap
    bool on = true;
    std::vector<PointD> piece{points[0]};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        PointD p = points[i];
        PointD q = points[i + 1];
        double remaining = length(q - p);
        while (remaining > left) {
            PointD cut = p + (q - p) * (left / remaining);
            if (on) {
                piece.push_back(cut);
                pieces.push_back(std::move(piece));
            }
            // A piece is collected during gaps too, but it is dropped here at the next cut; only
            // those ended while on are kept.
            piece = {cut};
            remaining -= left;
            p = cut;
            index = (index + 1) % pattern.size();
            left = pattern[index];
            on = !on;
        }
        left -= remaining;
        piece.push_back(q);
    }
    if (on && piece.size() > 1) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Lengths are multiples of the pen width w, dash first and then gap: PS_DASH at w = 2 gives 6 on,
// 2 off. Styles without dashes return an empty list, which must not be passed to dash_path.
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
