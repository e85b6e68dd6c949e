/*
 * Keeps the area to repaint as a plain list of rectangles that never overlap. Adding and
 * subtracting both rest on append_difference, which splits a rectangle around a hole, while
 * clipping intersects each entry. Pieces of disjoint rectangles stay disjoint, so no separate
 * merge is needed, but each addition walks the whole list.
 */
#include "user/update_region.h"

#include <algorithm>

namespace tarn::user {

bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Rectangles that merely touch share no pixel, so they give the all-zero result too.
RECT rect_intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r)) {
        return RECT{0, 0, 0, 0};
    }
    return r;
}

namespace {

// Appends the parts of `r` outside `hole` (at most four rectangles).
void append_difference(const RECT& r, const RECT& hole, std::vector<RECT>& out) {
    const RECT cut = rect_intersection(r, hole);
    if (rect_empty(cut)) {
        out.push_back(r);
        return;
    }
    // Above and below take the full width, left and right only the rows of the cut, so the pieces
    // never overlap. For `r` (0,0,10,10) and hole (4,4,6,6) they are (0,0,10,4), (0,6,10,10),
    // (0,4,4,6) and (6,4,10,6). A cut that reaches an edge of `r` gives an empty piece there,
    // which the loop drops.
    const RECT pieces[] = {
        {r.left, r.top, r.right, cut.top},         // above
        {r.left, cut.bottom, r.right, r.bottom},   // below
        {r.left, cut.top, cut.left, cut.bottom},   // left
        {cut.right, cut.top, r.right, cut.bottom}, // right
    };
    for (const RECT& p : pieces) {
        if (!rect_empty(p)) {
            out.push_back(p);
        }
    }
}

} // namespace

RECT UpdateRegion::bounds() const {
    if (rects_.empty()) {
        return RECT{0, 0, 0, 0};
    }
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void UpdateRegion::add(const RECT& r) {
    if (rect_empty(r)) {
        return;
    }
    // Keep the rectangles disjoint: drop those `r` covers, then add only the
    // parts of `r` not covered yet.
    std::erase_if(rects_, [&](const RECT& e) {
        return e.left >= r.left && e.top >= r.top && e.right <= r.right && e.bottom <= r.bottom;
    });
    // `fresh` holds what is left of `r` after each existing rectangle is cut out of it. With
    // (0,0,10,10) in the list, adding (5,0,15,10) appends just (10,0,15,10).
    std::vector<RECT> fresh{r};
    for (const RECT& existing : rects_) {
        std::vector<RECT> next;
        for (const RECT& f : fresh) {
            append_difference(f, existing, next);
        }
        fresh.swap(next);
        if (fresh.empty()) {
            return;
        }
    }
    rects_.insert(rects_.end(), fresh.begin(), fresh.end());
}

void UpdateRegion::subtract(const RECT& r) {
    if (rect_empty(r)) {
        return;
    }
    std::vector<RECT> next;
    for (const RECT& existing : rects_) {
        append_difference(existing, r, next);
    }
    rects_.swap(next);
}

void UpdateRegion::clip(const RECT& r) {
    std::vector<RECT> next;
    for (const RECT& existing : rects_) {
        // An empty `r` makes every intersection empty, so the region ends up empty.
        const RECT c = rect_intersection(existing, r);
        if (!rect_empty(c)) {
            next.push_back(c);
        }
    }
    rects_.swap(next);
}

} // namespace tarn::user
