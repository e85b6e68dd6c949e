// The update region against a plain reference: one flag per pixel, changed
// by seeded random additions, subtractions and clips.
#include "user/paint/update_region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tarn::test {
namespace {

constexpr int side = 48;

class Reference {
public:
    // Edges are half-open: {2, 3, 5, 4} changes the pixels x = 2 to 4 in row 3. The clamps keep
    // the index inside the vector, and an empty rectangle changes nothing.
    void set(const RECT& r, bool value) {
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, side); ++y) {
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, side); ++x) {
                pixels_[y * side + x] = value;
            }
        }
    }
    // Clears what lies outside r. An empty r has no inside, so it clears the whole square.
    void clip(const RECT& r) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) {
                    pixels_[y * side + x] = false;
                }
            }
        }
    }
    bool at(int x, int y) const { return pixels_[y * side + x]; }

private:
    std::vector<bool> pixels_ = std::vector<bool>(side * side, false);
};

// Each pixel covered once by the region's rectangles exactly where the
// reference is set, and the bounds tight around them.
void expect_same(const user::UpdateRegion& region, const Reference& reference) {
    std::vector<int> cover(side * side, 0);
    for (const RECT& r : region.rects()) {
        // These checks come before the counting loop because its index is not clamped. A failed
        // ASSERT leaves this function but not the test that called it.
        ASSERT_FALSE(user::rect_empty(r));
        ASSERT_GE(r.left, 0);
        ASSERT_GE(r.top, 0);
        ASSERT_LE(r.right, side);
        ASSERT_LE(r.bottom, side);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                ++cover[y * side + x];
            }
        }
    }
    // Starts inside out so that the first set pixel replaces all four edges: pixel (5, 7) turns
    // {48, 48, 0, 0} into {5, 7, 6, 8}. With no pixel set, zeros take its place below.
    RECT bounds{side, side, 0, 0};
    bool any = false;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            ASSERT_EQ(cover[y * side + x], reference.at(x, y) ? 1 : 0) << x << "," << y;
            if (reference.at(x, y)) {
                any = true;
                bounds =
                    RECT{std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                         std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
            }
        }
    }
    EXPECT_EQ(region.empty(), !any);
    const RECT got = region.bounds();
    if (!any) {
        bounds = RECT{0, 0, 0, 0};
    }
    EXPECT_EQ(got.left, bounds.left);
    EXPECT_EQ(got.top, bounds.top);
    EXPECT_EQ(got.right, bounds.right);
    EXPECT_EQ(got.bottom, bounds.bottom);
}

TEST(UpdateRegion, MatchesAPixelReference) {
    // With a given standard library the fixed seed repeats the same sequence, so a failing round
    // can be replayed.
    std::mt19937 random(20240611);
    // Both ends are included, so an edge can lie at 48, just past the last pixel.
    std::uniform_int_distribution<int> coordinate(0, side);
    std::uniform_int_distribution<int> operation(0, 9);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        user::UpdateRegion region;
        Reference reference;
        for (int step = 0; step < 60; ++step) {
            int x1 = coordinate(random), x2 = coordinate(random);
            int y1 = coordinate(random), y2 = coordinate(random);
            // Sorting the draws keeps the rectangle from being inverted; equal draws make it
            // empty, which is a case under test too.
            const RECT r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            const int op = operation(random);
            // Of the ten values, 0 to 5 add, 6 to 8 subtract and 9 clips.
            if (op < 6) {
                region.add(r);
                reference.set(r, true);
            } else if (op < 9) {
                region.subtract(r);
                reference.set(r, false);
            } else {
                region.clip(r);
                reference.clip(r);
            }
            if (step % 7 == 0) { // reading settles the additions; not reading lets them pile up
                expect_same(region, reference);
            }
        }
        // The last check inside the loop falls at step 56, so this one takes in steps 57 to 59.
        expect_same(region, reference);
        region.clear();
        expect_same(region, Reference{});
    }
}

} // namespace
} // namespace tarn::test
