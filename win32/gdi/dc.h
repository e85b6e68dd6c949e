// Device contexts: the selected objects, the drawing state and the clip.
#pragma once

#include "gdi/objects.h"
#include "gdi/surface_dc.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarn::gdi {

enum class DcType : uint8_t { memory, surface };

// The parts of a surface drawn over while it owes its pixels (OwedPixels),
// in the surface's device coordinates; the surface is width x height.
struct DrawnOver {
    DrawnOver(int width, int height);
    ~DrawnOver();
    DrawnOver(const DrawnOver&) = delete;
    DrawnOver& operator=(const DrawnOver&) = delete;

    const int width, height;
    pixman_region32_t region;
};

struct DcObject final : GdiObject {
    static constexpr ObjectKind kind_tag = ObjectKind::dc;
    // Selects the stock pen and brush, hence the lock.
    DcObject(const GdiLock& lock, Lifetime lifetime, DcType type);
    ~DcObject() override;

    const DcType type;
    BitmapObject* bitmap = nullptr;
    PenObject* pen = nullptr;
    BrushObject* brush = nullptr;
    FontObject* font = nullptr;
    std::unique_ptr<BitmapObject> lent_pixels; // the bitmap of a surface DC

    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    UINT text_align = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int poly_fill_mode = ALTERNATE;
    POINT position{0, 0};

    bool has_clip = false;
    pixman_region32_t clip; // device coordinates, valid while has_clip
    // The system's part of the clip of a window's DC (what BeginPaint leaves
    // to paint): the program's clip region only narrows it.
    bool has_system_clip = false;
    pixman_region32_t system_clip; // device coordinates, valid while has_system_clip

    // What a surface DC's pixels still owe (null: nothing, ever).
    std::shared_ptr<OwedPixels> owed;

    // The pixels drawing lands on and is read from: the selected bitmap's,
    // or while the stock monochrome bitmap is selected, one pixel of the DC's
    // own, so that nothing drawn reaches memory another DC sees. A surface's
    // owed pixels are settled first.
    BitmapObject& target() {
        if (owed && owed->owed) {
            settle_owed();
        }
        return bitmap->type != BitmapType::monochrome ? *bitmap : own_target();
    }

    // The pixels for a call that overwrites `area` (device coordinates)
    // whatever was there, with no raster operation reading them: the
    // clipped part of the area is noted as drawn over instead of settling
    // what the surface owes (see OwedPixels).
    BitmapObject& target_overwriting(const pixman_box32_t& area);

    // Whether the surface still owes pixels (see OwedPixels): only then do
    // target_within and target_overwriting need their bounds.
    bool owes() const { return owed && owed->owed; }

    // The pixels as they are, with nothing owed settled: for landing what is
    // queued on them, which was settled for when it was queued.
    BitmapObject& bits() { return bitmap->type != BitmapType::monochrome ? *bitmap : own_target(); }

    // The pixels for a call that reads or draws only inside `bounds` (device
    // coordinates): what the surface owes is settled there alone, and the
    // rest stays owed.
    BitmapObject& target_within(const pixman_box32_t& bounds);

    // The clip in effect: the bitmap's bounds, intersected with the clip
    // region and the system clip when there are. Rebuilt lazily after any
    // of them changes.
    const std::vector<pixman_box32_t>& clip_boxes() { return clip_valid ? boxes : rebuild_clip(); }
    void invalidate_clip() { clip_valid = false; }

private:
    BitmapObject& own_target();
    void settle_owed();
    // What is drawn over of the owed pixels, made when first needed; only
    // while the surface owes pixels.
    DrawnOver& drawn_over();
    const std::vector<pixman_box32_t>& rebuild_clip();

    uint32_t own_pixel_ = 0;
    std::unique_ptr<BitmapObject> own_bitmap_;
    std::vector<pixman_box32_t> boxes;
    bool clip_valid = false;
};

// In clip boxes (banded, as pixman keeps them), the first that can hold a
// pixel of row `y` at or right of `x`: every box before it lies above the row
// or left of `x`. The row's boxes follow it, left to right, up to the first
// box that starts below the row (or the end).
inline const pixman_box32_t* first_clip_box(const std::vector<pixman_box32_t>& boxes, int x,
                                            int y) {
    return std::partition_point(
        boxes.data(), boxes.data() + boxes.size(),
        [x, y](const pixman_box32_t& b) { return b.y2 <= y || (b.y1 <= y && b.x2 <= x); });
}

// Selects `object` into `dc` in place of `slot`, keeping selection counts.
template <class T>
void replace_selection(T*& slot, T* object) {
    if (slot) {
        --slot->selections;
    }
    slot = object;
    if (slot) {
        ++slot->selections;
    }
}

// Whether nothing clips drawing on a surface DC: its one clip box holds the
// whole surface. A drawing call that writes every pixel of such a DC makes
// the copy its pixels still owe needless (OwedPixels).
bool draws_everywhere(DcObject& dc);

// Replaces the DC's clip region by a copy of `region` (null: no clipping);
// returns the region type of the new clip.
int select_clip_region(DcObject& dc, const RegionObject* region);

// The font text is drawn with: the selected one, else the stock system font.
FontObject* current_font(const GdiLock& lock, DcObject& dc);

// The stock objects, made on first use. Callers hold the GDI lock.
GdiObject* stock_object(const GdiLock& lock, int index);
BitmapObject* default_bitmap(const GdiLock& lock);

} // namespace tarn::gdi
