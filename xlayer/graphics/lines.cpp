// Points, lines, polylines, segments and polygons.
//
// GDI leaves out a line's last point; X draws it, so each line ends with
// that pixel drawn on its own. Points and those end pixels go through the
// GC's raster operation like everything else: SetPixelV where it copies,
// else a one-pixel box with the null pen. A wide line's pen already covers
// its end, so under any other function its end is not drawn twice.
//
// Many points or thin segments in one call are one PolyPolyline where the
// raster operation gives the same pixels however often a pixel is painted:
// a point is then the one-pixel line to its right neighbour (GDI leaves that
// neighbour out), and a segment's end pixel such a line after it. Under the
// other functions (xor, invert), where X paints shared pixels once per
// object, each object keeps calls of its own.
#include "display/boundary.h"
#include "display/lock.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"
#include "graphics/gdi/gdi_mapping.h"
#include "graphics/point_list.h"
#include "graphics/polygon_spans.h"
#include "graphics/span_fill.h"

#include <climits>
#include <memory>

using namespace tarn::xlayer;

namespace {

// One pixel in the foreground through the raster operation.
void draw_point(const DrawTarget& t, int x, int y) {
    if (raster_operation(t.gc->function) == R2_COPYPEN) {
        GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
        if (r.ok()) {
            SetPixelV(r.dc(), x, y, r.color()); // false for a point outside the clip
        }
        return;
    }
    GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush, Outline::none);
    if (r.ok()) {
        note_gdi_result(
            t, Rectangle(r.dc(), x, y, clamp_to_int(int64_t{x} + 2), clamp_to_int(int64_t{y} + 2)));
    }
}

// The last point of a line or polyline, which GDI leaves out.
void draw_end(const DrawTarget& t, int x, int y) {
    bool wide = effective_line_width(t.gc->line_width) > 1;
    if (wide && raster_operation(t.gc->function) != R2_COPYPEN) {
        return;
    }
    draw_point(t, x, y);
}

// Whether objects of one call may share pixels without it showing: painting
// a pixel twice with the GC's function gives what painting it once does.
bool overlap_is_invisible(const _XGC& gc) {
    switch (raster_operation(gc.function)) {
    case R2_COPYPEN:
    case R2_BLACK:
    case R2_WHITE:
    case R2_NOP:
        return true;
    default:
        return false;
    }
}

// Whether the GC's lines are drawn with GDI's plain one-pixel pen.
bool thin_plain_lines(const _XGC& gc) {
    return !needs_geometric_pen(effective_line_width(gc.line_width),
                                pen_style_bits(gc.line_style, gc.cap_style, gc.join_style));
}

// Polylines for PolyPolyline, gathered for one call of up to `objects`
// points or segments. A few objects, the usual single line, need no memory
// of their own.
class Polylines {
public:
    explicit Polylines(size_t objects) {
        if (objects > few) {
            heap_points_ = std::make_unique_for_overwrite<POINT[]>(objects * 3);
            heap_counts_ = std::make_unique_for_overwrite<DWORD[]>(objects);
            points_ = heap_points_.get();
            counts_ = heap_counts_.get();
        }
    }
    Polylines(const Polylines&) = delete;
    Polylines& operator=(const Polylines&) = delete;

    // The pixel at `p` alone: the line to its right neighbour. A point at
    // the last column of int, which no drawable reaches, is left out.
    void add_point(POINT p) {
        if (p.x != INT32_MAX) {
            points_[used_points_++] = p;
            points_[used_points_++] = POINT{p.x + 1, p.y};
            counts_[used_counts_++] = 2;
        }
    }
    // The line from `a` to `b` with `b` drawn too.
    void add_segment(POINT a, POINT b) {
        points_[used_points_++] = a;
        points_[used_points_++] = b;
        DWORD count = 2;
        if (b.x != INT32_MAX) {
            points_[used_points_++] = POINT{b.x + 1, b.y};
            count = 3;
        }
        counts_[used_counts_++] = count;
    }
    BOOL draw(HDC dc) const {
        if (used_counts_ == 0) {
            return TRUE;
        }
        return PolyPolyline(dc, points_, counts_, static_cast<DWORD>(used_counts_));
    }

private:
    static constexpr size_t few = 8;
    POINT local_points_[few * 3];
    DWORD local_counts_[few];
    std::unique_ptr<POINT[]> heap_points_;
    std::unique_ptr<DWORD[]> heap_counts_;
    POINT* points_ = local_points_;
    DWORD* counts_ = local_counts_;
    size_t used_points_ = 0;
    size_t used_counts_ = 0;
};

// Whether the GC's segments may go to GDI as one PolyPolyline.
bool draws_as_polylines(const _XGC& gc) {
    return thin_plain_lines(gc) && overlap_is_invisible(gc);
}

// Draws the polylines with the GC's pen (one pixel wide, plain).
void draw_thin_lines(const DrawTarget& t, const Polylines& lines) {
    GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
    if (r.ok()) {
        note_gdi_result(t, lines.draw(r.dc()));
    }
}

void draw_line(const DrawTarget& t, int x1, int y1, int x2, int y2) {
    {
        GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
        if (!r.ok()) {
            return;
        }
        MoveToEx(r.dc(), x1, y1, nullptr);
        note_gdi_result(t, LineTo(r.dc(), x2, y2));
    }
    draw_end(t, x2, y2);
}

} // namespace

int XDrawPoint(Display*, Drawable d, GC gc, int x, int y) noexcept {
    return boundary(0, [&]() -> int {
        return draw_on(request::poly_point, d, gc,
                       [&](const DrawTarget& t) { draw_point(t, x, y); });
    });
}

int XDrawPoints(Display*, Drawable d, GC gc, XPoint* points, int npoints, int mode) noexcept {
    return boundary(0, [&]() -> int {
        if (!points && npoints > 0) {
            return 0;
        }
        return draw_on(request::poly_point, d, gc, [&](const DrawTarget& t) {
            if (npoints <= 0) {
                return;
            }
            if (npoints == 1 || !overlap_is_invisible(*t.gc)) {
                for_each_absolute_point(points, npoints, mode,
                                        [&](POINT p) { draw_point(t, p.x, p.y); });
                return;
            }
            GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush, Outline::hairline);
            if (!r.ok()) {
                return;
            }
            Polylines lines(static_cast<size_t>(npoints));
            for_each_absolute_point(points, npoints, mode, [&](POINT p) { lines.add_point(p); });
            note_gdi_result(t, lines.draw(r.dc()));
        });
    });
}

int XDrawLine(Display*, Drawable d, GC gc, int x1, int y1, int x2, int y2) noexcept {
    return boundary(0, [&]() -> int {
        // Xlib sends a single line as a segment.
        return draw_on(request::poly_segment, d, gc, [&](const DrawTarget& t) {
            if (!draws_as_polylines(*t.gc)) {
                draw_line(t, x1, y1, x2, y2);
                return;
            }
            Polylines line(1);
            line.add_segment(POINT{x1, y1}, POINT{x2, y2});
            draw_thin_lines(t, line);
        });
    });
}

int XDrawLines(Display*, Drawable d, GC gc, XPoint* points, int npoints, int mode) noexcept {
    return boundary(0, [&]() -> int {
        if (!points || npoints < 2) {
            return 0;
        }
        const std::vector<POINT> path = absolute_points(points, npoints, mode);
        return draw_on(request::poly_line, d, gc, [&](const DrawTarget& t) {
            {
                GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
                if (!r.ok()) {
                    return;
                }
                note_gdi_result(t, Polyline(r.dc(), path.data(), static_cast<int>(path.size())));
            }
            draw_end(t, path.back().x, path.back().y);
        });
    });
}

int XDrawSegments(Display*, Drawable d, GC gc, XSegment* segments, int nsegments) noexcept {
    return boundary(0, [&]() -> int {
        if (!segments) {
            return 0;
        }
        return draw_on(request::poly_segment, d, gc, [&](const DrawTarget& t) {
            if (nsegments <= 0) {
                return;
            }
            if (!draws_as_polylines(*t.gc)) {
                for (int i = 0; i < nsegments; ++i) {
                    const XSegment& s = segments[i];
                    draw_line(t, s.x1, s.y1, s.x2, s.y2);
                }
                return;
            }
            Polylines lines(static_cast<size_t>(nsegments));
            for (int i = 0; i < nsegments; ++i) {
                const XSegment& s = segments[i];
                lines.add_segment(POINT{s.x1, s.y1}, POINT{s.x2, s.y2});
            }
            draw_thin_lines(t, lines);
        });
    });
}

int XFillPolygon(Display*, Drawable d, GC gc, XPoint* points, int npoints, int, int mode) noexcept {
    return boundary(0, [&]() -> int {
        if (!points || npoints < 3) {
            return 0;
        }
        const std::vector<POINT> vertices = absolute_points(points, npoints, mode);
        return draw_on(request::fill_poly, d, gc, [&](const DrawTarget& t) {
            fill_spans(t,
                       polygon_spans(vertices, t.gc->fill_rule == WindingRule, drawable_limits(t)));
        });
    });
}
