// The screen's one visual as XGetVisualInfo describes it, and the layout
// of the images Tarn makes.
#include "display/boundary.h"
#include "display/display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

using namespace tarn::xlayer;

extern "C" {

XVisualInfo* XGetVisualInfo(Display* display, int32_t vinfo_mask, XVisualInfo* vinfo_template,
                            int* nitems_return) noexcept {
    return boundary(nullptr, [&]() -> XVisualInfo* {
        // Zeroed up front, so each early return leaves a count that agrees with the null result.
        if (nitems_return != nullptr) {
            *nitems_return = 0;
        }
        // A null template is accepted only with VisualNoMask, where no field of it is needed.
        if (display == nullptr || (vinfo_mask != VisualNoMask && vinfo_template == nullptr)) {
            return nullptr;
        }
        const Visual& v = display->visual;
        XVisualInfo info{};
        info.visual = &display->visual;
        info.visualid = v.visualid;
        info.screen = 0;
        info.depth = screen_depth;
        info.c_class = v.c_class;
        info.red_mask = v.red_mask;
        info.green_mask = v.green_mask;
        info.blue_mask = v.blue_mask;
        info.colormap_size = v.map_entries;
        info.bits_per_rgb = v.bits_per_rgb;

        // Without a template the reference falls back to `info` itself, which keeps it valid; the
        // mask is then empty, so no comparison reads it.
        const XVisualInfo& t = vinfo_template != nullptr ? *vinfo_template : info;
        // A field counts only when its mask bit is set, and all the selected fields must agree.
        // Bits outside the nine tested here are ignored.
        const bool matches =
            (!(vinfo_mask & VisualIDMask) || t.visualid == info.visualid) &&
            (!(vinfo_mask & VisualScreenMask) || t.screen == info.screen) &&
            (!(vinfo_mask & VisualDepthMask) || t.depth == info.depth) &&
            (!(vinfo_mask & VisualClassMask) || t.c_class == info.c_class) &&
            (!(vinfo_mask & VisualRedMaskMask) || t.red_mask == info.red_mask) &&
            (!(vinfo_mask & VisualGreenMaskMask) || t.green_mask == info.green_mask) &&
            (!(vinfo_mask & VisualBlueMaskMask) || t.blue_mask == info.blue_mask) &&
            (!(vinfo_mask & VisualColormapSizeMask) || t.colormap_size == info.colormap_size) &&
            (!(vinfo_mask & VisualBitsPerRGBMask) || t.bits_per_rgb == info.bits_per_rgb);
        if (!matches) {
            return nullptr;
        }
        // Allocated with malloc because the result outlives the call and, by Xlib's convention,
        // the caller frees it. Its `visual` still points into the display.
        auto* result = static_cast<XVisualInfo*>(std::malloc(sizeof info));
        if (result == nullptr) {
            return nullptr;
        }
        *result = info;
        if (nitems_return != nullptr) {
            *nitems_return = 1;
        }
        return result;
    });
}

VisualID XVisualIDFromVisual(Visual* visual) noexcept {
    return boundary(0, [&]() -> VisualID { return visual != nullptr ? visual->visualid : 0; });
}

int XBitmapPad(Display* /*display*/) noexcept {
    // Rows are padded to whole 32-bit units: a 1-bit row of 33 pixels takes 64 bits, or 8 bytes.
    return boundary(0, [&]() -> int { return 32; });
}

int XBitmapUnit(Display* /*display*/) noexcept {
    return boundary(0, [&]() -> int { return 32; });
}

int XBitmapBitOrder(Display* /*display*/) noexcept {
    // Within a bitmap unit the leftmost pixel is the least significant bit.
    return boundary(0, [&]() -> int { return LSBFirst; });
}

int XImageByteOrder(Display* /*display*/) noexcept {
    // The low byte comes first, so a pixel 0x00RRGGBB lies in memory as BB, GG, RR, 00.
    return boundary(0, [&]() -> int { return LSBFirst; });
}

} // extern "C"
