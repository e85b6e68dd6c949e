// A window's update region: the part of its client area that needs
// painting, in client coordinates. Adding a rectangle only records it; the
// recorded rectangles are merged into disjoint bands when the region is next
// read or cut, so N additions cost about N log N, not N squared.
#pragma once

#include <windows.h>

#include <pixman.h>

#include <vector>

namespace tarn::user {

class UpdateRegion {
public:
    UpdateRegion();
    ~UpdateRegion();
    UpdateRegion(const UpdateRegion&) = delete;
    UpdateRegion& operator=(const UpdateRegion&) = delete;

    bool empty() const;
    // The smallest rectangle holding the region; all zero when empty.
    RECT bounds() const;
    void add(const RECT& r);
    void subtract(const RECT& r);
    void clear();
    // Keeps only the part inside `r`.
    void clip(const RECT& r);
    // Disjoint rectangles covering the region, in rows from the top.
    std::vector<RECT> rects() const;

private:
    // Merges the recorded rectangles into the region.
    void settle() const;

    mutable pixman_region32_t region_;
    mutable std::vector<pixman_box32_t> added_; // not empty, not merged yet
};

bool rect_empty(const RECT& r);
RECT rect_intersection(const RECT& a, const RECT& b);

} // namespace tarn::user
