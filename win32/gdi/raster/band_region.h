// Regions as rectangles in pixman's canonical form: sorted into horizontal
// bands, top to bottom; within a band the boxes share their rows, run left to
// right and neither overlap nor touch; no two touching bands hold the same
// columns. One region has exactly one such list, so any way of building it
// gives the same rectangles.
//
// Adding a rectangle that lies below the region, or that continues its last
// band to the right, is amortised constant time, so a region built run by run
// from a mask (top to bottom, left to right) costs time linear in its runs.
// Everything else goes through pixman.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <vector>

namespace tarn::gdi {

class BandRegion {
public:
    const pixman_box32_t* rects() const { return single_ ? &extents_ : boxes_.data(); }
    int count() const { return single_ ? 1 : static_cast<int>(boxes_.size()); }
    // The bounding box; all zero when the region is empty.
    const pixman_box32_t& extents() const { return extents_; }

    void clear();
    // The region of one box; an empty box gives the empty region.
    void set(const pixman_box32_t& box);
    // Adds `box` when it starts at or below the bottom of the last band, or
    // when it ends with the last band's rows, starts within them and lies at
    // or right of the band's last box; false (and nothing changed) otherwise.
    // An empty box is added trivially.
    bool append(const pixman_box32_t& box);

    void assign(pixman_region32_t& region);       // copies pixman's rectangles
    void to_pixman(pixman_region32_t& out) const; // `out` is initialised

private:
    void push(const pixman_box32_t& box);
    void extend_last(int x2);
    void start_band(const pixman_box32_t& box);
    void split_last_band(int y);
    void coalesce();
    void find_bands();
    bool same_column(size_t above, size_t last) const;
    size_t band_start(size_t index) const;

    static constexpr size_t none = static_cast<size_t>(-1);
    bool single_ = false; // one box, kept as the extents alone
    std::vector<pixman_box32_t> boxes_;
    pixman_box32_t extents_{0, 0, 0, 0};
    size_t last_ = 0;     // first box of the last band
    size_t above_ = none; // first box of the band just above it, when the two touch
    size_t matched_ = 0;  // leading boxes of the last band equal to the band above's
};

} // namespace tarn::gdi
