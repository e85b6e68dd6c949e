// Stock objects: made on first use, shared by every device context, never freed.
#include "gdi/dc.h"
#include "gdi/font_face.h"
#include "gdi/state.h"
#include "kernel/boundary.h"

using tarn::win32::boundary;

namespace tarn::gdi {
namespace {

// The raw pointer is taken before the move, because the unique_ptr is empty once insert_object has
// been given it. When the insertion fails the caller gets null and not raw, since nothing then
// vouches for the object still existing.
GdiObject* make_brush(const GdiLock& lock, uint32_t pixel, bool hollow) {
    auto brush = std::make_unique<BrushObject>(ObjectKind::brush, Lifetime::stock);
    brush->pixel = pixel;
    brush->hollow = hollow;
    GdiObject* raw = brush.get();
    return insert_object(lock, std::move(brush)) ? raw : nullptr;
}

GdiObject* make_pen(const GdiLock& lock, uint32_t pixel, int style) {
    auto pen = std::make_unique<PenObject>(ObjectKind::pen, Lifetime::stock);
    pen->pixel = pixel;
    pen->style = style;
    GdiObject* raw = pen.get();
    return insert_object(lock, std::move(pen)) ? raw : nullptr;
}

// Unlike CreateFontW, a failed mapping does not fail the call: the object is inserted with a null
// face, so the stock index still has a handle. The text functions test the face before using it.
GdiObject* make_font(const GdiLock& lock, int height, int pitch_and_family, const char16_t* face) {
    auto font = std::make_unique<FontObject>(ObjectKind::font, Lifetime::stock);
    font->request.height = height;
    font->request.pitch_and_family = pitch_and_family;
    font->request.face_name = face;
    font->face = map_font(lock, font->request); // may be null: such a font draws no text
    GdiObject* raw = font.get();
    return insert_object(lock, std::move(font)) ? raw : nullptr;
}

GdiObject* make_stock(const GdiLock& lock, int index) {
    switch (index) {
    case WHITE_BRUSH:
        return make_brush(lock, 0xFFFFFF, false);
    case LTGRAY_BRUSH:
        return make_brush(lock, 0xC0C0C0, false);
    case GRAY_BRUSH:
        return make_brush(lock, 0x808080, false);
    case DKGRAY_BRUSH:
        return make_brush(lock, 0x404040, false);
    case BLACK_BRUSH:
        return make_brush(lock, 0x000000, false);
    // The pixel value carries no meaning here; hollow is what sets this brush apart from
    // BLACK_BRUSH, which has the same pixel 0.
    case NULL_BRUSH:
        return make_brush(lock, 0, true);
    case WHITE_PEN:
        return make_pen(lock, 0xFFFFFF, PS_SOLID);
    case BLACK_PEN:
        return make_pen(lock, 0x000000, PS_SOLID);
    case NULL_PEN:
        return make_pen(lock, 0, PS_NULL);
    // These three indices get equal requests but not one object: stock_object keeps a slot for
    // each index, so their handles differ.
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return make_font(lock, 16, FIXED_PITCH | FF_MODERN, u"");
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
        return make_font(lock, -11, VARIABLE_PITCH | FF_SWISS, u"");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return make_font(lock, 16, VARIABLE_PITCH | FF_SWISS, u"");
    // A null from here leaves the slot empty, so a later request for the same index comes back
    // through this switch.
    default:
        return nullptr;
    }
}

} // namespace

GdiObject* stock_object(const GdiLock& lock, int index) {
    StockObjects& stock = gdi_state(lock).stock;
    // A reference to the shared pointer, so that assigning it below is what makes the bitmap
    // persist between calls.
    BitmapObject*& bitmap = stock.bitmap;
    if (index == -1) {
        if (!bitmap) {
            auto made = std::make_unique<BitmapObject>(
                Lifetime::stock,
                BitmapPixels{1, 1, RowOrder::top_down, nullptr, BitmapType::monochrome});
            // Stored before the move empties made, and taken back if the insertion fails, so that
            // the next call tries again instead of returning a dead pointer.
            bitmap = made.get();
            if (!insert_object(lock, std::move(made))) {
                bitmap = nullptr;
            }
        }
        return bitmap;
    }
    // Keeps the array access below in range. The bitmap's index, -1, has to be dealt with before
    // this test, which would turn it away.
    if (index < 0 || index >= stock_object_count) {
        return nullptr;
    }
    GdiObject*& slot = stock.objects[index];
    if (!slot) {
        slot = make_stock(lock, index);
    }
    return slot;
}

} // namespace tarn::gdi

using namespace tarn::gdi;

HGDIOBJ WINAPI GetStockObject(int i) noexcept {
    return boundary(nullptr, [&]() -> HGDIOBJ {
        // Held until the handle has been read, which covers both the creation on first use and the
        // look at the shared slots.
        GdiLock lock;
        GdiObject* object = stock_object(lock, i);
        return object ? object->handle : nullptr;
    });
}
