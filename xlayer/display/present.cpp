#include "display/present.h"
#include "display/boundary.h"

#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"

namespace tarn::xlayer {

void present_window(DrawableRecord& record) {
    record.flushed = false;
    if (record.hwnd == nullptr || !record.has_surface()) {
        return;
    }
    HDC dc = GetDC(record.hwnd);
    if (dc != nullptr) {
        present_surface(record, dc);
        ReleaseDC(record.hwnd, dc);
    }
}

void flush_window(DrawableRecord& record) {
    if (record.flushed && record.flushed_count == record.draw_count) {
        return;
    }
    present_window(record);
    record.flushed = record.hwnd != nullptr && record.has_surface();
    record.flushed_count = record.draw_count;
}

} // namespace tarn::xlayer

using namespace tarn::xlayer;

extern "C" int XFlush(Display* /*display*/) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        for (const auto& [id, record] : layer_state(lock).drawables().records()) {
            if (record->is_window && record->mapped) {
                flush_window(*record);
            }
        }
        flush_gdi();
        return 0;
    });
}
