// Memory and surface device contexts, object selection and drawing state.
#include "gdi/dc.h"
#include "gdi/batch.h"
#include "gdi/surface_dc.h"
#include "kernel/boundary.h"

using tarn::win32::boundary;

namespace tarn::gdi {

// The stock pen and brush can come back null here; insert_dc checks for that before the DC gets a
// handle. No font is selected, which later reads as the system font, and the creator still has to
// supply a bitmap.
DcObject::DcObject(const GdiLock& lock, Lifetime lifetime_, DcType type_)
    : GdiObject(ObjectKind::dc, lifetime_), type(type_) {
    pixman_region32_init(&clip);
    pixman_region32_init(&system_clip);
    replace_selection(pen, static_cast<PenObject*>(stock_object(lock, BLACK_PEN)));
    replace_selection(brush, static_cast<BrushObject*>(stock_object(lock, WHITE_BRUSH)));
}

DcObject::~DcObject() {
    replace_selection(pen, static_cast<PenObject*>(nullptr));
    replace_selection(brush, static_cast<BrushObject*>(nullptr));
    replace_selection(font, static_cast<FontObject*>(nullptr));
    // Undoes the selection count and the back pointer, so the bitmap can be selected into another
    // DC. The pointer is already null for a surface DC that went through DeleteDC.
    if (bitmap) {
        --bitmap->selections;
        bitmap->selected_into = nullptr;
    }
    pixman_region32_fini(&clip);
    pixman_region32_fini(&system_clip);
}

namespace {

// Past this many rectangles the parts drawn over are settled: keeping them
// would cost more than copying what they leave.
constexpr int most_drawn_over_rects = 256;

// Copies the owed pixels of `box` that nothing has drawn over (`drawn`
// null: none has).
void copy_owed(const OwedPixels& owed, const DrawnOver* drawn, int width,
               const pixman_box32_t& box) {
    // Starts as the whole box and loses what was drawn over. A one-row box over columns 0 to 10
    // with 0 to 4 drawn leaves only 4 to 10 to copy, so newer drawing is not overwritten by old
    // pixels.
    pixman_region32_t rest;
    pixman_region32_init_rect(&rest, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                              static_cast<unsigned>(box.y2 - box.y1));
    if (drawn) {
        pixman_region32_subtract(&rest, &rest, &drawn->region);
    }
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&rest, &n);
    const auto stride = static_cast<size_t>(width);
    for (int i = 0; i < n; ++i) {
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
            // Both buffers are packed top-down rows of the surface's width, so one index serves
            // both. At width 100, row 2 and column 5 give 2 * 100 + 5 = 205.
            const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(boxes[i].x1);
            std::copy_n(owed.from + at, boxes[i].x2 - boxes[i].x1, owed.to + at);
        }
    }
    pixman_region32_fini(&rest);
}

// Callers hold the GDI lock.
void settle(OwedPixels& owed) {
    if (!owed.owed) {
        return;
    }
    // The debt is marked paid and the drawn-over record is taken out of `owed`, so a second call
    // does nothing and the record is freed on return.
    owed.owed = false;
    std::shared_ptr<DrawnOver> drawn = std::move(owed.drawn_over);
    // With no record nothing has been drawn, and the whole surface can go over as one block.
    if (!drawn) {
        std::copy_n(owed.from, owed.count, owed.to);
        return;
    }
    copy_owed(owed, drawn.get(), drawn->width, pixman_box32_t{0, 0, drawn->width, drawn->height});
}

// Copies what `owed` still owes inside `box` (clipped to the surface) and
// notes it as drawn over, so it is not copied again.
void settle_part(OwedPixels& owed, DrawnOver& drawn, const pixman_box32_t& box) {
    const pixman_box32_t b{std::max(box.x1, 0), std::max(box.y1, 0), std::min(box.x2, drawn.width),
                           std::min(box.y2, drawn.height)};
    // A box wholly outside the surface ends up with its edges crossed, and its negative size must
    // not reach the unsigned casts below. A box already inside the region has nothing left to
    // copy.
    if (b.x1 >= b.x2 || b.y1 >= b.y2 ||
        pixman_region32_contains_rectangle(&drawn.region, &b) == PIXMAN_REGION_IN) {
        return;
    }
    // The copy must come before the union. With the box already in the region, copy_owed would
    // subtract all of it and the old pixels would never arrive.
    copy_owed(owed, &drawn, drawn.width, b);
    pixman_region32_union_rect(&drawn.region, &drawn.region, b.x1, b.y1,
                               static_cast<unsigned>(b.x2 - b.x1),
                               static_cast<unsigned>(b.y2 - b.y1));
}

// Once the parts drawn over cover the surface nothing is owed; once they
// are too many, the rest is copied.
void settle_if_done(OwedPixels& owed) {
    // Needs an existing record; both callers create it through drawn_over() first.
    DrawnOver& drawn = *owed.drawn_over;
    pixman_box32_t all{0, 0, drawn.width, drawn.height};
    if (pixman_region32_contains_rectangle(&drawn.region, &all) == PIXMAN_REGION_IN) {
        owed.owed = false; // nothing of the old pixels can be seen
        owed.drawn_over.reset();
    } else if (pixman_region32_n_rects(&drawn.region) > most_drawn_over_rects) {
        // Exactly 256 rectangles are still kept; the 257th makes settle copy everything outside
        // them and drop the record.
        settle(owed);
    }
}

} // namespace

DrawnOver::DrawnOver(int w, int h) : width(w), height(h) {
    pixman_region32_init(&region);
}

DrawnOver::~DrawnOver() {
    pixman_region32_fini(&region);
}

// Creates the record on first use, sized to the DC's own bitmap. Call it only while pixels are
// owed: merely creating it makes pixels_untouched answer false.
DrawnOver& DcObject::drawn_over() {
    if (!owed->drawn_over) {
        const Surface& own = bitmap->surface;
        owed->drawn_over = std::make_shared<DrawnOver>(own.width, own.height);
    }
    return *owed->drawn_over;
}

// For drawing that will write every pixel of `area` inside the clip. Owed pixels there are not
// copied, only noted as drawn over, so a caller that skipped some of them would leave them without
// their old contents. Drawing that may leave gaps or reads the pixels must use target_within.
BitmapObject& DcObject::target_overwriting(const pixman_box32_t& area) {
    if (owes()) {
        pixman_region32_t& region = drawn_over().region;
        // Only the part of the area that passes the clip is noted, since pixels outside it will
        // not be painted and stay owed.
        for (const pixman_box32_t& clip : clip_boxes()) {
            const pixman_box32_t b{std::max(area.x1, clip.x1), std::max(area.y1, clip.y1),
                                   std::min(area.x2, clip.x2), std::min(area.y2, clip.y2)};
            if (b.x1 < b.x2 && b.y1 < b.y2 &&
                pixman_region32_contains_rectangle(&region, &b) != PIXMAN_REGION_IN) {
                pixman_region32_union_rect(&region, &region, b.x1, b.y1,
                                           static_cast<unsigned>(b.x2 - b.x1),
                                           static_cast<unsigned>(b.y2 - b.y1));
            }
        }
        // May copy the rest of the surface right now, before the caller paints. The area is
        // already in the region, so that copy leaves it out.
        settle_if_done(*owed);
    }
    // The stock bitmap is monochrome and has no memory to draw into, so the DC's private pixel
    // stands in for it.
    return bitmap->type != BitmapType::monochrome ? *bitmap : own_target();
}

// For drawing that may leave some pixels of `bounds` as they were, or that reads them, as GetPixel
// does. Owed pixels inside the bounds are copied first, so what the caller reads or draws on is
// already there. The bounds are cut to the surface but not to the clip.
BitmapObject& DcObject::target_within(const pixman_box32_t& bounds) {
    if (owes()) {
        settle_part(*owed, drawn_over(), bounds);
        settle_if_done(*owed);
    }
    return bitmap->type != BitmapType::monochrome ? *bitmap : own_target();
}

// `owed` must not be null here; settle itself handles a debt already paid.
void DcObject::settle_owed() {
    settle(*owed);
}

// Built on first use and kept for the DC's life. The lent type keeps ~BitmapObject from freeing
// own_pixel_, which is a member of the DC and not an allocation.
BitmapObject& DcObject::own_target() {
    if (!own_bitmap_) {
        own_bitmap_ = std::make_unique<BitmapObject>(
            Lifetime::internal,
            BitmapPixels{1, 1, RowOrder::top_down, &own_pixel_, BitmapType::lent});
    }
    return *own_bitmap_;
}

// Recomputes the boxes drawing is limited to: the bitmap's bounds, cut by the application's clip
// and the system clip where set. The list can be empty, and then nothing may be drawn.
const std::vector<pixman_box32_t>& DcObject::rebuild_clip() {
    boxes.clear();
    const Surface& s = bitmap->surface;
    pixman_box32_t bounds{0, 0, s.width, s.height};
    if (!has_clip && !has_system_clip) {
        boxes.push_back(bounds);
    } else {
        // Freed on every way out, a failed copy of its boxes included.
        struct Visible {
            pixman_region32_t region;
            ~Visible() { pixman_region32_fini(&region); }
        } visible;
        // Starting from the bitmap's bounds and only intersecting means no box can reach outside
        // the pixels, whatever region was selected.
        pixman_region32_init_rect(&visible.region, 0, 0, static_cast<unsigned>(s.width),
                                  static_cast<unsigned>(s.height));
        if (has_clip) {
            pixman_region32_intersect(&visible.region, &visible.region, &clip);
        }
        if (has_system_clip) {
            pixman_region32_intersect(&visible.region, &visible.region, &system_clip);
        }
        int n = 0;
        const pixman_box32_t* rects = pixman_region32_rectangles(&visible.region, &n);
        // The rectangles belong to the region, which is freed at the end of this block, so they
        // are copied out.
        boxes.assign(rects, rects + n);
    }
    // Set last, so that an exception while copying the boxes does not mark an incomplete list as
    // valid.
    clip_valid = true;
    return boxes;
}

namespace {

// Constructors cannot return an error, so a missing pen, brush or bitmap is caught here. The DC is
// then destroyed on return and never gets a handle.
HDC insert_dc(const GdiLock& lock, std::unique_ptr<DcObject> dc) {
    if (!dc->pen || !dc->brush || !dc->bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HDC>(insert_object(lock, std::move(dc)));
}

// Returns the handle of the bitmap that was selected before, or null with the last error set and
// the DC unchanged.
HGDIOBJ select_bitmap(DcObject& dc, BitmapObject& bitmap) {
    if (dc.type != DcType::memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A bitmap is in one DC at a time; the stock one-pixel bitmap that new
    // memory DCs start with is shared by all of them.
    bool shared = bitmap.lifetime == Lifetime::stock;
    // Selecting a bitmap again into the DC that already holds it is allowed.
    if (!shared && bitmap.selected_into && bitmap.selected_into != &dc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The bitmaps change hands with everything queued on them landed.
    flush_bitmap(*dc.bitmap);
    flush_bitmap(bitmap);
    // Read before the selection is replaced, while the DC still holds on to the old bitmap.
    HGDIOBJ previous = dc.bitmap->handle;
    // The old back pointer is cleared before the new one is set. When both are the same bitmap,
    // the reverse order would leave it marked as selected nowhere.
    dc.bitmap->selected_into = nullptr;
    replace_selection(dc.bitmap, &bitmap);
    bitmap.selected_into = shared ? nullptr : &dc;
    // The clip boxes were cut to the old bitmap's size.
    dc.invalidate_clip();
    return previous;
}

// A DC without a selected font reports the stock system font, so SelectObject has a previous
// handle to return even the first time.
HGDIOBJ font_handle(const GdiLock& lock, DcObject& dc) {
    if (dc.font) {
        return dc.font->handle;
    }
    GdiObject* system = stock_object(lock, SYSTEM_FONT);
    return system ? system->handle : nullptr;
}

} // namespace

// Sets the application's clip from the region's present shape, or removes it when `region` is
// null. The shape is converted into the DC's own region. The result describes that region alone,
// before the bitmap's bounds and the system clip cut it.
int select_clip_region(DcObject& dc, const RegionObject* region) {
    dc.invalidate_clip();
    if (!region) {
        dc.has_clip = false;
        pixman_region32_clear(&dc.clip);
        return SIMPLEREGION;
    }
    region->region.to_pixman(dc.clip);
    dc.has_clip = true;
    return region_type(dc.clip);
}

// The font that text is drawn with, by the same fallback as font_handle.
FontObject* current_font(const GdiLock& lock, DcObject& dc) {
    return dc.font ? dc.font : static_cast<FontObject*>(stock_object(lock, SYSTEM_FONT));
}

} // namespace tarn::gdi

using namespace tarn::gdi;

// Makes a DC that draws straight into the caller's pixels, which stay the caller's to free. They
// must be packed top-down rows, because the stride is taken to be the width.
HDC tarn::gdi::create_surface_dc(uint32_t* bits, int width, int height,
                                 std::shared_ptr<OwedPixels> owed) {
    GdiLock lock;
    // Owed pixels must be for exactly this memory: settling copies `count` pixels to `to`, and the
    // drawn-over record uses this width and height. A surface of 640 by 480 needs a count of
    // 307,200.
    if (!bits || width <= 0 || height <= 0 ||
        (owed && (owed->to != bits ||
                  owed->count != static_cast<size_t>(width) * static_cast<size_t>(height)))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_unique<DcObject>(lock, Lifetime::internal, DcType::surface);
    dc->lent_pixels = std::make_unique<BitmapObject>(
        Lifetime::internal,
        BitmapPixels{width, height, RowOrder::top_down, bits, BitmapType::lent});
    if (!dc->lent_pixels->image) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The lent bitmap is entered as the selection by hand and gets no handle of its own; the count
    // added here is the one ~DcObject takes back.
    dc->bitmap = dc->lent_pixels.get();
    dc->bitmap->selected_into = dc.get();
    ++dc->bitmap->selections;
    dc->owed = std::move(owed);
    return insert_dc(lock, std::move(dc));
}

void tarn::gdi::settle_owed_pixels(OwedPixels& owed) {
    GdiLock lock;
    settle(owed);
}

// True only while the whole old copy is still owed and no drawing call has asked for a target. It
// turns false even if that call was then clipped away entirely, because the record exists by then.
bool tarn::gdi::pixels_untouched(const OwedPixels& owed) {
    GdiLock lock;
    return owed.owed && !owed.drawn_over;
}

// The system clip is kept apart from the one SelectObject sets, so an application changing its own
// clip cannot widen it; rebuild_clip intersects the two. Only surface DCs accept one.
BOOL tarn::gdi::set_system_clip(HDC hdc, HRGN region) {
    GdiLock lock;
    DcObject* dc = find<DcObject>(hdc);
    RegionObject* r = find<RegionObject>(region);
    if (!dc || !r) {
        return FALSE;
    }
    if (dc->type != DcType::surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    r->region.to_pixman(dc->system_clip);
    dc->has_system_clip = true;
    dc->invalidate_clip();
    return TRUE;
}

// A non-null `hdc` is only checked for being a DC; none of its state is carried over to the new
// one.
HDC WINAPI CreateCompatibleDC(HDC hdc) noexcept {
    return boundary(nullptr, [&]() -> HDC {
        GdiLock lock;
        if (hdc && !find<DcObject>(hdc)) {
            return nullptr;
        }
        auto dc = std::make_unique<DcObject>(lock, Lifetime::counted, DcType::memory);
        BitmapObject* bitmap = default_bitmap(lock);
        // If the stock bitmap is missing, the DC's bitmap stays null and insert_dc reports the
        // failure. selected_into is not set, because many DCs share this bitmap at once.
        if (bitmap) {
            replace_selection(dc->bitmap, bitmap);
        }
        return insert_dc(lock, std::move(dc));
    });
}

BOOL WINAPI DeleteDC(HDC hdc) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return FALSE;
        }
        // Deleting a surface DC does not settle owed pixels; the debt stays in the shared record
        // for its other holders.
        if (dc->lent_pixels) {
            dc->bitmap = nullptr; // the DC's own bitmap goes with it
        } else {
            flush_bitmap(*dc->bitmap); // the bitmap leaves the DC with its drawing landed
        }
        erase_object(lock, hdc);
        return TRUE;
    });
}

// The object's kind decides both what is replaced and what is returned: the previous handle for
// pens, brushes, fonts and bitmaps, but a region type for regions. A DC cannot be selected and
// fails with ERROR_INVALID_HANDLE.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) noexcept {
    return boundary(nullptr, [&]() -> HGDIOBJ {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return nullptr;
        }
        GdiObject* object = find_any_object(h);
        if (!object) {
            return nullptr;
        }
        switch (object->kind) {
        case ObjectKind::pen: {
            // The old handle is read before replace_selection lets go of the old pen; the brush
            // and font cases keep the same order.
            HGDIOBJ previous = dc->pen->handle;
            replace_selection(dc->pen, static_cast<PenObject*>(object));
            return previous;
        }
        case ObjectKind::brush: {
            HGDIOBJ previous = dc->brush->handle;
            replace_selection(dc->brush, static_cast<BrushObject*>(object));
            return previous;
        }
        case ObjectKind::font: {
            HGDIOBJ previous = font_handle(lock, *dc);
            replace_selection(dc->font, static_cast<FontObject*>(object));
            return previous;
        }
        case ObjectKind::bitmap:
            return select_bitmap(*dc, *static_cast<BitmapObject*>(object));
        case ObjectKind::region: {
            // There is no previous region to hand back, so the integer region type travels in the
            // handle's place.
            int type = select_clip_region(*dc, static_cast<RegionObject*>(object));
            return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
        }
        case ObjectKind::dc:
            break;
        }
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    });
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) noexcept {
    return boundary(nullptr, [&]() -> HGDIOBJ {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return nullptr;
        }
        switch (type) {
        case OBJ_PEN:
            return dc->pen->handle;
        case OBJ_BRUSH:
            return dc->brush->handle;
        case OBJ_FONT:
            return font_handle(lock, *dc);
        case OBJ_BITMAP:
            // A surface DC's bitmap is internal and has no handle, so the answer is null without
            // an error being set.
            return dc->lent_pixels ? nullptr : dc->bitmap->handle;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    });
}

// State setters return the previous value, or the documented failure value
// for a bad handle.
namespace {

// Runs `f` on the DC with the GDI lock held throughout, so reading the old value and storing the
// new one cannot be split by another thread. The type of `failure` fixes the return type.
template <class T, class F>
T with_dc(HDC hdc, T failure, F&& f) {
    GdiLock lock;
    DcObject* dc = find<DcObject>(hdc);
    return dc ? f(*dc) : failure;
}

} // namespace

// The top byte is dropped, so 0x02FF8040 is stored as 0x00FF8040. A colour stored this way can
// therefore never equal CLR_INVALID, the failure value.
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) noexcept {
    return boundary(CLR_INVALID, [&]() -> COLORREF {
        return with_dc(hdc, CLR_INVALID, [&](DcObject& dc) {
            return std::exchange(dc.text_color, color & 0x00FFFFFF);
        });
    });
}

COLORREF WINAPI GetTextColor(HDC hdc) noexcept {
    return boundary(CLR_INVALID, [&]() -> COLORREF {
        return with_dc(hdc, CLR_INVALID, [](DcObject& dc) { return dc.text_color; });
    });
}

// Masked like the text colour, for the same reason.
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) noexcept {
    return boundary(CLR_INVALID, [&]() -> COLORREF {
        return with_dc(hdc, CLR_INVALID, [&](DcObject& dc) {
            return std::exchange(dc.bk_color, color & 0x00FFFFFF);
        });
    });
}

COLORREF WINAPI GetBkColor(HDC hdc) noexcept {
    return boundary(CLR_INVALID, [&]() -> COLORREF {
        return with_dc(hdc, CLR_INVALID, [](DcObject& dc) { return dc.bk_color; });
    });
}

// The mode is checked before the handle, so a bad mode sets ERROR_INVALID_PARAMETER whatever `hdc`
// is. Neither valid mode is 0, which leaves 0 free to mean failure.
int WINAPI SetBkMode(HDC hdc, int mode) noexcept {
    return boundary(0, [&]() -> int {
        if (mode != TRANSPARENT && mode != OPAQUE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return with_dc(hdc, 0, [&](DcObject& dc) { return std::exchange(dc.bk_mode, mode); });
    });
}

int WINAPI GetBkMode(HDC hdc) noexcept {
    return boundary(
        0, [&]() -> int { return with_dc(hdc, 0, [](DcObject& dc) { return dc.bk_mode; }); });
}

// Any combination of flags is stored unchecked.
UINT WINAPI SetTextAlign(HDC hdc, UINT align) noexcept {
    return boundary(GDI_ERROR, [&]() -> UINT {
        // The cast makes UINT the type with_dc deduces, matching the stored field.
        return with_dc(hdc, static_cast<UINT>(GDI_ERROR),
                       [&](DcObject& dc) { return std::exchange(dc.text_align, align); });
    });
}

UINT WINAPI GetTextAlign(HDC hdc) noexcept {
    return boundary(GDI_ERROR, [&]() -> UINT {
        return with_dc(hdc, static_cast<UINT>(GDI_ERROR),
                       [](DcObject& dc) { return dc.text_align; });
    });
}

// The valid operations run without gaps from R2_BLACK, 1, to R2_WHITE, 16, so 0 can only mean
// failure.
int WINAPI SetROP2(HDC hdc, int rop2) noexcept {
    return boundary(0, [&]() -> int {
        if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return with_dc(hdc, 0, [&](DcObject& dc) { return std::exchange(dc.rop2, rop2); });
    });
}

int WINAPI GetROP2(HDC hdc) noexcept {
    return boundary(0,
                    [&]() -> int { return with_dc(hdc, 0, [](DcObject& dc) { return dc.rop2; }); });
}

// Rejects other modes before looking up the DC and leaves the current one in place.
int WINAPI SetPolyFillMode(HDC hdc, int mode) noexcept {
    return boundary(0, [&]() -> int {
        if (mode != ALTERNATE && mode != WINDING) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return with_dc(hdc, 0,
                       [&](DcObject& dc) { return std::exchange(dc.poly_fill_mode, mode); });
    });
}

int WINAPI GetPolyFillMode(HDC hdc) noexcept {
    return boundary(0, [&]() -> int {
        return with_dc(hdc, 0, [](DcObject& dc) { return dc.poly_fill_mode; });
    });
}

// Only moves the current position and draws nothing. `lppt` may be null when the old position is
// not wanted.
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return with_dc(hdc, FALSE, [&](DcObject& dc) {
            // The old position has to be handed out before the next assignment replaces it.
            if (lppt) {
                *lppt = dc.position;
            }
            dc.position = POINT{x, y};
            return TRUE;
        });
    });
}

BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        return with_dc(hdc, FALSE, [&](DcObject& dc) {
            // Here the pointer is required, since the position is the only result. It is checked
            // after the DC, so a bad handle fails first.
            if (!lppt) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            *lppt = dc.position;
            return TRUE;
        });
    });
}
