/*
 * Holds the area to repaint in two parts: a pixman region, and a list of raw rectangles not yet
 * merged into it. Additions go to the list alone, while bounds, rects, subtract and clip first
 * call settle to fold the list into the region. That is why const readers may change both members.
 * Emptiness is answered without merging, and clear drops both parts.
 */
#include "user/paint/update_region.h"

#include <algorithm>

namespace tarn::user {

bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT rect_intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r)) {
        return RECT{0, 0, 0, 0};
    }
    return r;
}

UpdateRegion::UpdateRegion() {
    pixman_region32_init(&region_);
}

UpdateRegion::~UpdateRegion() {
    pixman_region32_fini(&region_);
}

void UpdateRegion::settle() const {
    if (added_.empty()) {
        return;
    }
    int n = 0;
    // A new region is built from the list alone, so the region's own boxes must join it first.
    // They are copied, since the pointer refers to memory that is freed below.
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &n);
    added_.insert(added_.end(), boxes, boxes + n);
    pixman_region32_t merged;
    // Sorts the rectangles into bands and merges overlaps in one pass over
    // all of them.
    if (!pixman_region32_init_rects(&merged, added_.data(), static_cast<int>(added_.size()))) {
        // Out of memory: the bounds still cover every part of the region.
        pixman_box32_t all = added_.front();
        // For example, (0,0,10,10) and (20,20,30,30) become (0,0,30,30): more is painted than was
        // asked for, but nothing is missed.
        for (const pixman_box32_t& b : added_) {
            all.x1 = std::min(all.x1, b.x1);
            all.y1 = std::min(all.y1, b.y1);
            all.x2 = std::max(all.x2, b.x2);
            all.y2 = std::max(all.y2, b.y2);
        }
        pixman_region32_fini(&merged);
        pixman_region32_init_rect(&merged, all.x1, all.y1, static_cast<unsigned>(all.x2 - all.x1),
                                  static_cast<unsigned>(all.y2 - all.y1));
    }
    pixman_region32_fini(&region_);
    // The plain struct copy takes over the storage of `merged`, so `merged` must not be finalised;
    // doing so would leave region_ pointing at freed memory.
    region_ = merged;
    added_.clear();
}

bool UpdateRegion::empty() const {
    // The list holds no empty rectangles, so a single entry already proves that the region is not
    // empty.
    return added_.empty() && !pixman_region32_not_empty(&region_);
}

RECT UpdateRegion::bounds() const {
    settle();
    if (!pixman_region32_not_empty(&region_)) {
        return RECT{0, 0, 0, 0};
    }
    const pixman_box32_t* e = pixman_region32_extents(&region_);
    return RECT{e->x1, e->y1, e->x2, e->y2};
}

void UpdateRegion::add(const RECT& r) {
    // Empty and inverted rectangles stop here; settle and empty rely on that.
    if (!rect_empty(r)) {
        added_.push_back(pixman_box32_t{r.left, r.top, r.right, r.bottom});
    }
}

void UpdateRegion::subtract(const RECT& r) {
    if (rect_empty(r)) {
        return;
    }
    // Earlier additions must be merged before the cut, or they would come back whole at the next
    // settle.
    settle();
    pixman_region32_t hole;
    pixman_region32_init_rect(&hole, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                              static_cast<unsigned>(r.bottom - r.top));
    pixman_region32_subtract(&region_, &region_, &hole);
    pixman_region32_fini(&hole);
}

void UpdateRegion::clear() {
    added_.clear();
    pixman_region32_clear(&region_);
}

void UpdateRegion::clip(const RECT& r) {
    settle();
    // Leaving early also keeps a negative width from turning into a huge unsigned one below.
    if (rect_empty(r)) {
        pixman_region32_clear(&region_);
        return;
    }
    pixman_region32_intersect_rect(&region_, &region_, r.left, r.top,
                                   static_cast<unsigned>(r.right - r.left),
                                   static_cast<unsigned>(r.bottom - r.top));
}

std::vector<RECT> UpdateRegion::rects() const {
    settle();
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &n);
    std::vector<RECT> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        out.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    }
    return out;
}

} // namespace tarn::user
