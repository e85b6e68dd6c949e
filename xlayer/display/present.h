// Presenting backing stores: the screen only ever receives whole copies of
// them.
#pragma once

#include "display/drawables.h"

namespace tarn::xlayer {

// Copies the record's whole surface to its window's client area through a
// DC of the window. Nothing for records without window or surface.
void present_window(DrawableRecord& record);

// What XFlush does for a mapped window: presents it unless nothing was
// drawn on it since the last flush presented it, in which case the window
// already shows its surface.
void flush_window(DrawableRecord& record);

} // namespace tarn::xlayer
