// Spans as the set of pixels they cover, for comparing fills pixel by pixel.
#pragma once

#include "graphics/spans.h"

#include <set>
#include <utility>

namespace tarn::test {

using SpanPixels = std::set<std::pair<int, int>>;

// Cut to the box a test draws in; far coordinates still work.
inline constexpr xlayer::SpanLimits everywhere{-1000, -1000, 1000, 1000};

inline SpanPixels pixels_of(const xlayer::SpanList& spans) {
    SpanPixels out;
    for (const xlayer::Span& s : spans) {
        for (int x = s.left; x < s.right; ++x) {
            out.insert({x, s.y});
        }
    }
    return out;
}

} // namespace tarn::test
