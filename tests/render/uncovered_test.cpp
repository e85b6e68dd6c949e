// The uncovered parts of a box: checked pixel by pixel against the covers,
// and for the shape of the answer (disjoint, inside, joined where it can be).
#include "render/uncovered.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orrery;

namespace {

struct Case {
    const char* name;
    Box whole;
    std::vector<Box> covers;
    size_t boxes; // how many boxes the answer has once joined
};

// The counts follow from cutting the rest into horizontal bands and joining equal spans of
// neighbouring bands. For the two overlapping covers the bands start at y = 0, 2, 4, 7 and 9 and
// hold 1, 2, 2, 2 and 1 spans; 0-2 joins across y = 4 and 10-12 across y = 7, so 8 spans become 6
// boxes.
const Case cases[] = {
    {"nothing covered", {0, 0, 10, 8}, {}, 1},
    {"all covered", {0, 0, 10, 8}, {{-5, -5, 20, 20}}, 0},
    {"a hole in the middle", {0, 0, 10, 8}, {{3, 2, 6, 5}}, 4},
    {"a cover beyond the box", {0, 0, 10, 8}, {{20, 20, 30, 30}}, 1},
    {"an empty cover", {0, 0, 10, 8}, {{4, 4, 4, 9}}, 1},
    {"a left column", {0, 0, 10, 8}, {{0, 0, 4, 8}}, 1},
    {"two overlapping covers", {0, 0, 12, 10}, {{2, 2, 7, 7}, {5, 4, 10, 9}}, 6},
    {"a cross, as a panel's cover", {0, 0, 20, 20}, {{1, 5, 19, 15}, {5, 1, 15, 19}}, 8},
    {"side by side", {0, 0, 12, 6}, {{1, 1, 5, 5}, {7, 1, 11, 5}}, 5},
    {"an empty box", {3, 3, 3, 9}, {{0, 0, 1, 1}}, 0},
    {"off the origin", {-40, -30, -20, -10}, {{-35, -25, -30, -15}}, 4},
};

TEST(UncoveredParts, AreThePixelsNoCoverHoldsInDisjointJoinedBoxes) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Box> parts = uncovered_parts(c.whole, c.covers);
        // The scan goes two pixels past each side, so a part that sticks out of the box is caught
        // and an empty box still has pixels to check.
        for (int64_t y = c.whole.top - 2; y < c.whole.bottom + 2; ++y) {
            for (int64_t x = c.whole.left - 2; x < c.whole.right + 2; ++x) {
                bool covered = false;
                for (const Box& cover : c.covers) {
                    covered = covered || cover.contains(x, y);
                }
                // Counted, not flagged: 0 shows a gap and 2 an overlap, so one comparison checks
                // both.
                int holding = 0;
                for (const Box& part : parts) {
                    holding += part.contains(x, y);
                }
                const int expected = c.whole.contains(x, y) && !covered ? 1 : 0;
                EXPECT_EQ(holding, expected) << x << "," << y;
            }
        }
        // An empty part holds no pixel, so the scan above cannot notice it.
        for (const Box& part : parts) {
            EXPECT_FALSE(part.empty());
        }
        EXPECT_EQ(parts.size(), c.boxes);
    }
}

} // namespace
