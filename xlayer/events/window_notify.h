// The events that tell a program about its windows' structure: MapNotify,
// UnmapNotify, DestroyNotify and ConfigureNotify, each queued only when the
// window selected StructureNotifyMask. Callers hold the layer lock.
#pragma once

#include "display/drawables.h"

#include <X11/Xlib.h>

#include <cstdint>

namespace tarn::xlayer {

class LayerState;

// MapNotify, UnmapNotify or DestroyNotify of window `id`, reported to itself.
void notify_structure(LayerState& state, const DrawableRecord& r, Window id, int type);

// Queues a ConfigureNotify when the window's client area (its position on
// the screen and its size) differs from the one last reported, and
// remembers the new one. X reports a top-level window's position in the
// root window, which is the screen.
void notify_configure(LayerState& state, DrawableRecord& r, Window id);

} // namespace tarn::xlayer
