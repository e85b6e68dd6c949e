#include "graphics/gdi/draw_target.h"

#include "display/display.h"

namespace tarn::xlayer {

GC gc_or_default(GC gc) {
    if (gc) {
        return gc;
    }
    Display* display = current_display();
    return display ? display->default_gc : nullptr;
}

DrawTarget resolve_target(Drawable drawable, GC gc) {
    DrawableRecord* record = find_drawable(drawable);
    if (!record || !record->hdc) {
        return {};
    }
    return DrawTarget{record, gc_or_default(gc)};
}

} // namespace tarn::xlayer
