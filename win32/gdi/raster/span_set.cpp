/*
 * Keeps a set of pixels either as a list of spans, half-open in x, or as one bit per pixel of the
 * area `rows_` bounds, and converts between the two. go_dense moves the listed spans into the
 * bitmap through set_bits; spans() turns the bits back into a list, or sorts and merges the list
 * already there. Subtraction takes both sets in that ordered form, so one forward pass is enough.
 */
#include "gdi/raster/span_set.h"

#include <algorithm>
#include <cstdint>

namespace tarn::gdi {

namespace {

// The largest area, in pixels, kept as bits: 16 MiB of them.
constexpr int64_t largest_dense_area = int64_t{1} << 27;
// Fewer spans than this are sorted, whatever the area.
constexpr size_t fewest_dense_spans = 16384;

// `bit` must be in 0..63, since a shift by 64 is undefined.
uint64_t bits_from(int bit) {
    return ~uint64_t{0} << bit;
}

} // namespace

// SIZE_MAX stands for "stay with the list". An area of 1000 rows by 2000 columns gives 31250
// spans; 640 by 480 gives only 4800 words, so the minimum of 16384 applies.
size_t SpanSet::dense_threshold(RowRange rows) {
    const int64_t area = (int64_t{rows.last} - rows.first) * (int64_t{rows.right} - rows.left);
    if (area <= 0 || area > largest_dense_area) {
        return SIZE_MAX;
    }
    // Reading the bits out costs a pass over area / 64 words: worth it once
    // the spans outnumber those words.
    return std::max(fewest_dense_spans, static_cast<size_t>(area / 64));
}

void SpanSet::go_dense() {
    const int64_t width = int64_t{rows_.right} - rows_.left;
    row_words_ = static_cast<size_t>((width + 63) / 64);
    bits_.assign(row_words_ * static_cast<size_t>(rows_.last - rows_.first), 0);
    dense_ = true;
    for (const Span& s : spans_) {
        set_bits(s.y, s.x0, s.x1);
    }
    spans_.clear();
    spans_.shrink_to_fit();
    sorted_ = true;
}

// Needs x0 < x1 and a span within `rows_`; nothing is checked here. Offsets 60 to 70 set bits
// 60..63 of word 0 and bits 0..5 of word 1.
void SpanSet::set_bits(int y, int x0, int x1) {
    uint64_t* row = bits_.data() + static_cast<size_t>(y - rows_.first) * row_words_;
    const int64_t first = int64_t{x0} - rows_.left, end = int64_t{x1} - rows_.left; // [first, end)
    const size_t w0 = static_cast<size_t>(first / 64), w1 = static_cast<size_t>((end - 1) / 64);
    const uint64_t head = bits_from(static_cast<int>(first % 64));
    const uint64_t tail = ~uint64_t{0} >> (63 - static_cast<int>((end - 1) % 64));
    if (w0 == w1) {
        row[w0] |= head & tail;
        return;
    }
    row[w0] |= head;
    for (size_t w = w0 + 1; w < w1; ++w) {
        row[w] = ~uint64_t{0};
    }
    row[w1] |= tail;
}

// Runs of set bits, row by row, left to right: sorted and merged.
void SpanSet::spans_from_bits() {
    spans_.clear();
    const int rows = rows_.last - rows_.first;
    const int64_t width = int64_t{rows_.right} - rows_.left;
    for (int r = 0; r < rows; ++r) {
        const uint64_t* row = bits_.data() + static_cast<size_t>(r) * row_words_;
        int64_t start = -1;
        for (size_t w = 0; w < row_words_; ++w) {
            uint64_t word = row[w];
            int64_t base = static_cast<int64_t>(w) * 64;
            // Each pass finds the next change between clear and set bits.
            int bit = 0;
            while (bit < 64) {
                // Outside a run this looks for a set bit, inside one for a clear bit. Bits 2..4
                // open a run at 2 and close it at 5; an open run carries over into the next word.
                uint64_t looking = (start < 0 ? word : ~word) & bits_from(bit);
                if (looking == 0) {
                    break;
                }
                bit = __builtin_ctzll(looking);
                if (start < 0) {
                    start = base + bit;
                } else {
                    spans_.push_back(Span{r + rows_.first, static_cast<int>(start + rows_.left),
                                          static_cast<int>(base + bit + rows_.left)});
                    start = -1;
                }
            }
        }
        // A run up to the last column meets no clear bit when the width is a multiple of 64.
        if (start >= 0) {
            spans_.push_back(Span{r + rows_.first, static_cast<int>(start + rows_.left),
                                  static_cast<int>(width + rows_.left)});
        }
    }
    bits_.clear();
    bits_.shrink_to_fit();
    dense_ = false;
    sorted_ = true;
}

const std::vector<Span>& SpanSet::spans() {
    if (dense_) {
        spans_from_bits();
    }
    if (sorted_) {
        return spans_;
    }
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    size_t out = 0;
    for (size_t i = 0; i < spans_.size(); ++i) {
        // Touching spans merge too: [2,5) and [5,9) become [2,9).
        if (out > 0 && spans_[out - 1].y == spans_[i].y && spans_[i].x0 <= spans_[out - 1].x1) {
            spans_[out - 1].x1 = std::max(spans_[out - 1].x1, spans_[i].x1);
        } else {
            spans_[out++] = spans_[i];
        }
    }
    spans_.resize(out);
    sorted_ = true;
    return spans_;
}

void SpanSet::subtract(SpanSet& other) {
    const std::vector<Span>& mine = spans();
    const std::vector<Span>& cut = other.spans();
    std::vector<Span> result;
    size_t j = 0;
    for (const Span& s : mine) {
        // `j` passes only cuts that end before this span, as a longer one may also reach the next
        // span.
        while (j < cut.size() && (cut[j].y < s.y || (cut[j].y == s.y && cut[j].x1 <= s.x0))) {
            ++j;
        }
        int x = s.x0;
        for (size_t k = j; k < cut.size() && cut[k].y == s.y && cut[k].x0 < s.x1; ++k) {
            if (cut[k].x0 > x) {
                result.push_back(Span{s.y, x, cut[k].x0});
            }
            x = std::max(x, cut[k].x1);
        }
        if (x < s.x1) {
            result.push_back(Span{s.y, x, s.x1});
        }
    }
    // The pieces come out in order and disjoint, so `sorted_` stays true.
    spans_ = std::move(result);
}

} // namespace tarn::gdi
