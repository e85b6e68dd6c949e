// Area copies between drawables (or within one), through the destination's
// clip. The copy is always SRCCOPY: the GC's function has no effect on it.
#include "display/lock.h"
#include "graphics/draw_target.h"
#include "graphics/gc_realization.h"

using namespace tarn::xlayer;

int XCopyArea(Display*, Drawable src, Drawable dest, GC gc, int src_x, int src_y, unsigned width,
              unsigned height, int dest_x, int dest_y) {
    LayerLock lock = lock_layer();
    DrawableRecord* source = find_drawable(src);
    DrawTarget t = resolve_target(dest, gc);
    if (!source || !source->hdc || !t) {
        return 0;
    }
    GcRealization r(*t.record, *t.gc, Fill::brush);
    BitBlt(r.dc(), dest_x, dest_y, clamp_to_int(width), clamp_to_int(height), source->hdc, src_x,
           src_y, SRCCOPY);
    return 1;
}
