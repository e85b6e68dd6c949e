// GDI's process-wide state: the handle table, the stock objects, the kept
// figures, the fonts and the text calls' scratch, in one object reached only
// with GDI's lock held.
//
// The object is made on first use and never destroyed: threads that end
// after main may still draw. Two records stay outside it because the code
// that reaches them cannot be handed the lock: the free list of region
// records (RegionObject's operator new and delete, region.cpp) and the list
// of threads' batches (a thread's batch registers itself when first used,
// batch.cpp). Both are still used only with the lock held.
#pragma once

#include "gdi/font_face.h"
#include "gdi/handle_table.h"
#include "gdi/lock.h"
#include "gdi/shape_cache.h"
#include "gdi/text_scratch.h"

#include <array>

namespace tarn::gdi {

struct BitmapObject;

constexpr int stock_object_count = 18; // WHITE_BRUSH .. DEFAULT_GUI_FONT

// Made on first use, shared by every device context, never freed.
struct StockObjects {
    std::array<GdiObject*, stock_object_count> objects{};
    BitmapObject* bitmap = nullptr; // the 1 x 1 monochrome bitmap of new memory DCs
};

struct GdiState {
    HandleTable handles;
    StockObjects stock;
    KeptFigures figures;
    FontLibrary fonts;
    TextScratch text;
};

GdiState& gdi_state(const GdiLock& lock);

} // namespace tarn::gdi
