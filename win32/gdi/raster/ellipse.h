// Ellipses inscribed in GDI boxes, and the angular pieces of them that
// arcs, pies and chords use.
//
// A box (left, top, right, bottom) holds the pixels left..right-1 and
// top..bottom-1. Angles are counter-clockwise as seen on the screen.
#pragma once

#include "gdi/raster/scan_convert.h"

#include <windows.h>

#include <vector>

namespace tarn::gdi {

struct Box {
    int left, top, right, bottom;
};

// The box with its corners ordered.
Box normalized_box(int x1, int y1, int x2, int y2);

// All pixels of the ellipse inscribed in `box`.
void ellipse_region(const Box& box, SpanSet& out);

// The ellipse's one-pixel connected boundary, and the pixels inside it.
void ellipse_boundary(const Box& box, SpanSet& outline, SpanSet& interior);

// The ellipse through the centres of the box's outermost pixels.
struct EllipseGeometry {
    explicit EllipseGeometry(const Box& box);
    double cx, cy; // centre
    double a, b;   // half-axes
};

// The part of the plane swept counter-clockwise from the radial through
// `start` to the radial through `end`. Only the same point given twice sweeps
// everything; two points on one radial sweep nothing but that radial.
class Sweep {
public:
    Sweep(const EllipseGeometry& ellipse, POINT start, POINT end);
    bool full() const { return full_; }
    bool contains(double x, double y) const;
    // Keeps only the pixels of `set` that the sweep contains, as
    // set.filter(contains) would.
    void keep_swept(SpanSet& set) const;
    // Where the start and end radials meet the ellipse, rounded to pixels.
    POINT start_point() const { return start_point_; }
    POINT end_point() const { return end_point_; }
    // The arc as a path from the start point to the end point.
    std::vector<PointD> arc_path() const;
    // On the arc's side of the chord between the two end points; nothing is
    // when the sweep is empty.
    bool beyond_chord(double x, double y) const;

private:
    EllipseGeometry e_;
    double start_angle_, end_angle_; // directions, radians in [0, 2 pi)
    // The two directions as unit vectors (y up), for deciding most points
    // by the sides of the radials they lie on, without an angle; usable
    // unless the sweep is empty, full or a half turn.
    double start_x_ = 0, start_y_ = 0, end_x_ = 0, end_y_ = 0;
    bool by_sides_ = false;
    bool wide_ = false; // more than a half turn
    bool full_;
    bool empty_; // start and end on one radial
    // With both radials along the axes (as for quarter arcs), whether a
    // point is swept depends only on the side of the centre it lies on in
    // x and in y (left, on, right; above, on, below): bit 3 * (sy + 1) +
    // (sx + 1) of `by_axes_` holds the answer for each of the nine cases.
    bool along_axes_ = false;
    unsigned by_axes_ = 0;
    POINT start_point_, end_point_;
    PointD start_exact_, end_exact_;
};

// The whole ellipse as a closed path.
std::vector<PointD> ellipse_path(const EllipseGeometry& ellipse);

} // namespace tarn::gdi
