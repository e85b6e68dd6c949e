// Graphics contexts: the table of the GC records behind Xlib's GC handles.
//
// A GC only stores drawing attributes; no GDI object exists for it. Each
// drawing call turns the GC into GDI state for the length of that call (the
// realisation). The layer owns every GC from XCreateGC to XFreeGC or the
// closing of the display. Callers hold the layer lock.
#pragma once

#include "graphics/gdi/gc_record.h"

#include <X11/Xlib.h>

#include <cstddef>

namespace tarn::xlayer {

// True when `gc` is a GC of the open display (made and not yet freed).
bool is_live_gc(GC gc);

// How many GCs exist.
size_t live_gc_count();

// Destroys every GC; the display is closing.
void release_all_gcs();

} // namespace tarn::xlayer
