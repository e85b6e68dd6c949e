// Graphics contexts: the table of the GC records behind Xlib's GC handles.
//
// A GC only stores drawing attributes; no GDI object exists for it. Each
// drawing call turns the GC into GDI state for the length of that call (the
// realisation). The layer owns every GC from XCreateGC to XFreeGC or the
// closing of the display.
#pragma once

#include "graphics/gdi/gc_record.h"

#include <X11/Xlib.h>

#include <cstddef>

namespace tarn::xlayer {

class LayerState;

// True when `gc` is a GC of the open display (made and not yet freed).
bool is_live_gc(LayerState& state, GC gc);

// How many GCs exist. They are destroyed with the display's state when the
// display closes.
size_t live_gc_count(LayerState& state);

} // namespace tarn::xlayer
