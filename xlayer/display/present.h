// Presenting windows: after a flush the host shows exactly each mapped
// window's pixels. The window's own DC is released, which hands the drawn
// buffer to the host without copying it.
#pragma once

#include "display/drawables.h"

namespace tarn::xlayer {

// Makes the host show the window's pixels now (window_dc.h). Nothing for
// records without a window.
void present_window(DrawableRecord& record);

// What XFlush does for a mapped window: presents it unless nothing was
// drawn on it since the last flush presented it, in which case the window
// already shows its pixels and no DC is taken.
void flush_window(DrawableRecord& record);

} // namespace tarn::xlayer
