/*
 * Shows drawn windows on the host and skips those whose last successful presentation is still
 * current. XFlush completes GDI's batch, walks the mapped windows under the layer lock, then
 * releases the DCs left waiting for its thread. A record's flushed flag, with flushed_count
 * compared to draw_count, decides whether a window is presented again.
 */
#include "display/present.h"
#include "display/boundary.h"

#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/window_dc.h"

namespace tarn::xlayer {

namespace {

// The layer state, for the holder of the layer lock (every caller here).
LayerState& state_of_holder() {
    LayerLock lock = lock_layer();
    return layer_state(lock);
}

} // namespace

void present_window(DrawableRecord& record) {
    // Cleared first, so a presentation that fails leaves the window due again at the next flush.
    record.flushed = false;
    if (!draws_through_window_dc(record)) {
        return;
    }
    const uint32_t presented = record.draw_count;
    if (present_window_pixels(state_of_holder(), record)) {
        record.flushed = true;
        record.flushed_count = presented;
    }
}

void flush_window(DrawableRecord& record) {
    if (record.flushed && record.flushed_count == record.draw_count) {
        return;
    }
    present_window(record);
}

} // namespace tarn::xlayer

using namespace tarn::xlayer;

extern "C" int XFlush(Display* /*display*/) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        flush_gdi();
        for (const auto& [id, record] : state.drawables().records()) {
            if (record->is_window && record->mapped) {
                flush_window(*record);
            }
        }
        release_waiting_dcs(state);
        return 0;
    });
}
