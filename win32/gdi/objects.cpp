// Pens, brushes, object deletion and accounting.
#include "gdi/batch.h"
#include "gdi/dc.h"
#include "kernel/boundary.h"

using tarn::win32::boundary;

namespace tarn::gdi {

namespace {

// The count alone decides the type: 0 rectangles give NULLREGION, 1 gives SIMPLEREGION, and 2 or
// more give COMPLEXREGION.
int type_of_count(int n) {
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int region_type(const pixman_region32_t& region) {
    return type_of_count(pixman_region32_n_rects(const_cast<pixman_region32_t*>(&region)));
}

int region_type(const BandRegion& region) {
    return type_of_count(region.count());
}

namespace {

HPEN insert_pen(const GdiLock& lock, std::unique_ptr<PenObject> pen) {
    return static_cast<HPEN>(insert_object(lock, std::move(pen)));
}

bool valid_pen_style(int style) {
    // Relies on the styles being consecutive from PS_SOLID to PS_INSIDEFRAME, with PS_NULL among
    // them. PS_USERSTYLE and PS_ALTERNATE lie above the range and are refused.
    return style >= PS_SOLID && style <= PS_INSIDEFRAME;
}

} // namespace
} // namespace tarn::gdi

using namespace tarn::gdi;

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) noexcept {
    return boundary(nullptr, [&]() -> HPEN {
        GdiLock lock;
        if (!valid_pen_style(iStyle)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto pen = std::make_unique<PenObject>(ObjectKind::pen, Lifetime::counted);
        pen->pixel = pixel_from_colorref(color);
        // Zero and negative widths become 1, so such a pen skips the branch for wide pens below
        // and keeps its dash style.
        pen->width = cWidth < 1 ? 1 : cWidth;
        pen->style = iStyle == PS_INSIDEFRAME ? PS_SOLID : iStyle;
        if (pen->width > 1) {
            // Wider pens are geometric with round caps and joins; only solid
            // and null styles are defined for them.
            pen->type = PenType::geometric;
            // PS_NULL has to survive, or an invisible pen would start to draw. With width 3,
            // PS_DASH becomes PS_SOLID; with width 1 it stays PS_DASH.
            if (pen->style != PS_NULL) {
                pen->style = PS_SOLID;
            }
        }
        return insert_pen(lock, std::move(pen));
    });
}

HPEN WINAPI ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle,
                         const DWORD* pstyle) noexcept {
    return boundary(nullptr, [&]() -> HPEN {
        GdiLock lock;
        int style = static_cast<int>(iPenStyle & PS_STYLE_MASK);
        DWORD type = iPenStyle & PS_TYPE_MASK;
        DWORD cap = iPenStyle & PS_ENDCAP_MASK;
        DWORD join = iPenStyle & PS_JOIN_MASK;
        bool geometric = type == PS_GEOMETRIC;
        // The null test on plbrush comes first because the last clause reads through it. Dash
        // arrays are refused in both forms, count and pointer. A cosmetic pen must be exactly 1
        // wide, and the upper bound on cWidth keeps the later conversion to int exact.
        bool valid = plbrush && (type == PS_COSMETIC || geometric) && valid_pen_style(style) &&
                     cap <= PS_ENDCAP_FLAT && join <= PS_JOIN_MITER && cStyle == 0 && !pstyle &&
                     (geometric || cWidth == 1) && cWidth <= 0xFFFF &&
                     (plbrush->lbStyle == BS_SOLID || plbrush->lbStyle == BS_NULL);
        if (!valid) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto pen = std::make_unique<PenObject>(ObjectKind::pen, Lifetime::counted);
        pen->extended = true;
        pen->type = geometric ? PenType::geometric : PenType::cosmetic;
        pen->width = geometric ? (cWidth < 1 ? 1 : static_cast<int>(cWidth)) : 1;
        // A null brush wins over whatever style was asked for. Unlike CreatePen, a wide geometric
        // pen keeps its dash style here: width 5 with PS_DASH stays PS_DASH.
        pen->style = plbrush->lbStyle == BS_NULL ? PS_NULL
                     : style == PS_INSIDEFRAME   ? PS_SOLID
                                                 : style;
        pen->pixel = pixel_from_colorref(plbrush->lbColor);
        // The check above let through only round, square and flat, so the final arm means round
        // and not an unknown value. The join below works the same way.
        pen->cap = cap == PS_ENDCAP_SQUARE ? PenCap::square
                   : cap == PS_ENDCAP_FLAT ? PenCap::flat
                                           : PenCap::round;
        pen->join = join == PS_JOIN_BEVEL   ? PenJoin::bevel
                    : join == PS_JOIN_MITER ? PenJoin::miter
                                            : PenJoin::round;
        return insert_pen(lock, std::move(pen));
    });
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) noexcept {
    return boundary(nullptr, [&]() -> HBRUSH {
        GdiLock lock;
        auto brush = std::make_unique<BrushObject>(ObjectKind::brush, Lifetime::counted);
        brush->pixel = pixel_from_colorref(color);
        return static_cast<HBRUSH>(insert_object(lock, std::move(brush)));
    });
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        GdiObject* object = find_any_object(ho);
        // For a handle that is not live, find_any_object has already set the error. A device
        // context is a live object, so its refusal must set the error here.
        if (!object || object->kind == ObjectKind::dc) {
            if (object) {
                SetLastError(ERROR_INVALID_HANDLE);
            }
            return FALSE;
        }
        // This comes before the test of selections, so a stock object reports success even while
        // it is selected. Internal objects take the same path and are left alone too.
        if (object->lifetime != Lifetime::counted) {
            return TRUE; // deleting a stock object is allowed and does nothing
        }
        // The handle stays live and no last error is set, so the caller can deselect the object
        // and delete it again.
        if (object->selections > 0) {
            return FALSE; // still selected into a device context
        }
        // Calls may still be queued on these bits, so they are flushed while the bitmap and its
        // pixels exist. After erase_object there would be nothing left to draw on.
        if (object->kind == ObjectKind::bitmap) {
            flush_bitmap(*static_cast<BitmapObject*>(object));
        }
        // `object` dangles from here on, so nothing may read it after this call.
        erase_object(lock, ho);
        return TRUE;
    });
}

DWORD WINAPI GetObjectType(HGDIOBJ h) noexcept {
    return boundary(0, [&]() -> DWORD {
        GdiLock lock;
        GdiObject* object = find_any_object(h);
        if (!object) {
            return 0;
        }
        switch (object->kind) {
        case ObjectKind::dc:
            // Only memory contexts are told apart; a context of another type reports OBJ_DC.
            return static_cast<DcObject*>(object)->type == DcType::memory ? OBJ_MEMDC : OBJ_DC;
        case ObjectKind::bitmap:
            return OBJ_BITMAP;
        case ObjectKind::pen:
            return static_cast<PenObject*>(object)->extended ? OBJ_EXTPEN : OBJ_PEN;
        case ObjectKind::brush:
            return OBJ_BRUSH;
        case ObjectKind::font:
            return OBJ_FONT;
        case ObjectKind::region:
            return OBJ_REGION;
        }
        // The switch names every ObjectKind, so this is reached only for a value outside the enum.
        // It must grow with the enum, or a new kind would report 0 here.
        return 0;
    });
}

BOOL WINAPI GdiFlush(void) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        flush_thread(lock);
        return TRUE;
    });
}

DWORD WINAPI GdiSetBatchLimit(DWORD dw) noexcept {
    return boundary(0, [&]() -> DWORD {
        GdiLock lock;
        // The queue is emptied before the limit changes, so no call queued under the old limit is
        // still waiting under the new one.
        flush_thread(lock);
        return set_thread_batch_limit(lock, dw);
    });
}

DWORD WINAPI GdiGetBatchLimit(void) noexcept {
    return boundary(0, [&]() -> DWORD {
        GdiLock lock;
        return thread_batch_limit(lock);
    });
}

DWORD WINAPI GetGuiResources(HANDLE hProcess, DWORD uiFlags) noexcept {
    return boundary(0, [&]() -> DWORD {
        // Compares handle values, so only the one GetCurrentProcess returns is accepted. Both
        // argument checks run before the lock is taken, as they touch no GDI state.
        if (hProcess != GetCurrentProcess()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        if (uiFlags != GR_GDIOBJECTS) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        GdiLock lock;
        return static_cast<DWORD>(counted_object_count(lock));
    });
}
