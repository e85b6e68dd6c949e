// Rectangle outlines and fills.
//
// X rectangles are inclusive of their far edges when outlined (a width of
// w covers w + 1 columns; a 0 x 0 outline covers nothing) and exclusive
// when filled. FillRect ignores the
// raster operation, so a fill with any function but copy goes through
// Rectangle with the null pen, whose box one pixel larger fills the same
// pixels through the raster operation.
#include "display/boundary.h"
#include "display/lock.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"
#include "graphics/gdi/gdi_mapping.h"

using namespace tarn::xlayer;

namespace {

void draw_rectangle(const DrawTarget& t, int x, int y, unsigned width, unsigned height) {
    if (width == 0 && height == 0) {
        return; // the X server draws nothing for it, GDI's Rectangle a pixel
    }
    GcRealization r(*t.layer, *t.record, *t.gc, Fill::none);
    if (!r.ok()) {
        return;
    }
    note_gdi_result(t, Rectangle(r.dc(), x, y, clamp_to_int(int64_t{x} + width + 1),
                                 clamp_to_int(int64_t{y} + height + 1)));
}

void fill_rectangle(const DrawTarget& t, int x, int y, unsigned width, unsigned height) {
    int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    if (raster_operation(t.gc->function) == R2_COPYPEN) {
        GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
        if (!r.ok()) {
            return;
        }
        RECT box{x, y, clamp_to_int(right), clamp_to_int(bottom)};
        note_gdi_result(t, FillRect(r.dc(), &box, r.brush()));
    } else {
        GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush, Outline::none);
        if (!r.ok()) {
            return;
        }
        note_gdi_result(t,
                        Rectangle(r.dc(), x, y, clamp_to_int(right + 1), clamp_to_int(bottom + 1)));
    }
}

} // namespace

int XDrawRectangle(Display*, Drawable d, GC gc, int x, int y, unsigned width,
                   unsigned height) noexcept {
    return boundary(0, [&]() -> int {
        return draw_on(request::poly_rectangle, d, gc,
                       [&](const DrawTarget& t) { draw_rectangle(t, x, y, width, height); });
    });
}

int XDrawRectangles(Display*, Drawable d, GC gc, XRectangle* rectangles, int n) noexcept {
    return boundary(0, [&]() -> int {
        if (!rectangles && n > 0) {
            return 0;
        }
        return draw_each_on(request::poly_rectangle, d, gc, rectangles, n,
                            [](const DrawTarget& t, const XRectangle& b) {
                                draw_rectangle(t, b.x, b.y, b.width, b.height);
                            });
    });
}

int XFillRectangle(Display*, Drawable d, GC gc, int x, int y, unsigned width,
                   unsigned height) noexcept {
    return boundary(0, [&]() -> int {
        return draw_on(request::poly_fill_rectangle, d, gc,
                       [&](const DrawTarget& t) { fill_rectangle(t, x, y, width, height); });
    });
}

int XFillRectangles(Display*, Drawable d, GC gc, XRectangle* rectangles, int n) noexcept {
    return boundary(0, [&]() -> int {
        if (!rectangles && n > 0) {
            return 0;
        }
        return draw_each_on(request::poly_fill_rectangle, d, gc, rectangles, n,
                            [](const DrawTarget& t, const XRectangle& b) {
                                fill_rectangle(t, b.x, b.y, b.width, b.height);
                            });
    });
}
