// The fast paths of scan conversion against the general ones they stand in
// for, over seeded random cases: the same pixels, in the same canonical spans.
#include "gdi/raster/cosmetic_line.h"
#include "gdi/raster/ellipse.h"
#include "gdi/raster/line_walk.h"
#include "gdi/raster/span_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace tarn::gdi;

namespace {

std::vector<std::tuple<int, int, int>> as_tuples(SpanSet& set) {
    std::vector<std::tuple<int, int, int>> out;
    for (const Span& s : set.spans()) {
        out.emplace_back(s.y, s.x0, s.x1);
    }
    return out;
}

// Sorted rows, left to right, each span maximal: what spans() promises.
std::vector<std::tuple<int, int, int>> runs_of(const std::set<std::pair<int, int>>& pixels) {
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& [y, x] : pixels) {
        if (!out.empty() && std::get<0>(out.back()) == y && std::get<2>(out.back()) == x) {
            std::get<2>(out.back()) = x + 1;
        } else {
            out.emplace_back(y, x, x + 1);
        }
    }
    return out;
}

RowRange random_rows(std::mt19937& rng) {
    std::uniform_int_distribution<int> edge(-10, 40);
    int a = edge(rng), b = edge(rng), c = edge(rng), d = edge(rng);
    return RowRange{std::min(a, b), std::max(a, b) + 1, std::min(c, d), std::max(c, d) + 1};
}

TEST(SpanSetTest, SpansInAnyOrderComeOutSortedAndMerged) {
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        const RowRange rows = random_rows(rng);
        SpanSet set(rows);
        std::set<std::pair<int, int>> pixels;
        std::uniform_int_distribution<int> coordinate(-15, 45), length(0, 6), count(0, 30);
        // Often in order, as shapes add them, sometimes not.
        const bool ordered = round % 2 == 0;
        int y = -15;
        for (int n = count(rng); n > 0; --n) {
            y = ordered ? y + (rng() % 3 == 0) : coordinate(rng);
            const int x0 = coordinate(rng), x1 = x0 + length(rng);
            set.add(y, x0, x1);
            for (int x = std::max(x0, rows.left); x < std::min(x1, rows.right); ++x) {
                if (y >= rows.first && y < rows.last) {
                    pixels.emplace(y, x);
                }
            }
        }
        ASSERT_EQ(as_tuples(set), runs_of(pixels)) << "round " << round;
    }
}

// Enough spans out of order switch the set to one bit per pixel; what comes
// out is the same, also with spans added after the switch, at the edges of
// the area and across 64-pixel words, and after subtracting or filtering.
TEST(SpanSetTest, ManySpansOutOfOrderComeOutTheSameAsFew) {
    std::mt19937 rng(29);
    for (int round = 0; round < 6; ++round) {
        // Widths either side of a word's 64 pixels; the area small enough
        // that the set turns to bits after 16384 spans.
        const int left = -70 + round * 13, width = 60 + round * 37, height = 40 + round * 9;
        const RowRange rows{-5, -5 + height, left, left + width};
        SpanSet set(rows), cut(rows);
        std::set<std::pair<int, int>> pixels, cut_pixels;
        std::uniform_int_distribution<int> row(rows.first - 3, rows.last + 2),
            column(left - 80, left + width + 10), length(0, 140);
        for (int n = 0; n < 40000; ++n) {
            const int y = row(rng), x0 = column(rng), x1 = x0 + length(rng) / (n % 7 + 1);
            const bool to_cut = n % 2 == 0;
            (to_cut ? cut : set).add(y, x0, x1);
            for (int x = std::max(x0, rows.left); x < std::min(x1, rows.right); ++x) {
                if (y >= rows.first && y < rows.last) {
                    (to_cut ? cut_pixels : pixels).emplace(y, x);
                }
            }
        }
        SCOPED_TRACE(round);
        ASSERT_EQ(as_tuples(set), runs_of(pixels));
        set.subtract(cut);
        for (const auto& p : cut_pixels) {
            pixels.erase(p);
        }
        ASSERT_EQ(as_tuples(set), runs_of(pixels));
        set.filter([](int x, int y) { return (x + y) % 3 != 0; });
        std::erase_if(pixels, [](const auto& p) { return (p.first + p.second) % 3 == 0; });
        ASSERT_EQ(as_tuples(set), runs_of(pixels));
    }
}

// Radial points on the axes through the centre, or anywhere, to reach both
// the quadrant path and the general one.
POINT radial_point(std::mt19937& rng, const Box& box) {
    std::uniform_int_distribution<int> offset(-30, 30);
    const int cx2 = box.left + box.right - 1, cy2 = box.top + box.bottom - 1; // twice the centre
    switch (rng() % 5) {
    case 0:
        if (cy2 % 2 == 0) {
            return POINT{cx2 / 2 + offset(rng), cy2 / 2};
        }
        break;
    case 1:
        if (cx2 % 2 == 0) {
            return POINT{cx2 / 2, cy2 / 2 + offset(rng)};
        }
        break;
    case 2:
        return POINT{cx2 / 2, cy2 / 2}; // the centre (rounded down)
    default:
        break;
    }
    return POINT{box.left + offset(rng), box.top + offset(rng)};
}

TEST(SweepTest, KeepSweptMatchesFilteringByContains) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> corner(-8, 30), size(1, 26);
    for (int round = 0; round < 3000; ++round) {
        const Box box{corner(rng), corner(rng), 0, 0};
        const Box full{box.left, box.top, box.left + size(rng), box.top + size(rng)};
        const EllipseGeometry ellipse(full);
        const Sweep sweep(ellipse, radial_point(rng, full), radial_point(rng, full));
        const RowRange rows = random_rows(rng);
        SpanSet fast(rows), general(rows);
        ellipse_region(full, fast);
        ellipse_region(full, general);
        // Pixels outside the ellipse too, on and around the axes.
        for (int y = full.top - 2; y < full.bottom + 2; y += 3) {
            fast.add(y, full.left - 3, full.right + 3);
            general.add(y, full.left - 3, full.right + 3);
        }
        sweep.keep_swept(fast);
        general.filter([&](int x, int y) { return sweep.contains(x, y); });
        ASSERT_EQ(as_tuples(fast), as_tuples(general))
            << "round " << round << " box " << full.left << "," << full.top << "," << full.right
            << "," << full.bottom;
    }
}

TEST(CosmeticLineTest, StraightSolidLinesMatchTheSteppedPath) {
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> coordinate(-20, 50);
    for (int round = 0; round < 3000; ++round) {
        const RowRange rows = random_rows(rng);
        POINT from{coordinate(rng), coordinate(rng)};
        POINT to{coordinate(rng), coordinate(rng)};
        switch (round % 3) {
        case 0:
            to.y = from.y;
            break;
        case 1:
            to.x = from.x;
            break;
        default:
            break; // any slope: the walk against a division per step
        }
        SpanSet fast(rows), general(rows);
        // Something already there, as when a line continues a path.
        fast.add(from.y, from.x - 2, from.x);
        general.add(from.y, from.x - 2, from.x);
        DashPattern solid_fast, solid_general;
        cosmetic_line(from, to, solid_fast, fast);
        cosmetic_line_by_steps(from, to, solid_general, general);
        ASSERT_EQ(as_tuples(fast), as_tuples(general))
            << "round " << round << " from " << from.x << "," << from.y << " to " << to.x << ","
            << to.y;
    }
}

// Lines far longer than any bitmap, seen through a small window somewhere
// along them: the walk starts deep into the line, where its remainders are
// large, and must still agree with the rule step for step.
TEST(CosmeticLineTest, LongLinesSeenThroughAWindowMatchTheSteppedPath) {
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> coordinate(-(1 << 27), 1 << 27);
    std::uniform_int_distribution<int> along(0, 1000);
    for (int round = 0; round < 2000; ++round) {
        const POINT from{coordinate(rng), coordinate(rng)};
        const POINT to{coordinate(rng), coordinate(rng)};
        // A 40 x 40 window around a point of the line.
        const double t = along(rng) / 1000.0;
        const int cx = static_cast<int>(from.x + t * (static_cast<double>(to.x) - from.x));
        const int cy = static_cast<int>(from.y + t * (static_cast<double>(to.y) - from.y));
        const RowRange window{cy - 20, cy + 20, cx - 20, cx + 20};
        SpanSet walked(window), stepped(window);
        DashPattern solid_walked, solid_stepped;
        cosmetic_line(from, to, solid_walked, walked);
        cosmetic_line_by_steps(from, to, solid_stepped, stepped);
        ASSERT_EQ(as_tuples(walked), as_tuples(stepped))
            << "round " << round << " from " << from.x << "," << from.y << " to " << to.x << ","
            << to.y;
        if (round < 20) {
            EXPECT_FALSE(as_tuples(stepped).empty()) << "the window shows part of the line";
        }
    }
}

// copy_walk writes each line's pixels straight into rows: for lines from a
// few starting points to every point of a square around them, exactly the
// pixels of the rule, and nothing else.
TEST(CosmeticLineTest, CopyWalkWritesExactlyTheLinesPixels) {
    constexpr int side = 81; // rows of the buffer; (40, 40) in the middle
    const POINT starts[] = {{40, 40}, {0, 0}, {80, 3}, {17, 80}};
    std::vector<uint32_t> rows(side * side);
    for (const POINT from : starts) {
        for (int ty = 0; ty < side; ++ty) {
            for (int tx = 0; tx < side; ++tx) {
                const POINT to{tx, ty};
                std::fill(rows.begin(), rows.end(), 0u);
                copy_walk(rows.data(), side, from, to, 1u);
                std::set<std::pair<int, int>> written;
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        if (rows[static_cast<size_t>(y) * side + x] != 0) {
                            written.insert({y, x});
                        }
                    }
                }
                SpanSet rule(RowRange{0, side, 0, side});
                DashPattern solid;
                cosmetic_line_by_steps(from, to, solid, rule);
                ASSERT_EQ(runs_of(written), as_tuples(rule))
                    << "from " << from.x << "," << from.y << " to " << tx << "," << ty;
            }
        }
    }
}

} // namespace
