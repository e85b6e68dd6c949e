// The drawable and GC a drawing call works on: a drawable with a surface
// and the given GC, or the display's default GC for a null one, with the
// layer state the realisation uses. The caller holds the layer lock, except
// around draw_on and draw_each_on, which take it.
#pragma once

#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/x_errors.h"
#include "graphics/gdi/gc_record.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace tarn::xlayer {

struct DrawTarget {
    LayerState* layer = nullptr;
    DrawableRecord* record = nullptr;
    _XGC* gc = nullptr;

    explicit operator bool() const { return record && gc; }
};

// Empty when the drawable is unknown, freed or destroyed, or when the GC is
// not a live GC of the open display (a null GC stands for the default GC,
// which may have been freed).
// With a request, its error says which: BadDrawable, else BadGC.
DrawTarget resolve_target(LayerState& layer, Drawable drawable, GC gc,
                          const XRequest* request = nullptr);

// The GC to use for `gc`: itself, or the default GC of the open display
// (null when there is none).
GC gc_or_default(LayerState& layer, GC gc);

// The record of gc_or_default(gc), or null when that is not a live GC.
_XGC* find_gc_or_default(LayerState& layer, GC gc);

// Notes a GDI drawing call that failed (GDI had no memory for it), so that
// the X call drawing it fails as the realisation's failure does.
inline void note_gdi_result(const DrawTarget& t, BOOL drawn) {
    if (!drawn) {
        t.record->realization_failed = true;
    }
}

// True, with BadAlloc queued on the request, when a realisation of the call
// could not get its GDI objects and the call drew nothing of it.
inline bool failed_for_want_of_gdi(DrawableRecord& record, const XRequest& request) {
    if (!std::exchange(record.realization_failed, false)) {
        return false;
    }
    request.fail(BadAlloc);
    return true;
}

// One drawing call, the X request `major`: takes the layer lock, resolves
// the target and draws on it. 0 when there is no target (its error
// queued); else 1, or what `draw` returns when it returns a status of its
// own (a call that needs more than the target, such as a copy's source,
// returns 0 when that is missing, and queues its error on the request).
template <typename Draw>
int draw_on(unsigned char major, Drawable drawable, GC gc, Draw&& draw) {
    LayerLock lock = lock_layer();
    LayerState& layer = layer_state(lock);
    const XRequest request(layer, major);
    DrawTarget t = resolve_target(layer, drawable, gc, &request);
    if (!t) {
        return 0;
    }
    int result = 1;
    if constexpr (std::is_invocable_v<Draw&, const DrawTarget&, const XRequest&>) {
        result = draw(t, request);
    } else if constexpr (std::is_void_v<std::invoke_result_t<Draw&, const DrawTarget&>>) {
        draw(t);
    } else {
        result = draw(t);
    }
    return failed_for_want_of_gdi(*t.record, request) ? 0 : result;
}

// A list call, one request drawn under one take of the layer lock: 0 when
// there is no target (its error queued); else each item drawn in turn, and
// 1, or 0 with BadAlloc when GDI had no room for some item (the others are
// still drawn).
template <typename Item, typename Draw>
int draw_each_on(unsigned char major, Drawable drawable, GC gc, const Item* items, int count,
                 Draw&& draw) {
    LayerLock lock = lock_layer();
    LayerState& layer = layer_state(lock);
    const XRequest request(layer, major);
    DrawTarget t = resolve_target(layer, drawable, gc, &request);
    if (!t) {
        return 0;
    }
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        draw(t, items[i]);
        failed = std::exchange(t.record->realization_failed, false) || failed;
    }
    if (failed) {
        request.fail(BadAlloc);
        return 0;
    }
    return 1;
}

// Coordinates plus unsigned extents, computed in 64 bits.
constexpr int32_t clamp_to_int(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace tarn::xlayer
