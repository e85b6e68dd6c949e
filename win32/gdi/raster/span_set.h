// Sets of pixels as horizontal spans, so that a shape's pixels can be
// gathered from overlapping pieces and still be painted exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarn::gdi {

struct Span {
    int y;
    int x0; // first pixel
    int x1; // one past the last pixel
};

// The part of the plane a pixel set keeps: rows [first, last) and columns
// [left, right); pixels outside are dropped as they are added.
struct RowRange {
    int first;
    int last;
    int left = -(1 << 28);
    int right = 1 << 28;
};

class SpanSet {
public:
    explicit SpanSet(RowRange rows) : rows_(rows), dense_threshold_(dense_threshold(rows)) {}

    RowRange rows() const { return rows_; }
    void add(int y, int x0, int x1) {
        x0 = x0 < rows_.left ? rows_.left : x0;
        x1 = x1 > rows_.right ? rows_.right : x1;
        if (x0 >= x1 || y < rows_.first || y >= rows_.last) {
            return;
        }
        if (dense_) {
            set_bits(y, x0, x1);
            return;
        }
        // Spans that arrive in order (rows top-down, each row left to right)
        // keep the set sorted and merged as they come, so spans() need not sort.
        if (sorted_ && !spans_.empty()) {
            Span& last = spans_.back();
            if (y == last.y && x0 >= last.x0 && x0 <= last.x1) {
                last.x1 = x1 > last.x1 ? x1 : last.x1;
                return;
            }
            sorted_ = y > last.y || (y == last.y && x0 > last.x1);
        }
        spans_.push_back(Span{y, x0, x1});
        if (!sorted_ && spans_.size() >= dense_threshold_) {
            go_dense();
        }
    }
    void add_pixel(int x, int y) { add(y, x, x + 1); }

    // Sorted by row and column, with overlapping and touching spans merged.
    const std::vector<Span>& spans();
    // The same, moved out; the set is left empty.
    std::vector<Span> take_spans() {
        spans();
        std::vector<Span> out = std::move(spans_);
        spans_.clear();
        return out;
    }
    // Removes every pixel that `other` contains.
    void subtract(SpanSet& other);
    // Keeps only the pixels for which `keep(x, y)` holds.
    template <class F>
    void filter(F&& keep);

private:
    // Many spans out of order (a long path that crosses itself) would cost
    // a sort of all of them; past a threshold the set keeps one bit per
    // pixel of its rows and columns instead, so gathering stays linear in
    // the pixels added and reading the spans out linear in the area. Only
    // for areas whose bits are few next to the spans they replace.
    static size_t dense_threshold(RowRange rows);
    void go_dense();
    void set_bits(int y, int x0, int x1);
    void spans_from_bits();

    RowRange rows_;
    size_t dense_threshold_;
    std::vector<Span> spans_;
    bool sorted_ = true;
    bool dense_ = false;
    size_t row_words_ = 0;
    std::vector<uint64_t> bits_;
};

template <class F>
void SpanSet::filter(F&& keep) {
    std::vector<Span> kept;
    for (const Span& s : spans()) {
        int start = s.x0;
        for (int x = s.x0; x <= s.x1; ++x) {
            if (x == s.x1 || !keep(x, s.y)) {
                if (start < x) {
                    kept.push_back(Span{s.y, start, x});
                }
                start = x + 1;
            }
        }
    }
    spans_ = std::move(kept);
}

} // namespace tarn::gdi
