#include "graphics/arc_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarn::xlayer {
namespace {

constexpr int64_t full_turn = 360 * 64;
constexpr double pi = 3.141592653589793;

// A direction or offset, y up, in pixels.
struct Vec {
    double x, y;
};

double cross(const Vec& a, const Vec& b) {
    return a.x * b.y - a.y * b.x;
}

// The end of an arc at `angle` (1/64 degree) on the screen, y down, as plain
// double arithmetic on the box gives it: at the quarter turns a rounding
// error off the axis lands on the pixel grid or just beside it, and a centre
// on the end of a chord or radial is decided by that, as on the X server.
Vec end_point(double cx, double cy, double rx, double ry, int64_t angle) {
    int64_t a = ((angle % full_turn) + full_turn) % full_turn;
    double t = static_cast<double>(a) / 64.0 * pi / 180.0;
    return {cx + rx * std::cos(t), cy - ry * std::sin(t)};
}

// Which side of the line through the origin along `v` the point `d` lies
// on: > 0 counter-clockwise, < 0 clockwise. A point on the line (within
// rounding) is taken a vanishing step right and a smaller one down, where
// X decides a centre on an edge.
int side(const Vec& v, const Vec& d) {
    double c = cross(v, d);
    // |c| against 1e-9 |v| |d|, compared squared.
    double scale2 = (v.x * v.x + v.y * v.y) * (d.x * d.x + d.y * d.y);
    if (c * c > 1e-18 * scale2) {
        return c > 0 ? 1 : -1;
    }
    // cross(v, (e, -e^2)) = -v.y e - v.x e^2; v.y counts when above
    // 1e-12 |v|.
    if (v.y * v.y > 1e-24 * (v.x * v.x + v.y * v.y)) {
        return v.y > 0 ? -1 : 1;
    }
    return v.x > 0 ? -1 : 1;
}

// The ellipse test in doubled coordinates: X = 2px - (2x + w),
// Y = 2py - (2y + h); inside when X^2 h^2 + Y^2 w^2 < w^2 h^2, and on the
// boundary when the inside is to the right (X < 0) or, at the top and
// bottom, below (Y < 0).
class Ellipse {
public:
    Ellipse(uint32_t w, uint32_t h) : w_(w), h_(h) {}

    bool contains(int64_t X, int64_t Y) const {
        int c = compare(X, Y);
        if (c != 0) {
            return c < 0;
        }
        return X < 0 || (X == 0 && Y < 0);
    }

private:
    // The sign of X^2 h^2 + Y^2 w^2 - w^2 h^2.
    int compare(int64_t X, int64_t Y) const {
        constexpr int64_t exact_limit = int64_t{1} << 31;
        if (w_ < exact_limit && h_ < exact_limit && std::llabs(X) < exact_limit &&
            std::llabs(Y) < exact_limit) {
            __int128 w = w_, h = h_;
            __int128 v = __int128{X} * X * h * h + __int128{Y} * Y * w * w - w * w * h * h;
            return v < 0 ? -1 : v > 0 ? 1 : 0;
        }
        long double a = static_cast<long double>(X) / w_, b = static_cast<long double>(Y) / h_;
        long double v = a * a + b * b - 1;
        return v < 0 ? -1 : v > 0 ? 1 : 0;
    }

    int64_t w_, h_;
};

// Whether a pixel centre (perturbed as `side` does) lies in the part of
// the ellipse that the fill covers.
class Part {
public:
    Part(double cx, double cy, double rx, double ry, int64_t start, int64_t extent, ArcFill mode)
        : whole_(extent >= full_turn), mode_(mode), extent_(extent), cx_(cx), cy_(cy) {
        start_ = end_point(cx, cy, rx, ry, start);
        end_ = end_point(cx, cy, rx, ry, start + extent);
        bounds_ = Bounds{std::min(start_.x, end_.x), std::min(start_.y, end_.y),
                         std::max(start_.x, end_.x), std::max(start_.y, end_.y)};
        if (mode == ArcFill::pie_slice) {
            take(Vec{cx, cy});
        }
        // The quarter turns the arc passes are the extremes of its box.
        const int64_t a = ((start % full_turn) + full_turn) % full_turn;
        const int64_t quarter = full_turn / 4;
        for (int64_t q = (a + quarter - 1) / quarter * quarter; q <= a + extent; q += quarter) {
            switch ((q / quarter) & 3) {
            case 0:
                take(Vec{cx + rx, cy});
                break;
            case 1:
                take(Vec{cx, cy - ry});
                break;
            case 2:
                take(Vec{cx - rx, cy});
                break;
            default:
                take(Vec{cx, cy + ry});
                break;
            }
        }
    }

    // The box, on the screen, that holds the part; the whole plane for the
    // whole ellipse.
    struct Bounds {
        double left, top, right, bottom;
    };
    const Bounds& bounds() const { return bounds_; }

    bool contains(double px, double py) const {
        if (whole_) {
            return true;
        }
        if (mode_ == ArcFill::chord) {
            return line_side(0, px, py) < 0;
        }
        int from_start = line_side(0, px, py);
        int from_end = line_side(1, px, py);
        if (extent_ <= full_turn / 2) {
            return from_start > 0 && from_end < 0;
        }
        return !(from_end > 0 && from_start < 0);
    }

    // How many lines bound the part: the chord, or the two radials; none for
    // the whole ellipse.
    int lines() const { return whole_ ? 0 : mode_ == ArcFill::chord ? 1 : 2; }

    // The side of line k (see `side`) the centre (px, py) lies on: the chord
    // from the start point to the end point, or the radial to the start
    // (k = 0) or the end (k = 1). Along a row it changes at most once: far
    // to each side the cross product's sign holds, and in between, where it
    // counts as on the line, the side taken is one of the two.
    int line_side(int k, double px, double py) const {
        if (mode_ == ArcFill::chord) {
            return side(Vec{end_.x - start_.x, start_.y - end_.y},
                        Vec{px - start_.x, start_.y - py});
        }
        const Vec& to = k == 0 ? start_ : end_;
        return side(Vec{to.x - cx_, cy_ - to.y}, Vec{px - cx_, cy_ - py});
    }

private:
    void take(const Vec& p) {
        bounds_.left = std::min(bounds_.left, p.x);
        bounds_.right = std::max(bounds_.right, p.x);
        bounds_.top = std::min(bounds_.top, p.y);
        bounds_.bottom = std::max(bounds_.bottom, p.y);
    }

    bool whole_;
    ArcFill mode_;
    int64_t extent_;
    double cx_, cy_;
    Vec start_{}, end_{}; // on the screen, y down
    Bounds bounds_{};
};

// The first centre of [from, to) in row py whose side of the part's line k
// differs from that of `from`; `to` when none does.
int64_t side_change(const Part& part, int k, int64_t py, int64_t from, int64_t to) {
    const double y = static_cast<double>(py);
    const int first = part.line_side(k, static_cast<double>(from), y);
    if (part.line_side(k, static_cast<double>(to - 1), y) == first) {
        return to;
    }
    int64_t same = from, other = to - 1; // the side at `same` is first's, at `other` not
    while (other - same > 1) {
        const int64_t mid = same + (other - same) / 2;
        (part.line_side(k, static_cast<double>(mid), y) == first ? same : other) = mid;
    }
    return other;
}

// Appends the runs of [from, to) in row py that the part covers: its lines
// cut the row into at most three stretches, each wholly in or out.
void add_part_runs(SpanList& spans, const Part& part, int64_t py, int64_t from, int64_t to) {
    // from, the changes in order, to.
    int64_t cuts[4] = {from, to, to, to};
    int count = 1;
    for (int k = 0; k < part.lines(); ++k) {
        const int64_t change = side_change(part, k, py, from, to);
        int at = count++;
        for (; at > 1 && cuts[at - 1] > change; --at) {
            cuts[at] = cuts[at - 1];
        }
        cuts[at] = change;
    }
    cuts[count++] = to;
    for (int i = 0; i + 1 < count; ++i) {
        if (cuts[i] < cuts[i + 1] &&
            part.contains(static_cast<double>(cuts[i]), static_cast<double>(py))) {
            add_span(spans, py, cuts[i], cuts[i + 1]);
        }
    }
}

} // namespace

SpanList arc_spans(int32_t x, int32_t y, uint32_t width, uint32_t height, int32_t angle1,
                   int32_t angle2, ArcFill mode, const SpanLimits& limits) {
    SpanList spans;
    if (angle2 == 0 || width == 0 || height == 0) {
        return spans;
    }
    int64_t start = angle1, extent = angle2;
    if (extent < 0) {
        start += extent;
        extent = -extent;
    }
    extent = std::min(extent, full_turn);
    const Ellipse ellipse(width, height);
    const int64_t cx2 = 2 * int64_t{x} + width, cy2 = 2 * int64_t{y} + height;
    const double half_w = width / 2.0;
    const Part part(cx2 / 2.0, cy2 / 2.0, half_w, height / 2.0, start, extent, mode);

    // Rows and columns more than a pixel beyond the part's box hold none of
    // its pixels.
    SpanLimits cut = limits;
    if (extent < full_turn) {
        const Part::Bounds& b = part.bounds();
        auto clamp_to = [](double v, int32_t lo, int32_t hi) {
            return static_cast<int32_t>(std::clamp<double>(v, lo, hi));
        };
        cut.left = clamp_to(std::floor(b.left) - 1, limits.left, limits.right);
        cut.right = clamp_to(std::ceil(b.right) + 2, limits.left, limits.right);
        cut.top = clamp_to(std::floor(b.top) - 1, limits.top, limits.bottom);
        cut.bottom = clamp_to(std::ceil(b.bottom) + 2, limits.top, limits.bottom);
    }
    int64_t first = std::max<int64_t>(y, cut.top);
    int64_t last = std::min<int64_t>(int64_t{y} + height + 1, cut.bottom);
    for (int64_t py = first; py < last; ++py) {
        int64_t Y = 2 * py - cy2;
        double t = static_cast<double>(Y) / height;
        // Estimate the row's ends, then settle them with the exact test.
        double reach = half_w * std::sqrt(std::max(0.0, 1.0 - t * t));
        double centre = cx2 / 2.0;
        int64_t left = static_cast<int64_t>(std::floor(centre - reach)) - 1;
        int64_t right = static_cast<int64_t>(std::ceil(centre + reach)) + 1;
        left = std::max<int64_t>(left, int64_t{x} - 1);
        right = std::min<int64_t>(right, int64_t{x} + width + 1);
        auto inside = [&](int64_t px) { return ellipse.contains(2 * px - cx2, Y); };
        while (left <= right && !inside(left)) {
            ++left;
        }
        while (right >= left && !inside(right)) {
            --right;
        }
        int64_t from = std::max<int64_t>(left, cut.left);
        int64_t to = std::min<int64_t>(right + 1, cut.right); // exclusive
        if (from >= to) {
            continue;
        }
        if (extent >= full_turn) {
            add_span(spans, py, from, to);
            continue;
        }
        add_part_runs(spans, part, py, from, to);
    }
    return spans;
}

} // namespace tarn::xlayer
