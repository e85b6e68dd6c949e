// The GCs of the open display, by handle.
//
// A GC handle is not the address of its record: handles count up for the
// life of the process and are never handed out twice, so a GC that was
// freed, or that belongs to a display since closed, names no record and
// every call that is given one finds nothing to touch. The handles lie
// outside the addressable range, so a program that reads through one stops
// at once instead of reading another GC's memory.
//
// Callers hold the layer lock.
#pragma once

#include "graphics/gdi/gc_record.h"

#include <X11/Xlib.h>

#include <cstddef>

namespace tarn::xlayer {

class LayerState;

// The record of `gc` when it is a live GC of the open display, else null.
_XGC* find_gc(LayerState& state, GC gc);

// Makes a GC with XCreateGC's defaults and returns its new handle; null
// when no record could be made.
GC add_gc(LayerState& state);

// Destroys the record of `gc`; false when `gc` names none.
bool remove_gc(LayerState& state, GC gc);

// The resource id of `gc`, live or not, as errors about it report it: a
// function of the handle alone, which is never read through.
GContext gc_id(GC gc);

// How many GCs the open display has.
size_t gc_count(LayerState& state);

} // namespace tarn::xlayer
