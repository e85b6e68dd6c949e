/*
 * Checks the cached per-row samples of a shape, and the blocks rasterised with and without them,
 * against direct evaluation by the reference code. A shape's first request is only counted and its
 * second builds the profile, so the helpers and tests depend on how often and in what order they
 * ask. Rasterising a shape is a request too. Counts and profiles live in state shared by the whole
 * process, which the fixture clears around each test. The later tests cover which arguments are
 * refused and what happens when the stores of counts and profiles fill up.
 */
#include <gtest/gtest.h>

#include "reference_shape.h"
#include "render/rasterizer.h"
#include "render/row_profile.h"
#include "render/shape_plan.h"

#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace orrery;

namespace {

// A shape with fixed outline, shadow offset, blur and colours, so that tests vary only size,
// radius and opacity. With a shadow, reference::margin gives 6 + 16 + 2 = 24 for it; with opacity
// 0 it gives 2.
ShapeSpec panel(int w, int h, int r, double alpha) {
    ShapeSpec form;
    form.width = w;
    form.height = h;
    form.radius = r;
    form.outline_width = 1;
    form.shadow_offset = 6;
    form.shadow_blur = 16;
    form.shadow_alpha = alpha;
    form.top_rgb = {227, 227, 227};
    form.bottom_rgb = {214, 214, 214};
    form.outline_rgb = {60, 60, 60};
    form.backdrop = {13, 17, 23};
    return form;
}

// Makes exactly one request, with the arguments taken from the shape's own plan. Each call moves
// the request count on, so an extra call in a test changes what the next one returns.
const RowProfile* request(const ShapeSpec& form) {
    const ShapePlan plan = plan_shape(form);
    return row_profile_for(form, plan.margin, plan.straight_rows, plan.first_straight,
                           plan.last_straight, plan.corner_columns, plan.half);
}

// The profile of `form`, built by two requests.
const RowProfile* built(const ShapeSpec& form) {
    // The first result is dropped: for a new shape it is null and only counts the request. If the
    // shape has a profile already, both calls find it.
    request(form);
    return request(form);
}

// Stricter than ==: +0 and -0 differ here, while a NaN equals another with the same bits.
bool same_bits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Neither shape nor shadow reaches the pixel, so only the backdrop shows.
bool is_empty(const ShapeSample& s) {
    return s.coverage <= 0 && s.shadow <= 0;
}

// Every stored sample, middle sample and classification against direct
// evaluation of the sample rule.
void expect_profile_matches(const ShapeSpec& form, const RowProfile& profile) {
    const ShapePlan plan = plan_shape(form);
    const int32_t m = plan.margin;
    const int32_t k = plan.corner_columns;
    ASSERT_EQ(profile.samples_per_row, k);
    ASSERT_EQ(profile.samples.size(), profile.rows.size() * static_cast<size_t>(k));
    // The shape rows the profile should store, in storage order: from the top margin down to
    // top_end, then from below bottom_start to the end of the bottom margin. The rows between are
    // the straight ones, which have no entry.
    std::vector<int32_t> ys;
    for (int32_t y = -m; y < profile.top_end; ++y) {
        ys.push_back(y);
    }
    for (int32_t y = profile.bottom_start + 1; y < form.height + m; ++y) {
        ys.push_back(y);
    }
    ASSERT_EQ(profile.rows.size(), ys.size());
    // Rebuilt here in order of first appearance, row by row and left to right. The stored indices
    // must follow that same order, so this list carries over from row to row.
    std::vector<double> palette;
    // Differences are summed and checked once at the end, which keeps a broken profile from
    // printing a message for every sample.
    int mismatches = 0;
    for (size_t row = 0; row < ys.size(); ++row) {
        const int32_t y = ys[row];
        EXPECT_EQ(profile.row_index(y, m), static_cast<int32_t>(row)) << y;
        const ProfileRow& r = profile.rows[row];
        // Column k is the first one past the stored samples, and its sample stands for the middle
        // of the row. It never has a palette index, so -1 is expected.
        const ShapeSample middle = reference::sample(form, k - m, y);
        mismatches += !same_bits(r.middle.coverage, middle.coverage) ||
                      !same_bits(r.middle.shadow, middle.shadow) ||
                      !same_bits(r.middle.mix, middle.mix) || r.middle.palette_index != -1;
        // The first column with anything to draw; it stays k when the whole stored part of the row
        // is empty.
        int32_t lead = k;
        for (int32_t i = 0; i < k && lead == k; ++i) {
            if (!is_empty(reference::sample(form, i - m, y))) {
                lead = i;
            }
        }
        EXPECT_EQ(r.lead, lead) << "row " << y;
        // Steps back from k over fully covered samples without outline, so the columns from
        // run_end to k are plain fill. With k = 30 and plain fill from column 26 on, run_end is
        // 26. An empty row has lead == k and leaves run_end at k.
        int32_t run_end = k;
        while (run_end > lead) {
            const ShapeSample s = reference::sample(form, run_end - 1 - m, y);
            if (!(s.coverage >= 1 && s.mix < 0)) {
                break;
            }
            --run_end;
        }
        EXPECT_EQ(r.run_end, run_end) << "row " << y;
        for (int32_t i = 0; i < k; ++i) {
            const ShapeSample& got = profile.samples[row * static_cast<size_t>(k) + i];
            const ShapeSample want = reference::sample(form, i - m, y);
            mismatches += !same_bits(got.coverage, want.coverage) ||
                          !same_bits(got.shadow, want.shadow) || !same_bits(got.mix, want.mix);
            // Only a pixel with shadow and no coverage gets a palette index, since its look
            // depends on the shadow value alone. A partly covered edge pixel also needs its
            // coverage and mix, so it keeps -1.
            const bool pure_shadow = want.coverage <= 0 && want.shadow > 0;
            if (pure_shadow && i >= lead && i < run_end) {
                size_t index = 0;
                // Exact comparison is intended: two shadow values share an entry only if they are
                // equal, with no tolerance.
                while (index < palette.size() && palette[index] != want.shadow) {
                    ++index;
                }
                if (index == palette.size()) {
                    palette.push_back(want.shadow);
                }
                mismatches += got.palette_index != static_cast<int32_t>(index);
            } else {
                mismatches += got.palette_index != -1;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    ASSERT_EQ(profile.palette.size(), palette.size());
    ASSERT_EQ(profile.palette_opacity.size(), palette.size());
    for (size_t i = 0; i < palette.size(); ++i) {
        EXPECT_TRUE(same_bits(profile.palette[i], palette[i])) << i;
        // The same rounding as byte_of in the reference: a shadow of 0.45 gives 114.75, stored as
        // 115.
        EXPECT_EQ(profile.palette_opacity[i],
                  static_cast<uint8_t>(std::lround(std::min(palette[i], 1.0) * 255)))
            << i;
    }
}

// Compares colours and opacity exactly, with no tolerance. The call to rasterize_shape also makes
// a profile request, so each use of this helper moves the shape one step on towards having a
// profile.
bool block_matches_reference(const ShapeSpec& form) {
    std::vector<uint8_t> opacity;
    const ShapeBlock block = rasterize_shape(form, &opacity);
    const reference::Block want = reference::shape(form);
    // Checked before the loop, which indexes the rasterised block by the reference's pixel count.
    if (block.width != want.width || block.height != want.height) {
        return false;
    }
    for (size_t i = 0; i < want.pixels.size(); ++i) {
        if (block.pixels[i] != want.pixels[i] || opacity[i] != want.opacity[i]) {
            return false;
        }
    }
    return true;
}

// Clears before each test so that counts start from zero, and afterwards so that no profile is
// left for later tests in the process.
class RowProfileTest : public ::testing::Test {
protected:
    void SetUp() override { clear_row_profiles(); }
    void TearDown() override { clear_row_profiles(); }
};

TEST_F(RowProfileTest, FirstRequestCountsSecondBuildsThirdHits) {
    const ShapeSpec form = panel(400, 300, 10, 0.45);
    EXPECT_EQ(request(form), nullptr);
    EXPECT_EQ(row_profile_counts().counted_shapes, 1);
    EXPECT_EQ(row_profile_counts().profiles, 0);
    const RowProfile* second = request(form);
    ASSERT_NE(second, nullptr);
    // Building takes the shape out of the request counts; it is held in one place or the other,
    // not both.
    EXPECT_EQ(row_profile_counts().counted_shapes, 0);
    EXPECT_EQ(row_profile_counts().profiles, 1);
    // A hit returns the same object, not a rebuilt copy.
    EXPECT_EQ(request(form), second);
    expect_profile_matches(form, *second);
    EXPECT_FALSE(second->palette.empty());
}

// The rasterizer asks once per rasterisation: the first rasterisation has no
// profile, the second builds one (here with other colours), the third uses
// it; all three are exactly direct evaluation.
TEST_F(RowProfileTest, RasterisationsWithoutBuildingAndFromAProfileAgree) {
    ShapeSpec form = panel(120, 60, 8, 0.225);
    EXPECT_TRUE(block_matches_reference(form));
    EXPECT_EQ(row_profile_counts().counted_shapes, 1);
    form.top_rgb = {30, 60, 90};
    form.outline_rgb = {250, 200, 0};
    EXPECT_TRUE(block_matches_reference(form));
    EXPECT_EQ(row_profile_counts().profiles, 1);
    // A new backdrop still leaves one profile: colours are not part of what identifies it, so the
    // stored samples must not depend on them.
    form.backdrop = {200, 100, 50};
    EXPECT_TRUE(block_matches_reference(form));
    EXPECT_EQ(row_profile_counts().profiles, 1);
}

TEST_F(RowProfileTest, StraightRowsAreLeftOutUnlessTheShapeHasNone) {
    struct Case {
        const char* name;
        ShapeSpec form;
        bool straight;
    };
    const Case cases[] = {
        {"Panel", panel(400, 300, 10, 0.45), true},
        {"SquareCorners", panel(100, 50, 0, 0.45), false},
        {"NoShadow", panel(100, 50, 8, 0), true},
        {"TooShortForStraightRows", panel(60, 20, 10, 0.45), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapePlan plan = plan_shape(c.form);
        const RowProfile* profile = built(c.form);
        ASSERT_NE(profile, nullptr);
        const int32_t h = c.form.height;
        const int32_t m = plan.margin;
        if (c.straight) {
            EXPECT_EQ(profile->top_end, plan.first_straight);
            EXPECT_EQ(profile->bottom_start, plan.last_straight);
            // The rows above the straight ones plus the rows below. For example, h = 300, m = 24
            // and straight rows 40 to 280 give 64 + 43 = 107.
            EXPECT_EQ(static_cast<int32_t>(profile->rows.size()),
                      plan.first_straight + m + (h + m - 1 - plan.last_straight));
            // Both ends of the straight range are inclusive, so neither has a stored row.
            EXPECT_EQ(profile->row_index(plan.first_straight, m), -1);
            EXPECT_EQ(profile->row_index(plan.last_straight, m), -1);
        } else {
            EXPECT_EQ(profile->top_end, h + m);
            EXPECT_EQ(static_cast<int32_t>(profile->rows.size()), h + 2 * m);
        }
        // One row outside the block on either side must give -1, not an index into a neighbouring
        // row.
        EXPECT_EQ(profile->row_index(-m - 1, m), -1);
        EXPECT_EQ(profile->row_index(h + m, m), -1);
        expect_profile_matches(c.form, *profile);
        EXPECT_TRUE(block_matches_reference(c.form));
    }
}

TEST_F(RowProfileTest, WithoutShadowThePaletteIsEmptyAndTheMarginEmpty) {
    const ShapeSpec form = panel(100, 50, 8, 0);
    const ShapePlan plan = plan_shape(form);
    const RowProfile* profile = built(form);
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->palette.empty());
    for (int32_t y = -plan.margin; y < form.height + plan.margin; ++y) {
        const int32_t index = profile->row_index(y, plan.margin);
        // A straight row has no entry to check.
        if (index < 0) {
            continue;
        }
        const ProfileRow& row = profile->rows[static_cast<size_t>(index)];
        // Without a shadow the left margin columns are empty, so nothing can start before the
        // shape's own first column.
        EXPECT_GE(row.lead, plan.margin) << y;
        if (y < 0 || y >= form.height) {
            // Rows above and below the shape are empty right across, which is stored as a lead
            // equal to the number of columns.
            EXPECT_EQ(row.lead, plan.corner_columns) << y;
        }
    }
}

// A wide soft shadow has more distinct values than the lookup table serves;
// the rest are found by searching the palette.
TEST_F(RowProfileTest, LargePalettesAreSearchedBeyondTheLookupTable) {
    ShapeSpec form = panel(400, 400, 100, 0.45);
    form.shadow_offset = 0;
    form.shadow_blur = 300;
    const RowProfile* profile = built(form);
    ASSERT_NE(profile, nullptr);
    EXPECT_GT(profile->palette.size(), 700u);
    // A set drops duplicates, so equal sizes show that no shadow value was stored twice, even
    // among those found by searching.
    EXPECT_EQ(std::set<double>(profile->palette.begin(), profile->palette.end()).size(),
              profile->palette.size());
    expect_profile_matches(form, *profile);
    EXPECT_TRUE(block_matches_reference(form));
}

// Refused here are corner columns equal to half, zero corner columns, a negative margin, a zero
// width and a NaN opacity.
TEST_F(RowProfileTest, ArgumentsNoProfileAppliesToGetNoneAndAreNotCounted) {
    const ShapeSpec form = panel(100, 50, 8, 0.45);
    const ShapePlan plan = plan_shape(form);
    ShapeSpec no_width = form;
    no_width.width = 0;
    ShapeSpec nan = form;
    nan.shadow_alpha = std::numeric_limits<double>::quiet_NaN();
    // Run twice because a valid shape also gets null the first time; only a second null shows that
    // the arguments were refused.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(row_profile_for(form, plan.margin, true, plan.first_straight, plan.last_straight,
                                  plan.half, plan.half),
                  nullptr);
        EXPECT_EQ(row_profile_for(form, plan.margin, true, plan.first_straight, plan.last_straight,
                                  0, plan.half),
                  nullptr);
        EXPECT_EQ(row_profile_for(form, -1, true, plan.first_straight, plan.last_straight,
                                  plan.corner_columns, plan.half),
                  nullptr);
        EXPECT_EQ(request(no_width), nullptr);
        EXPECT_EQ(request(nan), nullptr);
    }
    EXPECT_EQ(row_profile_counts().counted_shapes, 0);
}

// -0 and +0 are one geometry: no shadow either way.
TEST_F(RowProfileTest, NegativeZeroOpacityIsTheSameGeometryAsZero) {
    const ShapeSpec positive = panel(100, 50, 8, 0.0);
    const ShapeSpec negative = panel(100, 50, 8, -0.0);
    EXPECT_EQ(request(positive), nullptr);
    // The second request differs only in the sign of zero, yet it builds, so both were counted as
    // one shape. Comparing the opacity by its bits would break this.
    EXPECT_NE(request(negative), nullptr);
    EXPECT_EQ(row_profile_counts().profiles, 1);
}

TEST_F(RowProfileTest, RequestCountsAreEmptiedAtTheFiveHundredAndThirteenthShape) {
    const ShapeSpec early = panel(30, 30, 5, 0.45);
    EXPECT_EQ(request(early), nullptr);
    // The early shape and these 511, of widths 41 to 551, make 512 different counted shapes.
    for (int i = 1; i < 512; ++i) {
        EXPECT_EQ(request(panel(40 + i, 30, 5, 0.45)), nullptr);
    }
    EXPECT_EQ(row_profile_counts().counted_shapes, 512);
    EXPECT_EQ(request(panel(40 + 512, 30, 5, 0.45)), nullptr);
    // Zero rather than one: the request that overflows the store is not left counted either.
    EXPECT_EQ(row_profile_counts().counted_shapes, 0);
    // The early shape was forgotten with the others: two more requests.
    EXPECT_EQ(request(early), nullptr);
    EXPECT_NE(request(early), nullptr);
}

TEST_F(RowProfileTest, TheHundredAndTwentyNinthProfileReplacesAllOthers) {
    for (int i = 0; i < 128; ++i) {
        // Widths 20 to 147 give 128 different shapes, each requested twice so that it is built and
        // not just counted.
        ASSERT_NE(built(panel(20 + i, 20, 5, 0.45)), nullptr) << i;
    }
    EXPECT_EQ(row_profile_counts().profiles, 128);
    const RowProfile* newest = built(panel(20 + 128, 20, 5, 0.45));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(row_profile_counts().profiles, 1);
    // The newest profile survives the clearing that made room for it, and asking again returns the
    // same object.
    EXPECT_EQ(request(panel(20 + 128, 20, 5, 0.45)), newest);
    EXPECT_EQ(request(panel(20, 20, 5, 0.45)), nullptr) << "destroyed; counted anew";
}

} // namespace
