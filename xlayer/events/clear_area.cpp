// Clearing part of a window to its background, with an optional exposure.
#include "display/drawables.h"
#include "display/lock.h"
#include "display/surface.h"
#include "events/event_queue.h"

#include <algorithm>
#include <cstdint>

using namespace tarn::xlayer;

// As in X, a width or height of 0 reaches to the window's edge, and the
// Expose reports the cleared part of the window (none when it is empty) to
// a window that selected exposures.
extern "C" int XClearArea(Display* /*display*/, Window w, int x, int y, unsigned int width,
                          unsigned int height, Bool exposures) {
    LayerLock lock = lock_layer();
    DrawableRecord* r = find_drawable(w);
    if (r == nullptr || !r->has_surface()) {
        return 0;
    }
    const int64_t right = width == 0 ? int64_t{r->width} : int64_t{x} + width;
    const int64_t bottom = height == 0 ? int64_t{r->height} : int64_t{y} + height;
    const int64_t left = std::clamp<int64_t>(x, 0, r->width);
    const int64_t top = std::clamp<int64_t>(y, 0, r->height);
    const int64_t clipped_right = std::clamp<int64_t>(right, 0, r->width);
    const int64_t clipped_bottom = std::clamp<int64_t>(bottom, 0, r->height);
    fill_surface(*r, r->background, left, top, clipped_right, clipped_bottom);
    if (exposures && left < clipped_right && top < clipped_bottom &&
        (r->event_mask & ExposureMask) != 0) {
        XEvent e{};
        e.xexpose.type = Expose;
        e.xexpose.window = w;
        e.xexpose.x = static_cast<int>(left);
        e.xexpose.y = static_cast<int>(top);
        e.xexpose.width = static_cast<int>(clipped_right - left);
        e.xexpose.height = static_cast<int>(clipped_bottom - top);
        enqueue_event(e);
    }
    return 1;
}
