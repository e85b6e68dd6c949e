// Filled shapes as rows of pixels: the pixels a fill covers, computed in
// the layer so that they are the same on every GDI.
#pragma once

#include <cstdint>
#include <vector>

namespace tarn::xlayer {

// The pixels [left, right) of row y.
struct Span {
    int32_t y;
    int32_t left, right;

    bool operator==(const Span&) const = default;
};

// The rows and columns a fill is computed for: shapes are cut to this box
// ([left, right) x [top, bottom)), so that huge coordinates cost no more
// than the drawable they are drawn on.
struct SpanLimits {
    int32_t left, top, right, bottom;
};

// Spans in order of rows, each row's spans from left to right and disjoint.
using SpanList = std::vector<Span>;

// Appends [left, right) of row y, which lies right of every span so far,
// joined to the last span where the two touch.
inline void add_span(SpanList& spans, int64_t y, int64_t left, int64_t right) {
    if (!spans.empty() && spans.back().y == y && spans.back().right == left) {
        spans.back().right = static_cast<int32_t>(right);
    } else {
        spans.push_back(
            Span{static_cast<int32_t>(y), static_cast<int32_t>(left), static_cast<int32_t>(right)});
    }
}

// Appends the runs of pixels x in [from, to) of row y for which inside(x)
// holds.
template <typename Inside>
void add_runs(SpanList& spans, int64_t y, int64_t from, int64_t to, Inside inside) {
    bool running = false;
    int64_t run = 0;
    for (int64_t x = from; x < to; ++x) {
        const bool in = inside(x);
        if (in && !running) {
            run = x;
            running = true;
        } else if (!in && running) {
            add_span(spans, y, run, x);
            running = false;
        }
    }
    if (running) {
        add_span(spans, y, run, to);
    }
}

} // namespace tarn::xlayer
