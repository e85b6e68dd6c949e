// Presenting backing stores: the screen only ever receives whole copies of
// them.
#pragma once

#include "display/drawables.h"

namespace tarn::xlayer {

// Copies the record's whole surface to its window's client area through a
// DC of the window. Nothing for records without window or surface.
void present_window(DrawableRecord& record);

} // namespace tarn::xlayer
