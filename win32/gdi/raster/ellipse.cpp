#include "gdi/raster/ellipse.h"

#include <algorithm>
#include <cmath>

namespace tarn::gdi {
namespace {

constexpr double two_pi = 6.283185307179586;
constexpr int max_path_points = 4096;

// Inclusive extents of the rows of the ellipse in `box`, limited to `rows`
// (with one row to spare above and below).
struct Rows {
    int first = 0;
    std::vector<int> left, right;
    int count() const { return static_cast<int>(left.size()); }
};

Rows ellipse_rows(const Box& box, RowRange limit) {
    Rows rows;
    int first = std::max(box.top, limit.first - 1);
    int last = std::min(box.bottom, limit.last + 1);
    if (box.left >= box.right || first >= last) {
        return rows;
    }
    rows.first = first;
    rows.left.reserve(static_cast<size_t>(last - first));
    rows.right.reserve(static_cast<size_t>(last - first));
    // The ellipse touches the box's edges; rows sample it at pixel centres.
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    double ha = (box.right - box.left) / 2.0, hb = (box.bottom - box.top) / 2.0;
    int middle_low = static_cast<int>(std::floor(cy - 0.5));
    int middle_high = static_cast<int>(std::ceil(cy - 0.5));
    for (int y = first; y < last; ++y) {
        int l, r;
        if (y == middle_low || y == middle_high) {
            l = box.left;
            r = box.right - 1;
        } else {
            double dy = (y + 0.5 - cy) / hb;
            double half = ha * std::sqrt(std::max(0.0, 1 - dy * dy));
            l = clamp_coordinate(std::ceil(cx - half - 0.5));
            r = clamp_coordinate(std::floor(cx + half - 0.5));
            l = std::min(l, clamp_coordinate(std::floor(cx - 0.5)));
            r = std::max(r, clamp_coordinate(std::ceil(cx - 0.5)));
        }
        rows.left.push_back(std::max(l, box.left));
        rows.right.push_back(std::min(r, box.right - 1));
    }
    return rows;
}

double direction(double dx, double dy_down) {
    double angle = std::atan2(-dy_down, dx);
    return angle < 0 ? angle + two_pi : angle;
}

double sweep_from(double from, double angle) {
    double d = angle - from;
    return d < 0 ? d + two_pi : d;
}

// The ellipse parameter (x = cx + a cos t, y = cy - b sin t) of a direction.
double parameter(const EllipseGeometry& e, double angle) {
    double t = std::atan2(e.a * std::sin(angle), e.b * std::cos(angle));
    return t < 0 ? t + two_pi : t;
}

PointD radial_point(const EllipseGeometry& e, double angle) {
    double t = parameter(e, angle);
    return PointD{e.cx + e.a * std::cos(t), e.cy - e.b * std::sin(t)};
}

POINT rounded(PointD p) {
    return POINT{clamp_coordinate(std::round(p.x)), clamp_coordinate(std::round(p.y))};
}

int path_points(const EllipseGeometry& e, double sweep) {
    double perimeter = two_pi * std::sqrt((e.a * e.a + e.b * e.b) / 2) * sweep / two_pi;
    return std::clamp(static_cast<int>(perimeter / 2) + 8, 8, max_path_points);
}

} // namespace

Box normalized_box(int x1, int y1, int x2, int y2) {
    return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void ellipse_region(const Box& box, SpanSet& out) {
    Rows rows = ellipse_rows(box, out.rows());
    for (int i = 0; i < rows.count(); ++i) {
        out.add(rows.first + i, rows.left[i], rows.right[i] + 1);
    }
}

void ellipse_boundary(const Box& box, SpanSet& outline, SpanSet& interior) {
    Rows rows = ellipse_rows(box, outline.rows());
    for (int i = 0; i < rows.count(); ++i) {
        int y = rows.first + i;
        int l = rows.left[i], r = rows.right[i];
        if (y == box.top || y == box.bottom - 1) {
            outline.add(y, l, r + 1);
            continue;
        }
        // Each side reaches over to the narrower neighbour row, so the
        // boundary stays connected.
        int above = i > 0 ? i - 1 : -1;
        int below = i + 1 < rows.count() ? i + 1 : -1;
        int inner_left = l, inner_right = r;
        for (int n : {above, below}) {
            if (n >= 0) {
                inner_left = std::max(inner_left, rows.left[n] - 1);
                inner_right = std::min(inner_right, rows.right[n] + 1);
            }
        }
        if (inner_left + 1 >= inner_right) {
            outline.add(y, l, r + 1);
            continue;
        }
        outline.add(y, l, inner_left + 1);
        outline.add(y, inner_right, r + 1);
        interior.add(y, inner_left + 1, inner_right);
    }
}

EllipseGeometry::EllipseGeometry(const Box& box)
    : cx((box.left + box.right - 1) / 2.0), cy((box.top + box.bottom - 1) / 2.0),
      a(std::max(0.0, (box.right - box.left - 1) / 2.0)),
      b(std::max(0.0, (box.bottom - box.top - 1) / 2.0)) {}

Sweep::Sweep(const EllipseGeometry& ellipse, POINT start, POINT end) : e_(ellipse) {
    double sx = start.x - e_.cx, sy = start.y - e_.cy;
    double ex = end.x - e_.cx, ey = end.y - e_.cy;
    start_angle_ = sx == 0 && sy == 0 ? 0 : direction(sx, sy);
    end_angle_ = ex == 0 && ey == 0 ? 0 : direction(ex, ey);
    full_ = start.x == end.x && start.y == end.y;
    // The centre is on the half-pixel grid, so twice the offsets are exact
    // integers and the same-radial test is exact.
    int64_t sx2 = std::llround(2 * sx), sy2 = std::llround(2 * sy);
    int64_t ex2 = std::llround(2 * ex), ey2 = std::llround(2 * ey);
    bool both_off_centre = (sx2 != 0 || sy2 != 0) && (ex2 != 0 || ey2 != 0);
    empty_ = !full_ && both_off_centre && sx2 * ey2 == sy2 * ex2 && sx2 * ex2 + sy2 * ey2 > 0;
    if (empty_) {
        end_angle_ = start_angle_;
    }
    start_exact_ = radial_point(e_, start_angle_);
    end_exact_ = radial_point(e_, end_angle_);
    start_point_ = rounded(start_exact_);
    end_point_ = rounded(end_exact_);
    const double sweep = sweep_from(start_angle_, end_angle_);
    constexpr double apart = 1e-6; // from an empty, half or full turn
    by_sides_ = !full_ && !empty_ && sweep > apart && std::abs(sweep - two_pi / 2) > apart &&
                sweep < two_pi - apart;
    wide_ = sweep > two_pi / 2;
    start_x_ = std::cos(start_angle_);
    start_y_ = std::sin(start_angle_);
    end_x_ = std::cos(end_angle_);
    end_y_ = std::sin(end_angle_);
    // Far from the limits of the coordinates only, where the side tests
    // above decide every point off the axes.
    constexpr double axes_limit = 1 << 24;
    const bool start_on_axis = (sx2 == 0) != (sy2 == 0);
    const bool end_on_axis = (ex2 == 0) != (ey2 == 0);
    along_axes_ = !full_ && !empty_ && start_on_axis && end_on_axis && e_.a < axes_limit &&
                  e_.b < axes_limit && std::abs(e_.cx) < axes_limit && std::abs(e_.cy) < axes_limit;
    if (along_axes_) {
        for (int sy = -1; sy <= 1; ++sy) {
            for (int sx = -1; sx <= 1; ++sx) {
                if (contains(e_.cx + sx, e_.cy + sy)) {
                    by_axes_ |= 1u << (3 * (sy + 1) + (sx + 1));
                }
            }
        }
    }
}

void Sweep::keep_swept(SpanSet& set) const {
    if (!along_axes_) {
        set.filter([this](int x, int y) { return contains(x, y); });
        return;
    }
    // Columns left of the centre end at `centre_first`; those right of it
    // start at `centre_end`; between them lies the centre's column, if the
    // centre is on a pixel.
    const int centre_first = static_cast<int>(std::ceil(e_.cx));
    const int centre_end = static_cast<int>(std::floor(e_.cx)) + 1;
    SpanSet kept(set.rows());
    for (const Span& s : set.spans()) {
        const int sy = s.y < e_.cy ? -1 : s.y > e_.cy ? 1 : 0;
        const unsigned row = by_axes_ >> (3 * (sy + 1));
        const int bounds[4] = {s.x0, std::clamp(centre_first, s.x0, s.x1),
                               std::clamp(centre_end, s.x0, s.x1), s.x1};
        for (int side = 0; side < 3; ++side) {
            if (row & (1u << side)) {
                kept.add(s.y, bounds[side], bounds[side + 1]);
            }
        }
    }
    set = std::move(kept);
}

bool Sweep::contains(double x, double y) const {
    if (full_) {
        return true;
    }
    double dx = x - e_.cx, dy = y - e_.cy;
    if (dx == 0 && dy == 0) {
        return true;
    }
    if (by_sides_) {
        // Which side of each radial the point lies on (y up). Far enough
        // from both radials, that decides; near one, the angles do, as
        // they decide every point of the other sweeps.
        const double px = dx, py = -dy;
        const double after_start = start_x_ * py - start_y_ * px;
        const double before_end = px * end_y_ - py * end_x_;
        const double margin = 1e-9 * (std::abs(px) + std::abs(py));
        if (std::abs(after_start) > margin && std::abs(before_end) > margin) {
            return wide_ ? (after_start > 0 || before_end > 0)
                         : (after_start > 0 && before_end > 0);
        }
    }
    return sweep_from(start_angle_, direction(dx, dy)) <= sweep_from(start_angle_, end_angle_);
}

bool Sweep::beyond_chord(double x, double y) const {
    if (full_ || empty_) {
        return full_;
    }
    // In y-up terms the arc lies to the right of the chord from start to end.
    double cx = end_exact_.x - start_exact_.x, cy = -(end_exact_.y - start_exact_.y);
    double px = x - start_exact_.x, py = -(y - start_exact_.y);
    return cx * py - cy * px <= 1e-9;
}

std::vector<PointD> Sweep::arc_path() const {
    double t0 = parameter(e_, start_angle_);
    double t1 = parameter(e_, end_angle_);
    double sweep = full_ ? two_pi : sweep_from(t0, t1);
    int n = path_points(e_, sweep);
    std::vector<PointD> path;
    for (int i = 0; i <= n; ++i) {
        double t = t0 + sweep * i / n;
        path.push_back(PointD{e_.cx + e_.a * std::cos(t), e_.cy - e_.b * std::sin(t)});
    }
    return path;
}

std::vector<PointD> ellipse_path(const EllipseGeometry& e) {
    int n = path_points(e, two_pi);
    std::vector<PointD> path;
    for (int i = 0; i < n; ++i) {
        double t = two_pi * i / n;
        path.push_back(PointD{e.cx + e.a * std::cos(t), e.cy - e.b * std::sin(t)});
    }
    return path;
}

} // namespace tarn::gdi
