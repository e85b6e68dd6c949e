// Rectangle outlines and fills.
//
// X rectangles are inclusive of their far edges when outlined (a width of
// w covers w + 1 columns; a 0 x 0 outline covers nothing) and exclusive
// when filled. FillRect ignores the
// raster operation, so a fill with any function but copy goes through
// Rectangle with the null pen, whose box one pixel larger fills the same
// pixels through the raster operation. The rectangles of one list call
// share one realisation.
#include "display/boundary.h"
#include "display/lock.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"
#include "graphics/gdi/gdi_mapping.h"

using namespace tarn::xlayer;

namespace {

void outline_with(const DrawTarget& t, const GcRealization& r, int x, int y, unsigned width,
                  unsigned height) {
    if (width == 0 && height == 0) {
        return; // the X server draws nothing for it, GDI's Rectangle a pixel
    }
    note_gdi_result(t, Rectangle(r.dc(), x, y, clamp_to_int(int64_t{x} + width + 1),
                                 clamp_to_int(int64_t{y} + height + 1)));
}

// The realisation a fill needs: the brush, and under any function but copy
// the null pen for Rectangle.
GcRealization realize_fill(const DrawTarget& t) {
    if (raster_operation(t.gc->function) == R2_COPYPEN) {
        return GcRealization(*t.layer, *t.record, *t.gc, Fill::brush);
    }
    return GcRealization(*t.layer, *t.record, *t.gc, Fill::brush, Outline::none);
}

void fill_with(const DrawTarget& t, const GcRealization& r, int x, int y, unsigned width,
               unsigned height) {
    int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    if (r.raster_operation() == R2_COPYPEN) {
        RECT box{x, y, clamp_to_int(right), clamp_to_int(bottom)};
        note_gdi_result(t, FillRect(r.dc(), &box, r.brush()));
    } else {
        note_gdi_result(t,
                        Rectangle(r.dc(), x, y, clamp_to_int(right + 1), clamp_to_int(bottom + 1)));
    }
}

// Draws every rectangle with one realisation: `draw` is outline_with or
// fill_with.
template <typename Realize, typename Draw>
void draw_all(const DrawTarget& t, const XRectangle* rectangles, int n, Realize&& realize,
              Draw&& draw) {
    if (n <= 0) {
        return;
    }
    GcRealization r = realize(t);
    if (!r.ok()) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        const XRectangle& b = rectangles[i];
        draw(t, r, b.x, b.y, b.width, b.height);
    }
}

GcRealization realize_outline(const DrawTarget& t) {
    return GcRealization(*t.layer, *t.record, *t.gc, Fill::none);
}

} // namespace

int XDrawRectangle(Display*, Drawable d, GC gc, int x, int y, unsigned width,
                   unsigned height) noexcept {
    return boundary(0, [&]() -> int {
        return draw_on(request::poly_rectangle, d, gc, [&](const DrawTarget& t) {
            if (width == 0 && height == 0) {
                return;
            }
            GcRealization r = realize_outline(t);
            if (r.ok()) {
                outline_with(t, r, x, y, width, height);
            }
        });
    });
}

int XDrawRectangles(Display*, Drawable d, GC gc, XRectangle* rectangles, int n) noexcept {
    return boundary(0, [&]() -> int {
        if (!rectangles && n > 0) {
            return 0;
        }
        return draw_on(request::poly_rectangle, d, gc, [&](const DrawTarget& t) {
            draw_all(t, rectangles, n, realize_outline, outline_with);
        });
    });
}

int XFillRectangle(Display*, Drawable d, GC gc, int x, int y, unsigned width,
                   unsigned height) noexcept {
    return boundary(0, [&]() -> int {
        return draw_on(request::poly_fill_rectangle, d, gc, [&](const DrawTarget& t) {
            GcRealization r = realize_fill(t);
            if (r.ok()) {
                fill_with(t, r, x, y, width, height);
            }
        });
    });
}

int XFillRectangles(Display*, Drawable d, GC gc, XRectangle* rectangles, int n) noexcept {
    return boundary(0, [&]() -> int {
        if (!rectangles && n > 0) {
            return 0;
        }
        return draw_on(request::poly_fill_rectangle, d, gc, [&](const DrawTarget& t) {
            draw_all(t, rectangles, n, realize_fill, fill_with);
        });
    });
}
