// XGetRGBColormaps: the standard colormaps a window's property holds, as
// the ICCCM lays them out (RGB_COLOR_MAP, format 32, ten elements each).
#include "display/boundary.h"
#include "display/display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

using namespace tarn::xlayer;

namespace {

constexpr uint32_t elements_per_map = 10;
// Before visuals were added the property held one map of eight elements.
constexpr uint32_t old_elements = 8;

} // namespace

extern "C" Status XGetRGBColormaps(Display* display, Window w,
                                   XStandardColormap** std_colormap_return, int* count_return,
                                   Atom property) noexcept {
    return boundary(0, [&]() -> Status {
        Atom type = None;
        int format = 0;
        uint32_t items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, w, property, 0, 0x7FFFFFFF, False, XA_RGB_COLOR_MAP, &type,
                               &format, &items, &after, &data) != Success) {
            return 0;
        }
        const bool old_layout = items == old_elements;
        if (type != XA_RGB_COLOR_MAP || format != 32 || data == nullptr ||
            (!old_layout && (items < elements_per_map || items % elements_per_map != 0))) {
            XFree(data);
            return 0;
        }
        const uint32_t count = old_layout ? 1 : items / elements_per_map;
        auto* maps = static_cast<XStandardColormap*>(std::calloc(count, sizeof(XStandardColormap)));
        if (maps == nullptr) {
            XFree(data);
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t e[elements_per_map] = {};
            std::memcpy(e, data + size_t(i) * elements_per_map * 4,
                        (old_layout ? old_elements : elements_per_map) * 4);
            if (old_layout) {
                e[8] = XVisualIDFromVisual(XDefaultVisual(display, 0));
                e[9] = None;
            }
            maps[i] = XStandardColormap{e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9]};
        }
        XFree(data);
        if (std_colormap_return) {
            *std_colormap_return = maps;
        } else {
            std::free(maps);
        }
        if (count_return) {
            *count_return = static_cast<int>(count);
        }
        return 1;
    });
}
