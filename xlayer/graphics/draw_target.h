// The drawable and GC a drawing call works on: a drawable with a surface
// and the given GC, or the display's default GC for a null one. The caller
// holds the layer lock.
#pragma once

#include "display/drawables.h"
#include "graphics/gc.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tarn::xlayer {

struct DrawTarget {
    DrawableRecord* record = nullptr;
    _XGC* gc = nullptr;

    explicit operator bool() const { return record && gc; }
};

// Empty when the drawable is unknown or has no surface, or when there is no
// GC at all.
DrawTarget resolve_target(Drawable drawable, GC gc);

// The GC to use for `gc`: itself, or the default GC of the open display
// (null when there is none).
GC gc_or_default(GC gc);

// Coordinates plus unsigned extents, computed in 64 bits.
constexpr int32_t clamp_to_int(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace tarn::xlayer
