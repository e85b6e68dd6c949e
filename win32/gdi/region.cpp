// Rectangular regions and the clip region of a device context.
#include "gdi/dc.h"
#include "kernel/boundary.h"

#include <algorithm>
#include <cstring>
#include <vector>

using tarn::win32::boundary;

namespace tarn::gdi {
namespace {

// Region coordinates are 27-bit signed integers, as on the platform; that
// also keeps every width and height inside int.
constexpr int region_min = -(1 << 26);
constexpr int region_max = (1 << 26) - 1;
// Equals (1 << 27) - 1. The subtraction is done in unsigned arithmetic.
constexpr unsigned region_span = static_cast<unsigned>(region_max) - region_min;

int region_coordinate(int v) {
    return std::clamp(v, region_min, region_max);
}

// Corners may come in any order: (10, 20, 0, 5) becomes the box from (0, 5) to (10, 20). Clamping
// comes first, so a box wholly beyond a limit collapses to zero width or height at that limit.
pixman_box32_t limited_box(int x1, int y1, int x2, int y2) {
    x1 = region_coordinate(x1);
    y1 = region_coordinate(y1);
    x2 = region_coordinate(x2);
    y2 = region_coordinate(y2);
    return pixman_box32_t{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A pixman copy of a region, for the operations pixman does for us.
class PixmanRegion {
public:
    explicit PixmanRegion(const BandRegion& region) {
        // The region must be initialised before to_pixman fills it, and the destructor releases
        // whatever it holds by then.
        pixman_region32_init(&r);
        region.to_pixman(r);
    }
    PixmanRegion() { pixman_region32_init(&r); }
    ~PixmanRegion() { pixman_region32_fini(&r); }
    // A member-wise copy would share pixman's rectangle storage, and both destructors would free
    // it.
    PixmanRegion(const PixmanRegion&) = delete;
    PixmanRegion& operator=(const PixmanRegion&) = delete;
    pixman_region32_t r;
};

// Works on copies and assigns dst last, so dst may be the same region as a, b or both.
void combine(BandRegion& dst, const BandRegion& a, const BandRegion& b, int mode) {
    PixmanRegion pa(a), pb(b), out;
    switch (mode) {
    case RGN_AND:
        pixman_region32_intersect(&out.r, &pa.r, &pb.r);
        break;
    case RGN_OR:
        pixman_region32_union(&out.r, &pa.r, &pb.r);
        break;
    case RGN_DIFF:
        pixman_region32_subtract(&out.r, &pa.r, &pb.r);
        break;
    // What is in either region but not in both. For columns [0, 10) and [5, 15) the union is [0,
    // 15) and the intersection [5, 10), which leaves [0, 5) and [10, 15). CombineRgn has already
    // turned away modes outside RGN_AND to RGN_DIFF, so only RGN_XOR gets here from it.
    default: { // RGN_XOR
        PixmanRegion both, either;
        pixman_region32_intersect(&both.r, &pa.r, &pb.r);
        pixman_region32_union(&either.r, &pa.r, &pb.r);
        pixman_region32_subtract(&out.r, &either.r, &both.r);
    }
    }
    dst.assign(out.r);
}

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Bounds the memory kept back after many regions are freed at once; blocks beyond it go to the
// heap. Builds with the address sanitizer leave the whole scheme out, so that each region passes
// through the checked allocator.
constexpr size_t max_spare_regions = 1024;

std::vector<void*>& spare_regions() {
    // Never destroyed, so a region deleted during static destruction still finds the list.
    static auto* spares = new std::vector<void*>; // lives until the process ends
    return *spares;
}

} // namespace

// Hands out the block freed last, if there is one. The size test matters for a derived class,
// which inherits this operator but may need more room than a spare block has.
void* RegionObject::operator new(size_t size) {
    auto& spares = spare_regions();
    if (size == sizeof(RegionObject) && !spares.empty()) {
        void* memory = spares.back();
        spares.pop_back();
        return memory;
    }
    return ::operator new(size);
}

// Runs after the destructor, so a spare is raw memory with no live object in it. Blocks of another
// size must not enter the list, since operator new hands them out as sizeof(RegionObject) bytes.
void RegionObject::operator delete(void* memory, size_t size) {
    auto& spares = spare_regions();
    if (size == sizeof(RegionObject) && spares.size() < max_spare_regions) {
        spares.push_back(memory);
        return;
    }
    ::operator delete(memory);
}
#endif

} // namespace tarn::gdi

using namespace tarn::gdi;

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) noexcept {
    return boundary(nullptr, [&]() -> HRGN {
        GdiLock lock;
        auto region = std::make_unique<RegionObject>(Lifetime::counted);
        region->region.set(limited_box(x1, y1, x2, y2));
        return static_cast<HRGN>(insert_object(lock, std::move(region)));
    });
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) noexcept {
    return boundary(nullptr, [&]() -> HRGN {
        // Checked before the rectangle is read; limits and corner order are left to CreateRectRgn.
        if (!lprect) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
    });
}

// Replaces the shape inside the existing object, so the handle stays the same. The corners get the
// same treatment as in CreateRectRgn.
BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        RegionObject* region = find<RegionObject>(hrgn);
        if (!region) {
            return FALSE;
        }
        region->region.set(limited_box(left, top, right, bottom));
        return TRUE;
    });
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) noexcept {
    return boundary(0, [&]() -> int {
        GdiLock lock;
        RegionObject* dst = find<RegionObject>(hrgnDst);
        // Growing a region in place is common, so the second lookup is saved when source and
        // destination are one handle. It also makes dst == a hold for the append test below.
        RegionObject* a = hrgnSrc1 == hrgnDst ? dst : find<RegionObject>(hrgnSrc1);
        if (!dst || !a) {
            return ERROR;
        }
        // Handled before hrgnSrc2 is looked up, because a copy has no second source and callers
        // may pass null there.
        if (iMode == RGN_COPY) {
            dst->region = a->region;
            return region_type(dst->region);
        }
        RegionObject* b = find<RegionObject>(hrgnSrc2);
        if (!b) {
            return ERROR;
        }
        // The four remaining modes are consecutive, RGN_AND (1) to RGN_DIFF (4), so a range test
        // covers them. It must precede combine(), which treats any mode it does not list as
        // RGN_XOR.
        if (iMode < RGN_AND || iMode > RGN_DIFF) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        // A region grown one rectangle at a time, below or to the right of what
        // it holds, takes the cheap way.
        if (iMode == RGN_OR && dst == a && b->region.count() <= 1 &&
            dst->region.append(b->region.extents())) {
            return region_type(dst->region);
        }
        combine(dst->region, a->region, b->region, iMode);
        return region_type(dst->region);
    });
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y) noexcept {
    return boundary(0, [&]() -> int {
        GdiLock lock;
        RegionObject* region = find<RegionObject>(hrgn);
        if (!region) {
            return ERROR;
        }
        // Offsets that would carry the region past the coordinate limits leave it
        // cut off at them. Offsets are clamped to twice the span of coordinates,
        // which still moves everything out, so no coordinate leaves int.
        PixmanRegion moved(region->region);
        // Comes to (1 << 28) - 2. Added to a coordinate of at most 1 << 26 in size, it stays near
        // 335 million, well inside int.
        constexpr int offset_limit = 2 * static_cast<int>(region_span);
        pixman_region32_translate(&moved.r, std::clamp(x, -offset_limit, offset_limit),
                                  std::clamp(y, -offset_limit, offset_limit));
        // The rectangle is given as origin and size, so it ends at region_min + region_span =
        // region_max, the same limit that region_coordinate applies.
        pixman_region32_intersect_rect(&moved.r, &moved.r, region_min, region_min, region_span,
                                       region_span);
        region->region.assign(moved.r);
        return region_type(region->region);
    });
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) noexcept {
    return boundary(0, [&]() -> int {
        GdiLock lock;
        RegionObject* region = find<RegionObject>(hrgn);
        // On failure the caller's rectangle is left untouched.
        if (!region || !lprc) {
            return ERROR;
        }
        const pixman_box32_t& box = region->region.extents();
        *lprc = RECT{box.x1, box.y1, box.x2, box.y2};
        return region_type(region->region);
    });
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        GdiLock lock;
        RegionObject* region = find<RegionObject>(hrgn);
        if (!region) {
            return FALSE;
        }
        const BandRegion& r = region->region;
        const pixman_box32_t* end = r.rects() + r.count();
        // The first box whose rows end below y, then the boxes of its band.
        const pixman_box32_t* box = std::upper_bound(
            r.rects(), end, y, [](int row, const pixman_box32_t& b) { return row < b.y2; });
        // Right and bottom edges are outside. With boxes (0, 0, 10, 5), (20, 0, 30, 5) and (0, 8,
        // 10, 12), the point (25, 3) starts at the first box and hits the second. For y = 6 the
        // search lands on the third, whose top of 8 ends the loop at once. The search relies on
        // the boxes being ordered by band.
        for (; box != end && box->y1 <= y; ++box) {
            if (x >= box->x1 && x < box->x2) {
                return TRUE;
            }
        }
        return FALSE;
    });
}

// The size needed when the buffer is null; 0 when it is too small.
DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData) noexcept {
    return boundary(0, [&]() -> DWORD {
        GdiLock lock;
        RegionObject* region = find<RegionObject>(hrgn);
        if (!region) {
            return 0;
        }
        const BandRegion& r = region->region;
        const DWORD rect_bytes = static_cast<DWORD>(r.count()) * sizeof(RECT);
        // A header of 32 bytes and 16 for each box, so three boxes need 80. An empty region still
        // needs the header.
        const DWORD needed = sizeof(RGNDATAHEADER) + rect_bytes;
        if (!lpRgnData) {
            return needed;
        }
        if (nCount < needed) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const pixman_box32_t& box = r.extents();
        lpRgnData->rdh =
            RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(r.count()),
                          rect_bytes, RECT{box.x1, box.y1, box.x2, box.y2}};
        for (int i = 0; i < r.count(); ++i) {
            const pixman_box32_t& b = r.rects()[i];
            RECT rect{b.x1, b.y1, b.x2, b.y2};
            // Buffer is an array of char, so each rectangle is copied in as bytes instead of being
            // written through a RECT pointer.
            std::memcpy(lpRgnData->Buffer + i * sizeof(RECT), &rect, sizeof(RECT));
        }
        return nCount;
    });
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) noexcept {
    return boundary(0, [&]() -> int {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return ERROR;
        }
        // Stays null when hrgn is null, which select_clip_region receives as no region. A handle
        // that is given but not found returns ERROR before the DC's clip is touched.
        RegionObject* region = nullptr;
        if (hrgn && !(region = find<RegionObject>(hrgn))) {
            return ERROR;
        }
        return select_clip_region(*dc, region);
    });
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) noexcept {
    return boundary(0, [&]() -> int {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc || !lprect) {
            return ERROR;
        }
        const auto& boxes = dc->clip_boxes();
        // Handled apart because the bounds below are seeded from boxes[0].
        if (boxes.empty()) {
            *lprect = RECT{0, 0, 0, 0};
            return NULLREGION;
        }
        // Grows from the first box to the smallest rectangle around them all: (0, 0, 10, 5) and
        // (20, 8, 30, 12) give (0, 0, 30, 12).
        RECT box{boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2};
        for (const auto& b : boxes) {
            box.left = std::min(box.left, b.x1);
            box.top = std::min(box.top, b.y1);
            box.right = std::max(box.right, b.x2);
            box.bottom = std::max(box.bottom, b.y2);
        }
        *lprect = box;
        return boxes.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
    });
}
