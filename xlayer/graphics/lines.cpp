// Points, lines, polylines, segments and polygons.
//
// GDI leaves out a line's last point; X draws it, so each line ends with
// that pixel drawn on its own. Points and those end pixels go through the
// GC's raster operation like everything else: SetPixelV where it copies,
// else a one-pixel box with the null pen. A wide line's pen already covers
// its end, so under any other function its end is not drawn twice.
#include "display/boundary.h"
#include "display/lock.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"
#include "graphics/gdi/gdi_mapping.h"
#include "graphics/point_list.h"
#include "graphics/polygon_spans.h"
#include "graphics/span_fill.h"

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
        const std::vector<POINT> absolute = absolute_points(points, npoints, mode);
        return draw_each_on(request::poly_point, d, gc, absolute.data(),
                            static_cast<int>(absolute.size()),
                            [](const DrawTarget& t, const POINT& p) { draw_point(t, p.x, p.y); });
    });
}

int XDrawLine(Display*, Drawable d, GC gc, int x1, int y1, int x2, int y2) noexcept {
    return boundary(0, [&]() -> int {
        // Xlib sends a single line as a segment.
        return draw_on(request::poly_segment, d, gc,
                       [&](const DrawTarget& t) { draw_line(t, x1, y1, x2, y2); });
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
        return draw_each_on(
            request::poly_segment, d, gc, segments, nsegments,
            [](const DrawTarget& t, const XSegment& s) { draw_line(t, s.x1, s.y1, s.x2, s.y2); });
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
