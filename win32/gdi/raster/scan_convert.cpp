#include "gdi/raster/scan_convert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarn::gdi {
namespace {

constexpr double coordinate_limit = 1 << 28;

struct Crossing {
    double x;
    int direction;
};

} // namespace

int clamp_coordinate(double v) {
    return static_cast<int>(std::clamp(v, -coordinate_limit, coordinate_limit));
}

namespace {

// A non-horizontal polygon edge from `a` to `b` and the rows it crosses:
// those with a <= y < b (top to bottom), sampled at the pixel centre row.
struct Edge {
    PointD a, b;
    int first_row, end_row;
    int direction; // +1 downwards, -1 upwards
};

std::vector<Edge> edges_of(const PointD* points, size_t count) {
    std::vector<Edge> edges;
    edges.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const PointD& a = points[i];
        const PointD& b = points[(i + 1) % count];
        bool down = b.y > a.y;
        int first_row = clamp_coordinate(std::ceil(down ? a.y : b.y));
        int end_row = clamp_coordinate(std::ceil(down ? b.y : a.y));
        if (first_row < end_row) { // an edge between two pixel rows crosses none
            edges.push_back(Edge{a, b, first_row, end_row, down ? 1 : -1});
        }
    }
    // By the first row they cross, so that a sweep down the rows meets them in order.
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.first_row < r.first_row; });
    return edges;
}

} // namespace

// A sweep down the rows with the edges that cross the current row only, so the
// cost follows the rows and crossings drawn, not rows times edges.
void fill_polygon(const PointD* points, size_t count, FillRule rule, SpanSet& out) {
    if (count < 3) {
        return;
    }
    std::vector<Edge> edges = edges_of(points, count);
    if (edges.empty()) {
        return;
    }
    int top = edges.front().first_row, bottom = top;
    for (const Edge& e : edges) {
        bottom = std::max(bottom, e.end_row);
    }
    RowRange rows = out.rows();
    int first = std::max(rows.first, top);
    int last = std::min(rows.last, bottom);
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    size_t next = 0;
    for (int y = first; y < last; ++y) {
        while (next < edges.size() && edges[next].first_row <= y) {
            active.push_back(&edges[next++]);
        }
        std::erase_if(active, [y](const Edge* e) { return e->end_row <= y; });
        crossings.clear();
        for (const Edge* e : active) {
            const PointD& a = e->a;
            const PointD& b = e->b;
            double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            crossings.push_back(Crossing{x, e->direction});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            bool inside = rule == FillRule::alternate ? (i % 2 == 0) : winding != 0;
            if (inside) {
                out.add(y, clamp_coordinate(std::ceil(crossings[i].x)),
                        clamp_coordinate(std::ceil(crossings[i + 1].x)));
            }
        }
    }
}

void fill_disc(PointD centre, double radius, SpanSet& out) {
    RowRange rows = out.rows();
    int first = std::max(rows.first, clamp_coordinate(std::ceil(centre.y - radius)));
    int last = std::min(rows.last, clamp_coordinate(std::ceil(centre.y + radius)));
    for (int y = first; y < last; ++y) {
        double dy = y - centre.y;
        double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        out.add(y, clamp_coordinate(std::ceil(centre.x - half)),
                clamp_coordinate(std::ceil(centre.x + half)));
    }
}

} // namespace tarn::gdi
