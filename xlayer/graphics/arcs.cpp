// Arcs, pie slices and chords. Outlines go to GDI as a box and two
// radials: an extent of a full turn or more is the whole ellipse, an extent
// of 0 draws nothing (GDI would read its two equal radials as the whole
// ellipse). Filled arcs are computed here as X covers them (arc_spans.h).
#include "display/boundary.h"
#include "display/lock.h"
#include "graphics/arc_geometry.h"
#include "graphics/arc_spans.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"
#include "graphics/span_fill.h"
#include "graphics/wide_arc_spans.h"

using namespace tarn::xlayer;

namespace {

enum class Piece { outline, filled };

// Draws one arc by one of three routes: filled arcs and wide solid outlines become spans cut to
// the drawable's limits, and the remaining outlines go to GDI. The span routes return before any
// GcRealization is made.
void draw_arc(const DrawTarget& t, Piece piece, int x, int y, unsigned width, unsigned height,
              int angle1, int angle2) {
    if (piece == Piece::filled) {
        // Any arc mode other than ArcChord fills as a pie slice.
        ArcFill mode = t.gc->arc_mode == ArcChord ? ArcFill::chord : ArcFill::pie_slice;
        fill_spans(t, arc_spans(x, y, width, height, angle1, angle2, mode, drawable_limits(t)));
        return;
    }
    const _XGC& gc = *t.gc;
    // Dashed lines, widths of 0 or 1 and the remaining cap styles fall through to GDI.
    if (gc.line_width > 1 && gc.line_style == LineSolid &&
        (gc.cap_style == CapButt || gc.cap_style == CapRound || gc.cap_style == CapNotLast)) {
        // CapNotLast takes the butt cap here, just as CapButt does.
        ArcCap cap = gc.cap_style == CapRound ? ArcCap::round : ArcCap::butt;
        fill_spans(t, wide_arc_spans(x, y, width, height, angle1, angle2, gc.line_width, cap,
                                     drawable_limits(t)));
        return;
    }
    GcRealization r(*t.layer, *t.record, *t.gc, Fill::none);
    if (!r.ok()) {
        return;
    }
    // The box's right and bottom are exclusive: x = 10 with width 20 gives left 10 and right 31.
    ArcBox box = arc_box(x, y, width, height);
    if (is_full_ellipse(angle2)) {
        Ellipse(r.dc(), box.left, box.top, box.right, box.bottom);
        return;
    }
    if (angle2 == 0) {
        return;
    }
    // For a 100 by 100 box at the origin, angle1 = 0 and angle2 = -5760 (a quarter turn clockwise)
    // end at (50, 100). The points are exchanged, so GDI sweeps counter-clockwise from (50, 100)
    // to (100, 50), which is the same quarter.
    ArcRadials radials = gdi_radials(x, y, width, height, angle1, angle2);
    Arc(r.dc(), box.left, box.top, box.right, box.bottom, radials.start.x, radials.start.y,
        radials.end.x, radials.end.y);
}

// The single-arc and the array calls share these codes, as the X protocol has only the poly
// requests for arcs.
unsigned char request_of(Piece piece) {
    return piece == Piece::outline ? request::poly_arc : request::poly_fill_arc;
}

int draw_one(Piece piece, Drawable d, GC gc, int x, int y, unsigned width, unsigned height,
             int angle1, int angle2) {
    return draw_on(request_of(piece), d, gc, [&](const DrawTarget& t) {
        draw_arc(t, piece, x, y, width, height, angle1, angle2);
    });
}

int draw_each(Piece piece, Drawable d, GC gc, const XArc* arcs, int narcs) {
    // A null array returns before draw_each_on, so the drawable and the GC are not looked at,
    // whatever `narcs` says.
    if (!arcs) {
        return 0;
    }
    return draw_each_on(request_of(piece), d, gc, arcs, narcs,
                        [piece](const DrawTarget& t, const XArc& a) {
                            // XArc holds 16-bit fields, which widen here to the int and unsigned
                            // parameters; a full turn, 23040, still fits in its signed angles.
                            draw_arc(t, piece, a.x, a.y, a.width, a.height, a.angle1, a.angle2);
                        });
}

} // namespace

// The four entry points differ only in the piece and in taking one arc or an array. They are
// noexcept, so an exception that got past `boundary` would end the program; work that can throw
// belongs inside the lambda.
int XDrawArc(Display*, Drawable d, GC gc, int x, int y, unsigned width, unsigned height, int angle1,
             int angle2) noexcept {
    return boundary(0, [&]() -> int {
        return draw_one(Piece::outline, d, gc, x, y, width, height, angle1, angle2);
    });
}

int XDrawArcs(Display*, Drawable d, GC gc, XArc* arcs, int narcs) noexcept {
    return boundary(0, [&]() -> int { return draw_each(Piece::outline, d, gc, arcs, narcs); });
}

int XFillArc(Display*, Drawable d, GC gc, int x, int y, unsigned width, unsigned height, int angle1,
             int angle2) noexcept {
    return boundary(0, [&]() -> int {
        return draw_one(Piece::filled, d, gc, x, y, width, height, angle1, angle2);
    });
}

int XFillArcs(Display*, Drawable d, GC gc, XArc* arcs, int narcs) noexcept {
    return boundary(0, [&]() -> int { return draw_each(Piece::filled, d, gc, arcs, narcs); });
}
