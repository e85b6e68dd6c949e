/*
 * Draws one shape row by row into a pixel array and a parallel opacity array. rasterize_shape()
 * sizes both arrays from the plan and hands them to a Rasterizer, whose run() sends each row one
 * of three ways: straight rows are built from prepared columns, rows without middle runs are
 * sampled pixel by pixel, and the rest go through corner_row(), which uses a cached profile when
 * there is one. The profile belongs to the cache in row_profile.cpp, so that cache must not be
 * emptied during a run.
 */
#include "render/rasterizer.h"

#include "render/kernels/kernels.h"
#include "render/row_profile.h"
#include "render/shape_compose.h"
#include "render/shape_plan.h"
#include "render/shape_sample.h"
#include "render/small_buffer.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace orrery {

namespace {

// Margins up to this width, and outline rings up to this width, keep their
// precomputed columns on the stack.
constexpr size_t stack_margin = 128;
constexpr size_t stack_outline = 64;
// Palettes up to this size keep their colours on the stack.
constexpr size_t stack_palette = 256;

constexpr uint8_t opaque = 255;

// One block row. Every column written is also written at its mirror image:
// the shape and its shadow are symmetric about the vertical centre line.
class Row {
public:
    Row(uint32_t* pixels, uint8_t* bytes, int32_t width)
        : pixels_(pixels), bytes_(bytes), width_(width) {}

    // With width 7, column 1 is repeated at column 5, and column 3 is its own mirror, written
    // twice with the same value.
    void put(int32_t x, uint32_t pixel, uint8_t byte) {
        const int32_t mirror = width_ - 1 - x;
        pixels_[x] = pixel;
        pixels_[mirror] = pixel;
        bytes_[x] = byte;
        bytes_[mirror] = byte;
    }

    // Columns first .. first + count - 1, not mirrored.
    void fill(int32_t first, int32_t count, uint32_t pixel, uint8_t byte) {
        // A negative count would turn into a huge one in the unsigned conversions below.
        if (count <= 0) {
            return;
        }
        fill_pixels(pixels_ + first, static_cast<uint64_t>(count), pixel);
        std::memset(bytes_ + first, byte, static_cast<size_t>(count));
    }

    uint32_t* pixels() { return pixels_; }
    uint8_t* bytes() { return bytes_; }

private:
    uint32_t* pixels_;
    uint8_t* bytes_;
    int32_t width_;
};

// What a straight row needs besides its fill: the margin columns, which are
// the same in every straight row, and the outline ramp.
class StraightColumns {
public:
    StraightColumns(const ShapeSpec& form, const ShapePlan& plan)
        : margin_(static_cast<size_t>(plan.margin)), left_pixels_(margin_), right_pixels_(margin_),
          left_bytes_(margin_), right_bytes_(margin_), ramp_(static_cast<size_t>(plan.outline)) {
        const int32_t m = plan.margin;
        // The right margin holds the same values in reverse, ready for a plain copy. With m = 3, i
        // = 0 is 2.5 pixels from the side and lands in right column 2; i = 2 is 0.5 away and lands
        // in 0.
        for (int32_t i = 0; i < m; ++i) {
            // From the column centre to the side, which the shadow shares.
            const double d = static_cast<double>(m - i) - 0.5;
            const double shadow = effective_shadow_alpha(form) > 0 ? shadow_at(form, d) : 0.0;
            const uint32_t pixel = pack_rgb(shadowed_backdrop(form, shadow));
            const uint8_t byte = opacity_byte(shadow);
            left_pixels_[static_cast<size_t>(i)] = pixel;
            left_bytes_[static_cast<size_t>(i)] = byte;
            right_pixels_[static_cast<size_t>(m - 1 - i)] = pixel;
            right_bytes_[static_cast<size_t>(m - 1 - i)] = byte;
        }
        const int32_t b = plan.outline;
        // Weight of the outline colour from the outer column inwards: b = 2 gives 0.75, then 0.25.
        // With b = 0 the loop body, and so the division, never runs.
        for (int32_t k = 0; k < b; ++k) {
            ramp_[static_cast<size_t>(k)] =
                std::clamp((static_cast<double>(b - k) - 0.5) / b, 0.0, 1.0);
        }
    }

    // Only the margins can be copied whole: the ring and the middle depend on the fill, which is
    // looked up for each row. With m = 3, b = 2 and a block width of 20, the ring takes columns 3,
    // 4 and their mirrors 16, 15, and the fill the 10 columns from 5 to 14.
    void write(Row& row, const ShapeSpec& form, const ShapePlan& plan, Rgb fill) {
        const int32_t m = plan.margin;
        const int32_t b = plan.outline;
        const int32_t ow = plan.block_width;
        std::memcpy(row.pixels(), left_pixels_.data(), margin_ * sizeof(uint32_t));
        std::memcpy(row.pixels() + ow - m, right_pixels_.data(), margin_ * sizeof(uint32_t));
        std::memcpy(row.bytes(), left_bytes_.data(), margin_);
        std::memcpy(row.bytes() + ow - m, right_bytes_.data(), margin_);
        for (int32_t k = 0; k < b; ++k) {
            const uint32_t pixel =
                pack_rgb(mix_rgb(fill, form.outline_rgb, ramp_[static_cast<size_t>(k)]));
            row.put(m + k, pixel, opaque);
        }
        row.fill(m + b, ow - 2 * m - 2 * b, pack_rgb(fill), opaque);
    }

private:
    // Stays ahead of the buffers, which take their length from it: members are initialised in
    // declaration order.
    size_t margin_;
    SmallBuffer<uint32_t, stack_margin> left_pixels_;
    SmallBuffer<uint32_t, stack_margin> right_pixels_;
    SmallBuffer<uint8_t, stack_margin> left_bytes_;
    SmallBuffer<uint8_t, stack_margin> right_bytes_;
    SmallBuffer<double, stack_outline> ramp_;
};

// A profile's palette as pixels over this form's backdrop.
class PaletteColours {
public:
    // The colours are worked out afresh for each rasterizer because a profile is shared by forms
    // that differ only in colour. Without a profile the buffer is empty and must not be indexed.
    PaletteColours(const ShapeSpec& form, const RowProfile* profile)
        : colours_(profile != nullptr ? profile->palette.size() : 0) {
        for (size_t i = 0; i < colours_.size(); ++i) {
            colours_[i] = pack_rgb(shadowed_backdrop(form, profile->palette[i]));
        }
    }
    uint32_t operator[](int32_t index) { return colours_[static_cast<size_t>(index)]; }

private:
    SmallBuffer<uint32_t, stack_palette> colours_;
};

class Rasterizer {
public:
    // Null is a normal answer from row_profile_for(), which builds nothing on a shape's first
    // request; corner rows are then sampled directly.
    Rasterizer(const ShapeSpec& form, const ShapePlan& plan, uint32_t* pixels, uint8_t* bytes)
        : form_(form), plan_(plan), pixels_(pixels), bytes_(bytes),
          profile_(plan.middle_runs
                       ? row_profile_for(form, plan.margin, plan.straight_rows, plan.first_straight,
                                         plan.last_straight, plan.corner_columns, plan.half)
                       : nullptr),
          palette_(form, profile_) {}

    void run() {
        const int32_t m = plan_.margin;
        std::optional<StraightColumns> straight;
        if (plan_.straight_rows) {
            straight.emplace(form_, plan_);
        }
        for (int32_t block_y = 0; block_y < plan_.block_height; ++block_y) {
            const size_t offset =
                static_cast<size_t>(block_y) * static_cast<size_t>(plan_.block_width);
            Row row(pixels_ + offset, bytes_ + offset, plan_.block_width);
            const int32_t y = block_y - m;
            const Rgb fill = row_fill(form_, y);
            if (straight && plan_.first_straight <= y && y <= plan_.last_straight) {
                straight->write(row, form_, plan_, fill);
            } else if (!plan_.middle_runs) {
                sampled_columns(row, y, fill, 0, plan_.half);
            } else {
                corner_row(row, y, fill);
            }
        }
    }

private:
    // Columns first .. end - 1 by the sample and composition rules, mirrored.
    void sampled_columns(Row& row, int32_t y, Rgb fill, int32_t first, int32_t end) {
        const int32_t m = plan_.margin;
        for (int32_t x = first; x < end; ++x) {
            const ShapeSample sample = sample_shape(form_, x - m, y);
            row.put(x, compose_pixel(form_, sample, fill), sample_opacity(sample));
        }
    }

    // Columns 0 .. K - 1 from a profile row, mirrored.
    void profiled_columns(Row& row, int32_t index, Rgb fill) {
        const ProfileRow& profile_row = profile_->rows[static_cast<size_t>(index)];
        const int32_t k = profile_->samples_per_row;
        const ShapeSample* samples =
            profile_->samples.data() + static_cast<size_t>(index) * static_cast<size_t>(k);
        const uint32_t backdrop = pack_rgb(form_.backdrop);
        // Three zones: with lead 2, run_end 9 and k 12, columns 0 and 1 are bare backdrop, 2 to 8
        // come from the samples and 9 to 11 are plain fill.
        for (int32_t x = 0; x < profile_row.lead; ++x) {
            row.put(x, backdrop, 0);
        }
        for (int32_t x = profile_row.lead; x < profile_row.run_end; ++x) {
            const ShapeSample& sample = samples[x];
            // A palette column is pure shadow, so its colour does not depend on the row's fill and
            // was worked out beforehand; the others are composed with this row's fill.
            if (sample.palette_index >= 0) {
                row.put(x, palette_[sample.palette_index],
                        profile_->palette_opacity[static_cast<size_t>(sample.palette_index)]);
            } else {
                row.put(x, compose_pixel(form_, sample, fill), sample_opacity(sample));
            }
        }
        const uint32_t inside = pack_rgb(fill);
        for (int32_t x = profile_row.run_end; x < k; ++x) {
            row.put(x, inside, opaque);
        }
    }

    // A negative index stands for no profile or no such row in it; the same columns 0 to K - 1 are
    // then sampled.
    void left_part(Row& row, int32_t y, int32_t index, Rgb fill) {
        if (index >= 0) {
            profiled_columns(row, index, fill);
        } else {
            sampled_columns(row, y, fill, 0, plan_.corner_columns);
        }
    }

    // A row that is not straight, when middle runs are available.
    void corner_row(Row& row, int32_t y, Rgb fill) {
        const int32_t k = plan_.corner_columns;
        const int32_t m = plan_.margin;
        const bool interior = interior_row(form_, plan_, y);
        const int32_t index = profile_ != nullptr ? profile_->row_index(y, m) : -1;

        // A profile without this row leaves uniform false, so the middle is not drawn from the
        // unset sample.
        bool uniform = false;
        ShapeSample middle;
        if (index >= 0) {
            const ProfileRow& profile_row = profile_->rows[static_cast<size_t>(index)];
            middle = profile_row.middle;
            uniform = profile_row.uniform;
        } else if (profile_ == nullptr) {
            middle = sample_shape(form_, k - m, y);
            uniform = middle_run_uniform(form_, plan_, middle, y);
        }

        // One colour covers the middle: a block width of 100 and k = 20 give the 60 columns from
        // 20 to 79. left_part() then writes 0 to 19 and, by mirroring, 80 to 99.
        if (uniform) {
            if (interior) {
                row.fill(k, plan_.block_width - 2 * k, pack_rgb(fill), opaque);
            } else {
                row.fill(k, plan_.block_width - 2 * k, compose_pixel(form_, middle, fill),
                         sample_opacity(middle));
            }
            left_part(row, y, index, fill);
            return;
        }
        // Pixel by pixel.
        if (interior) {
            // This fill is not mirrored, so left_part() follows it and has the last word on any
            // column both reach.
            row.fill(k, plan_.right_zone - k, pack_rgb(fill), opaque);
            left_part(row, y, index, fill);
            return;
        }
        left_part(row, y, index, fill);
        sampled_columns(row, y, fill, k, plan_.half);
    }

    const ShapeSpec& form_;
    const ShapePlan& plan_;
    uint32_t* pixels_;
    uint8_t* bytes_;
    // Must precede palette_, whose initialiser reads it.
    const RowProfile* profile_;
    PaletteColours palette_;
};

} // namespace

ShapeBlock rasterize_shape(const ShapeSpec& form, std::vector<uint8_t>* opacity) {
    if (!shape_block_fits(form)) {
        if (opacity != nullptr) {
            opacity->clear();
        }
        return {};
    }
    const ShapePlan plan = plan_shape(form);
    const size_t count =
        static_cast<size_t>(plan.block_width) * static_cast<size_t>(plan.block_height);
    ShapeBlock block;
    block.width = plan.block_width;
    block.height = plan.block_height;
    // The pixels start uninitialised and a reused opacity vector keeps old bytes after resize(),
    // so every row must write each of its columns.
    block.pixels = std::make_unique_for_overwrite<uint32_t[]>(count);

    std::vector<uint8_t> own_bytes;
    std::vector<uint8_t>& bytes = opacity != nullptr ? *opacity : own_bytes;
    bytes.resize(count);

    Rasterizer(form, plan, block.pixels.get(), bytes.data()).run();
    return block;
}

} // namespace orrery
