// Text on its baseline in the foreground colour, with no background box:
// XDrawImageString draws exactly as XDrawString does.
#include "display/boundary.h"
#include "display/lock.h"
#include "display/utf8_to_utf16.h"
#include "graphics/gdi/draw_target.h"
#include "graphics/gdi/gc_realization.h"

#include <string>

using namespace tarn::xlayer;

namespace {

int draw_text(unsigned char major, Drawable d, GC gc, int x, int y, const char* string,
              int length) {
    if (length < 0 || (!string && length > 0)) {
        return 0;
    }
    return draw_on(major, d, gc, [&](const DrawTarget& t) {
        // Exactly `length` bytes; an embedded NUL ends the text there.
        std::u16string text = utf8_to_utf16(string ? string : "", static_cast<size_t>(length));
        GcRealization r(*t.layer, *t.record, *t.gc, Fill::brush);
        if (!r.ok()) {
            return;
        }
        r.align_to_baseline();
        TextOutW(r.dc(), x, y, text.data(), static_cast<int>(text.size()));
    });
}

} // namespace

int XDrawString(Display*, Drawable d, GC gc, int x, int y, const char* string,
                int length) noexcept {
    return boundary(
        0, [&]() -> int { return draw_text(request::poly_text8, d, gc, x, y, string, length); });
}

int XDrawImageString(Display*, Drawable d, GC gc, int x, int y, const char* string,
                     int length) noexcept {
    return boundary(
        0, [&]() -> int { return draw_text(request::image_text8, d, gc, x, y, string, length); });
}
