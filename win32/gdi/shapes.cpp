// Lines, polygons, rectangles, ellipses, arcs, pies and chords.
//
// Every shape gathers the pixels of its outline (pen) and of its inside
// (brush) first and paints each pixel once: the inside without the outline
// in the brush colour, then the outline in the pen colour, both through the
// raster operation and the clip.
#include "gdi/dc.h"
#include "gdi/raster/cosmetic_line.h"
#include "gdi/raster/ellipse.h"
#include "gdi/raster/stroke.h"
#include "gdi/raster_ops.h"
#include "gdi/shape_cache.h"
#include "gdi/solid_lines.h"
#include "kernel/boundary.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

using tarn::win32::boundary;

namespace tarn::gdi {
namespace {

// Rows and columns far beyond any figure that is kept whole.
constexpr RowRange everywhere{-(1 << 28), 1 << 28};

// The device pixels a figure's spans cover, (0, 0, 0, 0) for none.
pixman_box32_t bounds_of(const FigurePixels& figure, POINT origin) {
    pixman_box32_t b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const std::vector<Span>* spans : {&figure.outline, &figure.inside}) {
        for (const Span& s : *spans) {
            b.x1 = std::min(b.x1, s.x0);
            b.x2 = std::max(b.x2, s.x1);
            b.y1 = std::min(b.y1, s.y);
            b.y2 = std::max(b.y2, s.y + 1);
        }
    }
    if (b.x1 >= b.x2) {
        return pixman_box32_t{0, 0, 0, 0};
    }
    return pixman_box32_t{b.x1 + origin.x, b.y1 + origin.y, b.x2 + origin.x, b.y2 + origin.y};
}

class ShapePainter {
public:
    ShapePainter(const GdiLock& lock, DcObject& dc) : ShapePainter(lock, dc, visible_rows(dc)) {}
    ShapePainter(const GdiLock& lock, DcObject& dc, RowRange rows)
        : outline(rows), fill(rows), lock_(lock), dc_(dc), pen_(*dc.pen) {}

    // From here on pixels are gathered relative to `origin`, and painted
    // displaced by it.
    void work_relative_to(POINT origin) {
        RowRange rows = outline.rows();
        rows = RowRange{rows.first - origin.y, rows.last - origin.y, rows.left - origin.x,
                        rows.right - origin.x};
        outline = SpanSet(rows);
        fill = SpanSet(rows);
        origin_ = origin;
    }

    bool has_pen() const { return pen_.style != PS_NULL; }
    bool cosmetic_solid() const { return pen_.type == PenType::cosmetic && pen_.style == PS_SOLID; }

    // A path through integer points: polylines, polygons, rectangles.
    void outline_points(const std::vector<POINT>& points, PathShape shape) {
        if (!has_pen() || points.empty()) {
            return;
        }
        if (pen_.type == PenType::cosmetic) {
            DashPattern dash(cosmetic_dashes(pen_.style));
            size_t n = points.size();
            size_t segments = shape == PathShape::closed ? n : n - 1;
            bool moved = false;
            for (size_t i = 0; i < segments; ++i) {
                const POINT& a = points[i];
                const POINT& b = points[(i + 1) % n];
                moved = moved || a.x != b.x || a.y != b.y;
                cosmetic_line(a, b, dash, outline);
            }
            if (!moved && shape == PathShape::closed) {
                outline.add_pixel(points[0].x, points[0].y); // a one-pixel figure
            }
            return;
        }
        std::vector<PointD> path;
        for (const POINT& p : points) {
            path.push_back(PointD{static_cast<double>(p.x), static_cast<double>(p.y)});
        }
        stroke(path, shape);
    }

    // A flattened curve: ellipses and arcs.
    void outline_curve(const std::vector<PointD>& path, PathShape shape) {
        if (!has_pen()) {
            return;
        }
        if (pen_.type == PenType::geometric) {
            stroke(path, shape);
            return;
        }
        std::vector<POINT> points;
        for (const PointD& p : path) {
            POINT q{clamp_coordinate(std::round(p.x)), clamp_coordinate(std::round(p.y))};
            if (points.empty() || q.x != points.back().x || q.y != points.back().y) {
                points.push_back(q);
            }
        }
        outline_points(points, shape);
    }

    // The gathered pixels as a figure: the outline, and when `filled` the
    // inside without the outline.
    FigurePixels take_figure(bool filled) {
        FigurePixels figure;
        if (filled) {
            if (has_pen()) {
                fill.subtract(outline);
            }
            figure.inside = fill.take_spans();
        }
        figure.outline = outline.take_spans();
        return figure;
    }

    // Paints a figure: the inside with the brush only when `filled`, then
    // the outline with the pen.
    void paint(const FigurePixels& figure, bool filled) {
        DrawCall call(lock_,
                      dc_.owes() ? dc_.target_within(bounds_of(figure, origin_)) : dc_.target(),
                      Batching::allowed);
        BrushObject& brush = *dc_.brush;
        if (filled && !brush.hollow) {
            paint_spans(call, dc_, figure.inside, brush.pixel, origin_);
        }
        if (has_pen()) {
            paint_spans(call, dc_, figure.outline, pen_.pixel, origin_);
        }
    }

    // Paints the gathered pixels; the brush only when `filled`.
    void finish(bool filled) { paint(take_figure(filled), filled); }

    SpanSet outline;
    SpanSet fill;

private:
    void stroke(const std::vector<PointD>& path, PathShape shape) {
        StrokeStyle style{static_cast<double>(pen_.width), pen_.cap, pen_.join};
        std::vector<double> dashes = geometric_dashes(pen_.style, pen_.width);
        if (dashes.empty()) {
            stroke_path(path, shape, style, outline);
            return;
        }
        for (const auto& piece : dash_path(path, shape, dashes, outline.rows(), pen_.width + 2.0)) {
            stroke_path(piece, PathShape::open, style, outline);
        }
    }

    const GdiLock& lock_;
    DcObject& dc_;
    PenObject& pen_;
    POINT origin_{0, 0};
};

// Runs `draw` on the DC with GDI's lock held; `draw` is handed the lock
// too when it asks for it (figures that may be kept).
template <class F>
BOOL with_dc(HDC hdc, F&& draw) {
    GdiLock lock;
    DcObject* dc = find<DcObject>(hdc);
    if (!dc) {
        return FALSE;
    }
    ShapePainter painter(lock, *dc);
    if constexpr (std::is_invocable_v<F, const GdiLock&, DcObject&, ShapePainter&>) {
        return draw(lock, *dc, painter);
    } else {
        return draw(*dc, painter);
    }
}

std::vector<POINT> corners(const Box& box) {
    return {{box.left, box.top},
            {box.right - 1, box.top},
            {box.right - 1, box.bottom - 1},
            {box.left, box.bottom - 1}};
}

// The box the brush fills: without a pen, a figure is one pixel smaller to
// the right and bottom.
Box fill_box_of(const Box& box, const ShapePainter& painter) {
    return painter.has_pen() ? box : Box{box.left, box.top, box.right - 1, box.bottom - 1};
}

enum class Piece { arc, pie, chord };

Box device_box(int x1, int y1, int x2, int y2) {
    return normalized_box(device_coordinate(x1), device_coordinate(y1), device_coordinate(x2),
                          device_coordinate(y2));
}

// A box holding every pixel the polylines can paint with the DC's pen.
pixman_box32_t polylines_bounds(DcObject& dc, const POINT* apt, const DWORD* asz, DWORD csz) {
    int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;
    const POINT* p = apt;
    for (DWORD i = 0; i < csz; ++i) {
        for (DWORD j = 0; j < asz[i]; ++j, ++p) {
            const POINT d = device_point(*p);
            x1 = std::min<int64_t>(x1, d.x);
            x2 = std::max<int64_t>(x2, d.x);
            y1 = std::min<int64_t>(y1, d.y);
            y2 = std::max<int64_t>(y2, d.y);
        }
    }
    const int64_t reach = int64_t{std::max(dc.pen->width, 1)} / 2 + 2;
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    return pixman_box32_t{clamp(x1 - reach), clamp(y1 - reach), clamp(x2 + reach + 1),
                          clamp(y2 + reach + 1)};
}

std::vector<POINT> device_points(const POINT* points, int count) {
    std::vector<POINT> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(device_point(points[i]));
    }
    return out;
}

// Gathers the pixels of an arc, pie or chord on `box`, whose top left is
// the origin of the painter's coordinates, as are `start` and `end`.
void gather_piece(ShapePainter& painter, Piece piece, const Box& box, POINT start, POINT end) {
    EllipseGeometry ellipse(box);
    Sweep sweep(ellipse, start, end);
    RowRange rows = painter.outline.rows();

    // The curved part of the outline.
    if (painter.has_pen() && painter.cosmetic_solid()) {
        SpanSet boundary(rows), inside(rows);
        ellipse_boundary(box, boundary, inside);
        sweep.keep_swept(boundary);
        for (const Span& s : boundary.spans()) {
            painter.outline.add(s.y, s.x0, s.x1);
        }
    } else if (piece == Piece::arc || sweep.full()) {
        painter.outline_curve(sweep.arc_path(), sweep.full() ? PathShape::closed : PathShape::open);
    }

    // The straight part: radials for a pie, the chord for a chord.
    POINT centre{clamp_coordinate(std::round(ellipse.cx)),
                 clamp_coordinate(std::round(ellipse.cy))};
    if (!sweep.full() && piece != Piece::arc) {
        if (painter.cosmetic_solid() || !painter.has_pen()) {
            std::vector<POINT> lines =
                piece == Piece::pie
                    ? std::vector<POINT>{sweep.end_point(), centre, sweep.start_point()}
                    : std::vector<POINT>{sweep.end_point(), sweep.start_point()};
            painter.outline_points(lines, PathShape::open);
            if (painter.has_pen()) {
                painter.outline.add_pixel(lines.back().x, lines.back().y);
            }
        } else {
            std::vector<PointD> arc = sweep.arc_path();
            if (piece == Piece::pie) {
                arc.push_back(PointD{ellipse.cx, ellipse.cy});
            }
            painter.outline_curve(arc, PathShape::closed);
        }
    }

    if (piece != Piece::arc) {
        ellipse_region(fill_box_of(box, painter), painter.fill);
        if (piece == Piece::pie) {
            sweep.keep_swept(painter.fill);
        } else {
            painter.fill.filter([&](int x, int y) { return sweep.beyond_chord(x, y); });
        }
    }
}

// Gathers the pixels of an ellipse on `box`, as gather_piece does.
void gather_ellipse(ShapePainter& painter, const Box& box) {
    if (painter.has_pen() && painter.cosmetic_solid()) {
        ellipse_boundary(box, painter.outline, painter.fill);
    } else {
        painter.outline_curve(ellipse_path(EllipseGeometry(box)), PathShape::closed);
        ellipse_region(fill_box_of(box, painter), painter.fill);
    }
}

// Draws a figure on the device box `box`: `gather` collects its pixels
// relative to the box's top left, as are the points it is given. Small figures are kept whole and
// painted from what was kept; others are gathered where they can show.
template <class Gather>
void draw_figure(const GdiLock& lock, DcObject& dc, ShapePainter& painter, const Box& box,
                 Figure figure, POINT start, POINT end, Gather&& gather) {
    const POINT origin{box.left, box.top};
    const Box local{0, 0, box.right - box.left, box.bottom - box.top};
    start = POINT{start.x - origin.x, start.y - origin.y};
    end = POINT{end.x - origin.x, end.y - origin.y};
    const bool filled = figure != Figure::arc && figure != Figure::line;
    painter.work_relative_to(origin);
    if (!keeps_figure(lock, local.right, local.bottom, *dc.pen)) {
        gather(painter, local, start, end);
        painter.finish(filled);
        return;
    }
    const FigureKey key(figure, local.right, local.bottom, start, end, *dc.pen);
    const FigurePixels* kept = find_figure(lock, key);
    if (!kept) {
        ShapePainter whole(lock, dc, everywhere);
        gather(whole, local, start, end);
        kept = &keep_figure(lock, key, whole.take_figure(filled));
    }
    painter.paint(*kept, filled);
}

BOOL draw_piece(HDC hdc, Piece piece, int x1, int y1, int x2, int y2, POINT start, POINT end) {
    start = device_point(start);
    end = device_point(end);
    return with_dc(hdc, [&](const GdiLock& lock, DcObject& dc, ShapePainter& painter) {
        Box box = device_box(x1, y1, x2, y2);
        if (box.left == box.right || box.top == box.bottom) {
            return TRUE;
        }
        const Figure figure = piece == Piece::arc   ? Figure::arc
                              : piece == Piece::pie ? Figure::pie
                                                    : Figure::chord;
        draw_figure(lock, dc, painter, box, figure, start, end,
                    [piece](ShapePainter& p, const Box& local, POINT s, POINT e) {
                        gather_piece(p, piece, local, s, e);
                    });
        return TRUE;
    });
}

} // namespace
} // namespace tarn::gdi

using namespace tarn::gdi;

BOOL WINAPI LineTo(HDC hdc, int x, int y) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return with_dc(hdc, [&](const GdiLock& lock, DcObject& dc, ShapePainter& painter) {
            const POINT from = device_point(dc.position), to = device_point(POINT{x, y});
            dc.position = POINT{x, y};
            // A wide or dashed pen strokes the line: a figure on the box of its
            // two points, worth keeping. A solid one-pixel line is quicker to
            // draw again.
            if (!painter.cosmetic_solid() && painter.has_pen()) {
                const Box box{std::min(from.x, to.x), std::min(from.y, to.y),
                              std::max(from.x, to.x), std::max(from.y, to.y)};
                draw_figure(lock, dc, painter, box, Figure::line, from, to,
                            [](ShapePainter& p, const Box&, POINT start, POINT end) {
                                p.outline_points({start, end}, PathShape::open);
                            });
                return TRUE;
            }
            painter.outline_points({from, to}, PathShape::open);
            painter.finish(false);
            return TRUE;
        });
    });
}

BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return with_dc(hdc, [&](DcObject&, ShapePainter& painter) {
            if (!apt || cpt < 2) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            painter.outline_points(device_points(apt, cpt), PathShape::open);
            painter.finish(false);
            return TRUE;
        });
    });
}

// One call for all the polylines. Each is a figure of its own, as if drawn
// by Polyline: a pixel that two polylines share is painted by both.
BOOL WINAPI PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return FALSE;
        }
        if (!apt || !asz || csz == 0 ||
            std::any_of(asz, asz + csz, [](DWORD count) { return count < 2; })) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (dc->pen->style == PS_NULL) {
            return TRUE;
        }
        DrawCall call(lock,
                      dc->owes() ? dc->target_within(polylines_bounds(*dc, apt, asz, csz))
                                 : dc->target(),
                      Batching::allowed);
        if (solid_lines_apply(*dc, call)) {
            copy_solid_polylines(*dc, call, apt, asz, csz);
            return TRUE;
        }
        const POINT* points = apt;
        for (DWORD i = 0; i < csz; ++i) {
            ShapePainter painter(lock, *dc);
            painter.outline_points(device_points(points, static_cast<int>(asz[i])),
                                   PathShape::open);
            paint_spans(call, *dc, painter.take_figure(false).outline, dc->pen->pixel, POINT{0, 0});
            points += asz[i];
        }
        return TRUE;
    });
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return with_dc(hdc, [&](DcObject& dc, ShapePainter& painter) {
            if (!apt || cpt < 2) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            std::vector<POINT> vertices = device_points(apt, cpt);
            std::vector<PointD> points;
            for (const POINT& p : vertices) {
                points.push_back(PointD{static_cast<double>(p.x), static_cast<double>(p.y)});
            }
            fill_polygon(points.data(), points.size(),
                         dc.poly_fill_mode == WINDING ? FillRule::winding : FillRule::alternate,
                         painter.fill);
            painter.outline_points(vertices, PathShape::closed);
            painter.finish(true);
            return TRUE;
        });
    });
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return with_dc(hdc, [&](DcObject&, ShapePainter& painter) {
            Box box = device_box(left, top, right, bottom);
            if (box.left == box.right || box.top == box.bottom) {
                return TRUE;
            }
            painter.outline_points(corners(box), PathShape::closed);
            RowRange rows = painter.fill.rows();
            for (int y = std::max(box.top, rows.first); y < std::min(box.bottom - 1, rows.last);
                 ++y) {
                painter.fill.add(y, box.left, box.right - 1);
            }
            painter.finish(true);
            return TRUE;
        });
    });
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return with_dc(hdc, [&](const GdiLock& lock, DcObject& dc, ShapePainter& painter) {
            Box box = device_box(left, top, right, bottom);
            if (box.left == box.right || box.top == box.bottom) {
                return TRUE;
            }
            // No radial points: both at the box's corner, the same wherever it lies.
            const POINT corner{box.left, box.top};
            draw_figure(
                lock, dc, painter, box, Figure::ellipse, corner, corner,
                [](ShapePainter& p, const Box& local, POINT, POINT) { gather_ellipse(p, local); });
            return TRUE;
        });
    });
}

BOOL WINAPI Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return draw_piece(hdc, Piece::arc, x1, y1, x2, y2, POINT{x3, y3}, POINT{x4, y4});
    });
}

BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2,
                int yr2) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return draw_piece(hdc, Piece::pie, left, top, right, bottom, POINT{xr1, yr1},
                          POINT{xr2, yr2});
    });
}

BOOL WINAPI Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
                  int y4) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return draw_piece(hdc, Piece::chord, x1, y1, x2, y2, POINT{x3, y3}, POINT{x4, y4});
    });
}
