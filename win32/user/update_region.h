// A window's update region: the part of its client area that needs
// painting, kept as a list of disjoint rectangles in client coordinates.
#pragma once

#include <windows.h>

#include <vector>

namespace tarn::user {

class UpdateRegion {
public:
    bool empty() const { return rects_.empty(); }
    // The smallest rectangle holding the region; all zero when empty.
    RECT bounds() const;
    void add(const RECT& r);
    void subtract(const RECT& r);
    void clear() { rects_.clear(); }
    // Keeps only the part inside `r`.
    void clip(const RECT& r);
    const std::vector<RECT>& rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
};

bool rect_empty(const RECT& r);
RECT rect_intersection(const RECT& a, const RECT& b);

} // namespace tarn::user
