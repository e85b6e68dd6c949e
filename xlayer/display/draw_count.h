// A drawable's modification count, which keys the regions cached from clip
// masks: every write of its pixels advances it, through GDI (each
// realisation) or directly (images put unclipped, cleared areas, filled
// bitmaps), so a changed mask is never clipped by its old region.
#pragma once

#include "display/drawables.h"

namespace tarn::xlayer {

// Records that the drawable's pixels were written without a realisation.
inline void note_direct_write(DrawableRecord& record) {
    ++record.draw_count;
}

} // namespace tarn::xlayer
