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

} // namespace tarn::xlayer
