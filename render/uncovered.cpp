/*
 * Cuts the whole box into horizontal bands at the covers' top and bottom edges, so that a cover
 * spans a band's full height or none of it. In each band a sweep from left to right turns the gaps
 * between covers into boxes. A gap with the same columns as a box that ends at the band's top
 * lengthens that box instead of starting another.
 */
#include "render/uncovered.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orrery {

std::vector<Box> uncovered_parts(const Box& whole, std::span<const Box> covers) {
    std::vector<Box> out;
    if (whole.empty()) {
        return out;
    }
    std::vector<Box> cut;
    std::vector<int64_t> edges{whole.top, whole.bottom};
    for (const Box& c : covers) {
        // Clipping keeps the edges inside the whole box, and covers that miss it add no bands.
        const Box inside = c.intersect(whole);
        if (!inside.empty()) {
            cut.push_back(inside);
            edges.push_back(inside.top);
            edges.push_back(inside.bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // The boxes that reach the band's top, from left to right: a box of the
    // same columns in the band extends one of them.
    std::vector<size_t> open, next_open;
    std::vector<std::pair<int64_t, int64_t>> covered;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int64_t top = edges[i], bottom = edges[i + 1];
        covered.clear();
        for (const Box& c : cut) {
            if (c.top <= top && bottom <= c.bottom) {
                covered.emplace_back(c.left, c.right);
            }
        }
        std::sort(covered.begin(), covered.end());
        next_open.clear();
        size_t above = 0;
        auto add = [&](int64_t left, int64_t right) {
            if (left >= right) {
                return;
            }
            // Gaps arrive with rising left edges, so this index never has to move back within a
            // band.
            while (above < open.size() && out[open[above]].left < left) {
                ++above;
            }
            if (above < open.size() && out[open[above]].left == left &&
                out[open[above]].right == right) {
                out[open[above]].bottom = bottom;
                next_open.push_back(open[above]);
                return;
            }
            out.push_back(Box{left, top, right, bottom});
            next_open.push_back(out.size() - 1);
        };
        int64_t x = whole.left;
        for (const auto& [left, right] : covered) {
            add(x, left);
            // The maximum matters for nested covers: after 0 to 8, a range 2 to 5 must not pull x
            // back to 5.
            x = std::max(x, right);
        }
        add(x, whole.right);
        std::swap(open, next_open);
    }
    return out;
}

} // namespace orrery
