#include "graphics/polygon_spans.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tarn::xlayer {
namespace {

// An edge from its upper end (y0) to its lower end (y1 > y0); `up` when the
// polygon runs from the lower end to the upper one.
struct Edge {
    int64_t x0, y0, x1, y1;
    int direction;
};

struct Crossing {
    int64_t column; // the first pixel centre at or right of the crossing
    int direction;
    bool operator<(const Crossing& o) const { return column < o.column; }
};

// Rounds num / den up; den > 0.
int64_t ceil_div(__int128 num, __int128 den) {
    __int128 q = num / den;
    if (num % den != 0 && num > 0) {
        ++q;
    }
    return static_cast<int64_t>(std::clamp<__int128>(q, INT64_MIN / 2, INT64_MAX / 2));
}

} // namespace

SpanList polygon_spans(std::span<const POINT> vertices, bool winding, const SpanLimits& limits) {
    SpanList spans;
    std::vector<Edge> edges;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const POINT& a = vertices[i];
        const POINT& b = vertices[(i + 1) % vertices.size()];
        if (a.y == b.y) {
            continue; // a horizontal edge crosses no row's centres
        }
        Edge e = a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1};
        edges.push_back(e);
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
    }
    if (edges.empty()) {
        return spans;
    }
    // Rows y with y0 <= y < y1 cross an edge: the centre row just below a
    // vertex belongs to the edge below it, so a horizontal top edge is in
    // and a horizontal bottom edge is out.
    int64_t first = std::max<int64_t>(top, limits.top);
    int64_t last = std::min<int64_t>(bottom, limits.bottom); // exclusive
    std::vector<Crossing> crossings;
    for (int64_t y = first; y < last; ++y) {
        crossings.clear();
        for (const Edge& e : edges) {
            if (e.y0 <= y && y < e.y1) {
                // x at row y: x0 + (y - y0)(x1 - x0) / (y1 - y0), exactly. A
                // centre exactly on the edge counts as right of it.
                __int128 num = __int128{e.x0} * (e.y1 - e.y0) + __int128{y - e.y0} * (e.x1 - e.x0);
                crossings.push_back(Crossing{ceil_div(num, e.y1 - e.y0), e.direction});
            }
        }
        std::sort(crossings.begin(), crossings.end());
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].direction : 1;
            bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) {
                continue;
            }
            int64_t left = std::max<int64_t>(crossings[i].column, limits.left);
            int64_t right = std::min<int64_t>(crossings[i + 1].column, limits.right);
            if (left >= right) {
                continue;
            }
            if (!spans.empty() && spans.back().y == y && spans.back().right == left) {
                spans.back().right = static_cast<int32_t>(right);
            } else {
                spans.push_back(Span{static_cast<int32_t>(y), static_cast<int32_t>(left),
                                     static_cast<int32_t>(right)});
            }
        }
    }
    return spans;
}

} // namespace tarn::xlayer
