/*
 * Fills the target from the top down: a cursor marks the next output row, and an offered source
 * row is copied for as long as the cursor maps to it. The column map is worked out once and reused
 * for the copied rows.
 */
#include "components/pictures/row_sampler.h"

#include "components/pictures/image_scale.h"

#include <cstring>

namespace orrery {

RowSampler::RowSampler(int64_t source_width, int64_t source_height, RgbImage& target)
    : source_height_(source_height), target_(target) {
    if (source_width != target.width) {
        columns_.resize(static_cast<size_t>(target.width));
        for (int64_t x = 0; x < target.width; ++x) {
            columns_[static_cast<size_t>(x)] = nearest_source(x, source_width, target.width);
        }
    }
}

bool RowSampler::wants(int64_t y) const {
    // Testing done() first keeps a row past the end out of nearest_source.
    return !done() && nearest_source(next_row_, source_height_, target_.height) == y;
}

void RowSampler::take(int64_t y, const uint8_t* rgb) {
    const size_t stride = static_cast<size_t>(target_.width) * 3;
    // Enlarging can map several output rows to one source row, hence the loop. If a wanted row is
    // skipped, the cursor stays put and later rows are ignored.
    while (wants(y)) {
        uint8_t* out = target_.pixels.data() + static_cast<size_t>(next_row_) * stride;
        if (columns_.empty()) {
            std::memcpy(out, rgb, stride);
        } else {
            for (const int64_t column : columns_) {
                const uint8_t* in = rgb + column * 3;
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out += 3;
            }
        }
        ++next_row_;
    }
}

bool RowSampler::done() const {
    return next_row_ >= target_.height;
}

} // namespace orrery
