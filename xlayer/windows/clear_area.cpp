// Clearing part of a window to its background, with an optional exposure.
#include "display/boundary.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/x_errors.h"
#include "events/event_queue.h"

#include <algorithm>
#include <cstdint>

using namespace tarn::xlayer;

// As in X, a width or height of 0 reaches from x or y to the window's edge;
// extents are worked out in 64 bits. On request, and when the window
// selected ExposureMask, an Expose reports the part of the area inside the
// window; none when no part of it is.
extern "C" int XClearArea(Display* /*display*/, Window w, int x, int y, unsigned int width,
                          unsigned int height, Bool exposures) noexcept {
    return boundary(0, [&]() -> int {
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
        const int64_t left = std::max<int64_t>(x, 0);
        const int64_t top = std::max<int64_t>(y, 0);
        const int64_t clipped_right = std::min<int64_t>(right, r->width);
        const int64_t clipped_bottom = std::min<int64_t>(bottom, r->height);
        if (exposures && (r->event_mask & ExposureMask) != 0 && left < clipped_right &&
            top < clipped_bottom) {
            XEvent e{};
            e.xexpose.type = Expose;
            e.xexpose.window = w;
            e.xexpose.x = static_cast<int>(left);
            e.xexpose.y = static_cast<int>(top);
            e.xexpose.width = static_cast<int>(clipped_right - left);
            e.xexpose.height = static_cast<int>(clipped_bottom - top);
            e.xexpose.count = 0;
            enqueue_event(state, e);
        }
        return 1;
    });
}
