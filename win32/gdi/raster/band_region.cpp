/*
 * Keeps a region's rectangles canonical while boxes are added at its end. A single box lives in
 * extents_ alone and moves into boxes_ when append gets another non-empty one. append starts a
 * band, widens the last box or adds one after it, first cutting the band if the box starts inside
 * it; coalesce then merges the last two bands if their columns agree. last_, above_ and matched_
 * reduce that comparison to counts, and find_bands recomputes them when the list was not built
 * step by step.
 */
#include "gdi/raster/band_region.h"

#include <algorithm>

namespace tarn::gdi {
namespace {

bool is_empty(const pixman_box32_t& b) {
    return b.x1 >= b.x2 || b.y1 >= b.y2;
}

} // namespace

void BandRegion::clear() {
    single_ = false;
    boxes_.clear();
    extents_ = pixman_box32_t{0, 0, 0, 0};
    last_ = 0;
    above_ = none;
    matched_ = 0;
}

void BandRegion::set(const pixman_box32_t& box) {
    clear();
    if (!is_empty(box)) {
        single_ = true;
        extents_ = box;
    }
}

size_t BandRegion::band_start(size_t index) const {
    while (index > 0 && boxes_[index - 1].y1 == boxes_[index].y1) {
        --index;
    }
    return index;
}

bool BandRegion::same_column(size_t above, size_t last) const {
    return boxes_[above].x1 == boxes_[last].x1 && boxes_[above].x2 == boxes_[last].x2;
}

// Rebuilds what `append` keeps about the last two bands, from the boxes.
void BandRegion::find_bands() {
    above_ = none;
    matched_ = 0;
    if (boxes_.empty()) {
        last_ = 0;
        return;
    }
    last_ = band_start(boxes_.size() - 1);
    // With no band above, or a gap between the two, they can never merge, so above_ stays none.
    if (last_ == 0 || boxes_[last_ - 1].y2 != boxes_[last_].y1) {
        return;
    }
    above_ = band_start(last_ - 1);
    size_t above_count = last_ - above_, last_count = boxes_.size() - last_;
    while (matched_ < std::min(above_count, last_count) &&
           same_column(above_ + matched_, last_ + matched_)) {
        ++matched_;
    }
}

// Merges the last band into the one above when they hold the same columns.
void BandRegion::coalesce() {
    if (above_ == none) {
        return;
    }
    size_t above_count = last_ - above_, last_count = boxes_.size() - last_;
    // Both counts must agree: if the upper band has 3 boxes and the last has 2 that match, more
    // boxes may still follow, so nothing is merged yet.
    if (matched_ != last_count || last_count != above_count) {
        return;
    }
    int y2 = boxes_[last_].y2;
    boxes_.resize(last_);
    for (size_t i = above_; i < boxes_.size(); ++i) {
        boxes_[i].y2 = y2;
    }
    find_bands();
}

void BandRegion::push(const pixman_box32_t& box) {
    size_t index = boxes_.size() - last_; // its place in the last band
    boxes_.push_back(box);
    // matched_ counts an unbroken run from the left, so it grows only if all earlier boxes of the
    // band matched.
    if (above_ != none && matched_ == index && index < last_ - above_ &&
        same_column(above_ + index, boxes_.size() - 1)) {
        ++matched_;
    }
}

void BandRegion::extend_last(int x2) {
    size_t index = boxes_.size() - 1 - last_;
    boxes_.back().x2 = x2;
    if (matched_ > index) {
        matched_ = index; // the widened box no longer matches ...
    }
    if (above_ != none && matched_ == index && index < last_ - above_ &&
        same_column(above_ + index, boxes_.size() - 1)) {
        ++matched_; // ... unless it now does
    }
}

void BandRegion::start_band(const pixman_box32_t& box) {
    bool touching = boxes_.back().y2 == box.y1;
    above_ = touching ? last_ : none;
    last_ = boxes_.size();
    matched_ = 0;
    push(box);
}

// Cuts the last band at row `y` (inside it) into two bands of the same boxes.
void BandRegion::split_last_band(int y) {
    size_t count = boxes_.size() - last_;
    for (size_t i = 0; i < count; ++i) {
        pixman_box32_t lower = boxes_[last_ + i];
        lower.y1 = y;
        boxes_[last_ + i].y2 = y;
        boxes_.push_back(lower);
    }
    above_ = last_;
    last_ += count;
    // The halves are identical now, which the canonical form forbids. append widens or adds a box
    // in the lower one before it calls coalesce, so they differ by then.
    matched_ = count;
}

bool BandRegion::append(const pixman_box32_t& box) {
    if (is_empty(box)) {
        return true;
    }
    if (single_) {
        single_ = false;
        boxes_.reserve(16);
        boxes_.assign(1, extents_);
        find_bands();
    } else if (boxes_.empty()) {
        set(box);
        return true;
    }
    const pixman_box32_t band = boxes_[last_];
    // A reference into boxes_, which a split may reallocate; that is why the code below reads
    // boxes_.back() again.
    const pixman_box32_t& tail = boxes_.back();
    if (box.y1 >= band.y2) {
        start_band(box);
    } else if (box.y1 >= band.y1 && box.y2 == band.y2 && box.x1 >= tail.x2) {
        // With a last band of rows 0 to 10 and columns 0 to 5, a box of rows 4 to 10 and columns 5
        // to 8 leaves rows 0 to 4 as they were and widens rows 4 to 10 to columns 0 to 8.
        if (box.y1 > band.y1) {
            split_last_band(box.y1);
        }
        if (box.x1 == boxes_.back().x2) {
            extend_last(box.x2);
        } else {
            push(box);
        }
    } else {
        return false;
    }
    // y1 needs no update, as an accepted box never starts above the last band.
    extents_.x1 = std::min(extents_.x1, box.x1);
    extents_.x2 = std::max(extents_.x2, box.x2);
    extents_.y2 = std::max(extents_.y2, box.y2);
    coalesce();
    return true;
}

void BandRegion::assign(pixman_region32_t& region) {
    int n = 0;
    const pixman_box32_t* rects = pixman_region32_rectangles(&region, &n);
    if (n == 1) {
        set(rects[0]);
        return;
    }
    single_ = false;
    boxes_.assign(rects, rects + n);
    extents_ = n > 0 ? *pixman_region32_extents(&region) : pixman_box32_t{0, 0, 0, 0};
    find_bands();
}

void BandRegion::to_pixman(pixman_region32_t& out) const {
    // `out` already holds a region, whose storage must be released before it is initialised again.
    pixman_region32_fini(&out);
    pixman_region32_init_rects(&out, rects(), count());
}

} // namespace tarn::gdi
