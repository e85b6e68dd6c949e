// Clearing part of a window to its background, with an optional exposure.
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/x_errors.h"
#include "events/event_queue.h"

#include <algorithm>
#include <climits>
#include <cstdint>

using namespace tarn::xlayer;

namespace {

// An extent of the Expose: never negative, and within an int.
int expose_extent(int64_t extent) {
    return static_cast<int>(std::clamp<int64_t>(extent, 0, INT_MAX));
}

} // namespace

// As in X, a width or height of 0 reaches from x or y to the window's edge;
// extents are worked out in 64 bits. On request the Expose reports the area
// asked for, not clipped to the window, also when none of it was inside.
extern "C" int XClearArea(Display* /*display*/, Window w, int x, int y, unsigned int width,
                          unsigned int height, Bool exposures) {
    LayerLock lock = lock_layer();
    LayerState& state = layer_state(lock);
    const XRequest request(state, request::clear_area);
    DrawableRecord* r = find_live_window(state, w);
    if (r == nullptr || !r->has_surface()) {
        request.fail(BadWindow, w); // a pixmap included: it is no window
        return 0;
    }
    const int64_t right = width == 0 ? int64_t{r->width} : int64_t{x} + width;
    const int64_t bottom = height == 0 ? int64_t{r->height} : int64_t{y} + height;
    fill_surface(*r, r->background, x, y, right, bottom);
    if (exposures) {
        XEvent e{};
        e.xexpose.type = Expose;
        e.xexpose.window = w;
        e.xexpose.x = x;
        e.xexpose.y = y;
        e.xexpose.width = expose_extent(right - x);
        e.xexpose.height = expose_extent(bottom - y);
        enqueue_event(state, e);
    }
    return 1;
}
