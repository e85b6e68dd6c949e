// Rectangular regions and the clip region of a device context.
#include "gdi/dc.h"

#include <algorithm>

namespace tarn::gdi {

RegionObject::RegionObject(Lifetime lifetime_) : GdiObject(ObjectKind::region, lifetime_) {
    pixman_region32_init(&region);
}

RegionObject::~RegionObject() {
    pixman_region32_fini(&region);
}

namespace {

// Region coordinates are limited as device coordinates are, so that every
// width and height fits in int.
void set_rect(pixman_region32_t& region, int x1, int y1, int x2, int y2) {
    x1 = device_coordinate(x1);
    y1 = device_coordinate(y1);
    x2 = device_coordinate(x2);
    y2 = device_coordinate(y2);
    int left = std::min(x1, x2), right = std::max(x1, x2);
    int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) {
        pixman_region32_clear(&region);
        return;
    }
    pixman_region32_fini(&region);
    pixman_region32_init_rect(&region, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top));
}

} // namespace
} // namespace tarn::gdi

using namespace tarn::gdi;

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
    GdiLock lock(gdi_mutex());
    auto region = std::make_unique<RegionObject>(Lifetime::counted);
    set_rect(region->region, x1, y1, x2, y2);
    return static_cast<HRGN>(insert_object(std::move(region)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
    if (!lprect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
    GdiLock lock(gdi_mutex());
    RegionObject* region = find<RegionObject>(hrgn);
    if (!region) {
        return FALSE;
    }
    set_rect(region->region, left, top, right, bottom);
    return TRUE;
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
    GdiLock lock(gdi_mutex());
    RegionObject* dst = find<RegionObject>(hrgnDst);
    RegionObject* a = find<RegionObject>(hrgnSrc1);
    if (!dst || !a) {
        return ERROR;
    }
    if (iMode == RGN_COPY) {
        pixman_region32_copy(&dst->region, &a->region);
        return region_type(dst->region);
    }
    RegionObject* b = find<RegionObject>(hrgnSrc2);
    if (!b) {
        return ERROR;
    }
    switch (iMode) {
    case RGN_AND:
        pixman_region32_intersect(&dst->region, &a->region, &b->region);
        break;
    case RGN_OR:
        pixman_region32_union(&dst->region, &a->region, &b->region);
        break;
    case RGN_DIFF:
        pixman_region32_subtract(&dst->region, &a->region, &b->region);
        break;
    case RGN_XOR: {
        pixman_region32_t both, either;
        pixman_region32_init(&both);
        pixman_region32_init(&either);
        pixman_region32_intersect(&both, &a->region, &b->region);
        pixman_region32_union(&either, &a->region, &b->region);
        pixman_region32_subtract(&dst->region, &either, &both);
        pixman_region32_fini(&both);
        pixman_region32_fini(&either);
        break;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    return region_type(dst->region);
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y) {
    GdiLock lock(gdi_mutex());
    RegionObject* region = find<RegionObject>(hrgn);
    if (!region) {
        return ERROR;
    }
    // Offsets that would carry the region past the coordinate limit leave it
    // cut off at the limit.
    pixman_region32_translate(&region->region,
                              std::clamp(x, -2 * coordinate_limit, 2 * coordinate_limit),
                              std::clamp(y, -2 * coordinate_limit, 2 * coordinate_limit));
    pixman_region32_intersect_rect(&region->region, &region->region, -coordinate_limit,
                                   -coordinate_limit, 2u * coordinate_limit, 2u * coordinate_limit);
    return region_type(region->region);
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
    GdiLock lock(gdi_mutex());
    RegionObject* region = find<RegionObject>(hrgn);
    if (!region || !lprc) {
        return ERROR;
    }
    int type = region_type(region->region);
    const pixman_box32_t* box = pixman_region32_extents(&region->region);
    *lprc = type == NULLREGION ? RECT{0, 0, 0, 0} : RECT{box->x1, box->y1, box->x2, box->y2};
    return type;
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
    GdiLock lock(gdi_mutex());
    RegionObject* region = find<RegionObject>(hrgn);
    return region && pixman_region32_contains_point(&region->region, x, y, nullptr);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
    GdiLock lock(gdi_mutex());
    DcObject* dc = find<DcObject>(hdc);
    if (!dc) {
        return ERROR;
    }
    RegionObject* region = nullptr;
    if (hrgn && !(region = find<RegionObject>(hrgn))) {
        return ERROR;
    }
    return select_clip_region(*dc, region);
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    GdiLock lock(gdi_mutex());
    DcObject* dc = find<DcObject>(hdc);
    if (!dc || !lprect) {
        return ERROR;
    }
    const auto& boxes = dc->clip_boxes();
    if (boxes.empty()) {
        *lprect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    RECT box{boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2};
    for (const auto& b : boxes) {
        box.left = std::min(box.left, b.x1);
        box.top = std::min(box.top, b.y1);
        box.right = std::max(box.right, b.x2);
        box.bottom = std::max(box.bottom, b.y2);
    }
    *lprect = box;
    return boxes.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
