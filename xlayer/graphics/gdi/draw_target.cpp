#include "graphics/gdi/draw_target.h"

#include "display/display.h"
#include "display/layer_state.h"

namespace tarn::xlayer {

GC gc_or_default(LayerState& layer, GC gc) {
    if (gc) {
        return gc;
    }
    Display* display = layer.display();
    return display ? display->default_gc : nullptr;
}

DrawTarget resolve_target(LayerState& layer, Drawable drawable, GC gc) {
    DrawableRecord* record = find_drawable(layer, drawable);
    if (!record || !record->hdc) {
        return {};
    }
    return DrawTarget{&layer, record, gc_or_default(layer, gc)};
}

} // namespace tarn::xlayer
