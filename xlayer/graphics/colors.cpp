// XAllocColor, XQueryColor(s) and XAllocNamedColor on the true-colour
// visual: pure arithmetic, no colormap state, no lock.
#include "display/boundary.h"
#include "graphics/color_model.h"

#include <X11/Xlib.h>

using namespace tarn::xlayer;

namespace {

// Fills in the pixel and its channels but leaves the flags as the caller had them.
void set_from_pixel(XColor& color, uint32_t pixel) {
    Channels16 c = channels_from_pixel(pixel);
    color.pixel = pixel;
    color.red = c.red;
    color.green = c.green;
    color.blue = c.blue;
}

} // namespace

Status XAllocColor(Display*, Colormap, XColor* color) noexcept {
    return boundary(0, [&]() -> Status {
        if (!color) {
            return 0;
        }
        // The channels are only read, so the caller's requested values stay in place beside the
        // pixel.
        color->pixel = pixel_from_channels(color->red, color->green, color->blue);
        return 1;
    });
}

int XQueryColor(Display*, Colormap, XColor* color) noexcept {
    return boundary(0, [&]() -> int {
        if (!color) {
            return 0;
        }
        Channels16 c = channels_from_pixel(color->pixel);
        color->red = c.red;
        color->green = c.green;
        color->blue = c.blue;
        return 1;
    });
}

int XQueryColors(Display* display, Colormap colormap, XColor* colors, int ncolors) noexcept {
    return boundary(0, [&]() -> int {
        // A null array is refused only when there is something to fill; a count of zero or less
        // succeeds without touching it.
        if (!colors && ncolors > 0) {
            return 0;
        }
        for (int i = 0; i < ncolors; ++i) {
            XQueryColor(display, colormap, &colors[i]);
        }
        return 1;
    });
}

Status XAllocNamedColor(Display*, Colormap, const char* color_name, XColor* screen_def_return,
                        XColor* exact_def_return) noexcept {
    return boundary(0, [&]() -> Status {
        // Both results come from this one pixel, so the exact and the screen colour are the same
        // here.
        std::optional<uint32_t> pixel = named_color(color_name);
        // Either result may be null. An unknown name still writes pixel 0 and its channels, so
        // callers must go by the returned status.
        for (XColor* result : {screen_def_return, exact_def_return}) {
            if (result) {
                set_from_pixel(*result, pixel.value_or(0));
            }
        }
        return pixel ? 1 : 0;
    });
}
