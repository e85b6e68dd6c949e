// GDI's process-wide state: the handle table, the stock objects, the kept
// figures, the fonts, the text calls' scratch and the list of threads'
// batches, in one object reached only with GDI's lock held.
//
// The object is made on first use and never destroyed: threads that end
// after main may still draw. One record stays outside it because the code
// that reaches it cannot be handed the lock: the free list of region records
// (RegionObject's operator new and delete, region.cpp), still used only with
// the lock held.
#pragma once

#include "gdi/font_face.h"
#include "gdi/handle_table.h"
#include "gdi/lock.h"
#include "gdi/shape_cache.h"
#include "gdi/text_scratch.h"

#include <array>
#include <vector>

namespace tarn::gdi {

struct BitmapObject;
class ThreadBatch;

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
    std::vector<ThreadBatch*> batches; // of every thread that has drawn, until it ends
};

GdiState& gdi_state(const GdiLock& lock);

} // namespace tarn::gdi
