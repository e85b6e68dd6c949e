// Colormaps of the one true-colour visual: every colormap shows every
// colour, its cells are read-only, and colormaps differ only in their ids.
// XLookupColor and XParseColor read colour strings.
#include "display/boundary.h"
#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "graphics/color_string.h"

#include <X11/Xlib.h>

#include <set>

using namespace tarn::xlayer;

namespace {

// The colormaps XCreateColormap made and not yet freed; the default
// colormap is not among them and always exists.
struct ColormapTable {
    std::set<Colormap> made;
    Colormap next = default_colormap_id + 1;
};

bool exists(LayerState& state, Colormap colormap) {
    return colormap == default_colormap_id ||
           state.display_part<ColormapTable>().made.count(colormap) == 1;
}

Colormap make_colormap(LayerState& state) {
    ColormapTable& table = state.display_part<ColormapTable>();
    if (table.next == 0) {
        return None;
    }
    const Colormap id = table.next++;
    table.made.insert(id);
    return id;
}

void set_channels(XColor& color, Channels16 c) {
    color.red = c.red;
    color.green = c.green;
    color.blue = c.blue;
    color.flags = DoRed | DoGreen | DoBlue;
}

} // namespace

extern "C" {

Status XParseColor(Display* /*display*/, Colormap /*colormap*/, const char* color,
                   XColor* exact_def_return) noexcept {
    return boundary(0, [&]() -> Status {
        const std::optional<Channels16> exact = parse_color_string(color);
        if (!exact || exact_def_return == nullptr) {
            return 0;
        }
        set_channels(*exact_def_return, *exact);
        return 1;
    });
}

Status XLookupColor(Display* /*display*/, Colormap /*colormap*/, const char* color_name,
                    XColor* exact_def_return, XColor* screen_def_return) noexcept {
    return boundary(0, [&]() -> Status {
        const std::optional<Channels16> exact = parse_color_string(color_name);
        if (!exact) {
            return 0;
        }
        if (exact_def_return != nullptr) {
            set_channels(*exact_def_return, *exact);
        }
        if (screen_def_return != nullptr) {
            // What the screen shows: 8 bits a channel.
            set_channels(*screen_def_return, channels_from_pixel(pixel_from_channels(
                                                 exact->red, exact->green, exact->blue)));
        }
        return 1;
    });
}

Status XAllocColorCells(Display* /*display*/, Colormap /*colormap*/, Bool /*contig*/,
                        uint32_t* /*plane_masks_return*/, unsigned int /*nplanes*/,
                        uint32_t* /*pixels_return*/, unsigned int /*npixels*/) noexcept {
    return boundary(0, [&]() -> Status {
        return 0; // X: BadAlloc, a true-colour colormap has no writable cells
    });
}

int XStoreColors(Display* /*display*/, Colormap /*colormap*/, XColor* /*color*/,
                 int /*ncolors*/) noexcept {
    return boundary(0, [&]() -> int {
        return 1; // X: BadAccess, the cells are read-only
    });
}

int XStoreColor(Display* display, Colormap colormap, XColor* color) noexcept {
    return boundary(0, [&]() -> int { return XStoreColors(display, colormap, color, 1); });
}

Colormap XCreateColormap(Display* /*display*/, Window /*w*/, Visual* visual, int alloc) noexcept {
    return boundary(None, [&]() -> Colormap {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        Display* open = state.display();
        if (open == nullptr || visual == nullptr ||
            (visual != &open->visual && visual->visualid != true_color_visual.visualid) ||
            alloc != AllocNone) {
            return None; // X: BadMatch (AllocAll of a read-only class) or BadValue
        }
        return make_colormap(state);
    });
}

int XFreeColormap(Display* /*display*/, Colormap colormap) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        state.display_part<ColormapTable>().made.erase(colormap);
        return 1;
    });
}

Colormap XCopyColormapAndFree(Display* /*display*/, Colormap colormap) noexcept {
    return boundary(None, [&]() -> Colormap {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        if (state.display() == nullptr || !exists(state, colormap)) {
            return None; // X: BadColor
        }
        state.display_part<ColormapTable>().made.erase(colormap);
        return make_colormap(state);
    });
}

int XSetPlaneMask(Display* display, GC gc, uint32_t plane_mask) noexcept {
    return boundary(0, [&]() -> int {
        XGCValues values{};
        values.plane_mask = plane_mask;
        return XChangeGC(display, gc, GCPlaneMask, &values);
    });
}

} // extern "C"
