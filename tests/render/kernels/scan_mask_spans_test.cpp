/*
 * Checks the scan that turns a block of opacity bytes into spans of visible columns, row by row.
 * Hand-written rows are expanded into whole blocks and run through the scalar, AVX2 and
 * dispatching functions, each compared with spans worked out from the same case. A second test
 * feeds seeded random blocks to the scalar and AVX2 functions and requires equal results, order
 * included. The expected spans are half-open: the end is the column after the last visible one.
 */
#include <gtest/gtest.h>

#include "render/kernels/variants.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace orrery;

namespace orrery {
// For readable failures.
std::ostream& operator<<(std::ostream& out, const MaskSpan& span) {
    return out << "(" << span.row << ", " << span.start << ", " << span.end << ")";
}
} // namespace orrery

namespace {

using ScanFunction = void (*)(const uint8_t*, int32_t, int32_t, std::vector<MaskSpan>&);

struct ScanVariant {
    const char* name;
    ScanFunction scan;
    bool needs_avx2;
};

void PrintTo(const ScanVariant& variant, std::ostream* out) {
    *out << variant.name;
}

const ScanVariant scalar{"scalar", scan_mask_spans_scalar, false};
const ScanVariant avx2{"avx2", scan_mask_spans_avx2, true};
const ScanVariant dispatched{"dispatched", scan_mask_spans, false};

// An opacity block of exactly width x height bytes on the heap, so that the
// sanitizer reports any read past its end.
struct Block {
    // The width is widened before the multiplication so that the product is not formed in 32 bits.
    // A width or height of 0 gives an empty array, which the empty cases rely on.
    Block(int32_t width, int32_t height)
        : width(width), height(height),
          bytes(std::make_unique<uint8_t[]>(static_cast<size_t>(width) * height)) {}
    uint8_t& at(int32_t column, int32_t row) {
        return bytes[static_cast<size_t>(row) * width + column];
    }
    int32_t width;
    int32_t height;
    std::unique_ptr<uint8_t[]> bytes;
};

// A row of `width` bytes: `background` everywhere, then `value` in the
// columns first .. last (inclusive) when first >= 0.
struct RowPattern {
    int32_t width;
    uint8_t background;
    // A negative first leaves the row at its background; last and value then have no effect.
    int32_t first;
    int32_t last;
    uint8_t value;
};

struct Case {
    const char* label;
    int32_t height;
    RowPattern pattern;
    bool alternate;                  // instead of the pattern: 255 in even columns, 0 in odd
    // Only start and end are used from these spans: every_row puts in the row number itself, so
    // the 0 written in the table is just a filler.
    std::vector<MaskSpan> row_spans; // the spans of row 0; every row is the same
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.label;
}

// Builds the input side of a case by writing the same row into each line of the block. The
// alternate flag wins over the pattern, whose width still applies.
Block make_block(const Case& c) {
    Block block(c.pattern.width, c.height);
    for (int32_t row = 0; row < c.height; ++row) {
        for (int32_t column = 0; column < c.pattern.width; ++column) {
            uint8_t value = c.pattern.background;
            if (c.alternate) {
                value = column % 2 == 0 ? 255 : 0;
            } else if (c.pattern.first >= 0 && column >= c.pattern.first &&
                       column <= c.pattern.last) {
                value = c.pattern.value;
            }
            block.at(column, row) = value;
        }
    }
    return block;
}

// Builds the expected side of a case by repeating the spans of row 0 with each row number in turn.
// The order matters, since the vectors are compared element by element. A row visible from end to
// end still gives one span per row: three rows of 33 bytes give three spans, not one of 99. A
// height of 0 gives no spans.
std::vector<MaskSpan> every_row(const Case& c) {
    std::vector<MaskSpan> spans;
    for (int32_t row = 0; row < c.height; ++row) {
        for (MaskSpan span : c.row_spans) {
            spans.push_back({row, span.start, span.end});
        }
    }
    return spans;
}

// Each even column is a run of its own. Width 9 gives five spans, (0, 1), (2, 3) and so on to (8,
// 9), the last one ending at the row's end.
std::vector<MaskSpan> alternating_spans(int32_t width) {
    std::vector<MaskSpan> spans;
    for (int32_t column = 0; column < width; column += 2) {
        spans.push_back({0, column, column + 1});
    }
    return spans;
}

class ScanMaskSpansTest : public ::testing::TestWithParam<std::tuple<ScanVariant, Case>> {
protected:
    void SetUp() override {
        if (std::get<0>(GetParam()).needs_avx2 && !avx2_usable()) {
            GTEST_SKIP() << "this processor has no usable AVX2";
        }
    }
};

// The case table places the visibility limit between 4 and 5: a row of 4s gives no span, a 5 does.
// Columns 10 to 70 filled with 5 are expected as start 10, end 71.
TEST_P(ScanMaskSpansTest, FindsEveryMaximalRunOfVisibleBytes) {
    const auto& [variant, c] = GetParam();
    Block block = make_block(c);
    // Left-overs from an earlier mask must not survive.
    std::vector<MaskSpan> spans{{7, 7, 7}, {8, 8, 8}};
    variant.scan(block.bytes.get(), block.width, block.height, spans);
    EXPECT_EQ(spans, every_row(c));
}

// clang-format off
const Case cases[] = {
    // label, height, {width, background, first, last, value}, alternate, spans of a row
    {"visible_chunk_then_faint_tail", 1, {40, 4, 0, 31, 5}, false, {{0, 0, 32}}},
    {"last_column_only", 1, {40, 4, 39, 39, 5}, false, {{0, 39, 40}}},
    {"all_faint", 1, {40, 4, -1, -1, 0}, false, {}},
    {"alternating_in_chunks_and_tail", 1, {70, 0, -1, -1, 0}, true, alternating_spans(70)},
    {"alternating_short_row", 1, {9, 0, -1, -1, 0}, true, alternating_spans(9)},
    {"run_across_chunks", 1, {100, 0, 10, 70, 5}, false, {{0, 10, 71}}},
    {"run_from_chunk_into_tail", 1, {40, 0, 30, 35, 200}, false, {{0, 30, 36}}},
    {"full_chunks_reach_row_end", 1, {64, 255, -1, -1, 0}, false, {{0, 0, 64}}},
    {"full_chunk_ends_at_boundary", 1, {64, 0, 0, 31, 255}, false, {{0, 0, 32}}},
    {"full_chunk_starts_at_boundary", 1, {64, 0, 32, 63, 255}, false, {{0, 32, 64}}},
    {"high_bytes_are_visible", 1, {33, 128, -1, -1, 0}, false, {{0, 0, 33}}},
    {"byte_127_is_visible", 1, {32, 127, -1, -1, 0}, false, {{0, 0, 32}}},
    {"faint_hole_in_opaque_row", 1, {80, 255, 40, 40, 4}, false, {{0, 0, 40}, {0, 41, 80}}},
    {"runs_never_join_across_rows", 3, {33, 255, -1, -1, 0}, false, {{0, 0, 33}}},
    {"open_run_closed_at_each_row_end", 4, {40, 0, 20, 39, 9}, false, {{0, 20, 40}}},
    {"empty_width", 3, {0, 255, -1, -1, 0}, false, {}},
    {"empty_height", 0, {40, 255, -1, -1, 0}, false, {}},
};
// clang-format on

std::string case_name(const ::testing::TestParamInfo<std::tuple<ScanVariant, Case>>& info) {
    // Joins the two names into one such as avx2_all_faint. The test framework accepts only
    // letters, digits and underscores here and needs distinct names, so labels must keep to both.
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).label;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanMaskSpansTest,
                         ::testing::Combine(::testing::Values(scalar, avx2, dispatched),
                                            ::testing::ValuesIn(cases)),
                         case_name);

// Seeded random blocks built from runs of random lengths, with opacity bytes
// around the visibility limit and at the extremes, at random offsets into
// their allocation.
class ScanMaskSpansRandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The one test of this fixture calls the AVX2 function directly, so without AVX2 there is
        // nothing to compare.
        if (!avx2_usable()) {
            GTEST_SKIP() << "this processor has no usable AVX2";
        }
    }
};

TEST_F(ScanMaskSpansRandomTest, BothVariantsGiveTheSameSpans) {
    std::mt19937 random(7331);
    // 4 and 5 lie on either side of the visibility limit. 127 and 128 lie on either side of the
    // sign bit, where a signed byte comparison would take a high opacity for a negative number.
    const uint8_t levels[] = {0, 3, 4, 5, 6, 127, 128, 200, 255};
    std::vector<MaskSpan> from_scalar;
    std::vector<MaskSpan> from_avx2;
    size_t spans_seen = 0;
    for (int round = 0; round < 300; ++round) {
        const int32_t fixed_widths[] = {1, 5, 31, 32, 33, 63, 64, 65, 1200};
        // The first 90 rounds go through the nine fixed widths ten times; later rounds draw a
        // width from 1 to 300.
        const int32_t width =
            round < 90 ? fixed_widths[round % 9] : static_cast<int32_t>(1 + random() % 300);
        const int32_t height = static_cast<int32_t>(1 + random() % 12);
        const size_t offset = random() % 32;
        const size_t size = static_cast<size_t>(width) * height;
        auto storage = std::make_unique<uint8_t[]>(offset + size);
        // Starting 0 to 31 bytes into the allocation varies the alignment of the data, while the
        // block still ends exactly where the allocation does, so a read past the end leaves it.
        uint8_t* bytes = storage.get() + offset;
        // Long runs through the flat inside and outside, short ones at edges.
        const uint32_t longest = random() % 2 == 0 ? 4 : 90;
        // The inner loop advances i, so the outer one has no step of its own. The block is filled
        // as one flat sequence: a run of equal bytes may cross a row's end, where the scan has to
        // split it.
        for (size_t i = 0; i < size;) {
            const size_t length = 1 + random() % longest;
            const uint8_t level = levels[random() % std::size(levels)];
            for (size_t k = 0; k < length && i < size; ++k, ++i) {
                bytes[i] = level;
            }
        }
        SCOPED_TRACE("width " + std::to_string(width) + ", height " + std::to_string(height));
        // Both vectors keep their contents from the round before, so the comparison also depends
        // on each scan replacing what it finds in its output.
        scan_mask_spans_scalar(bytes, width, height, from_scalar);
        scan_mask_spans_avx2(bytes, width, height, from_avx2);
        ASSERT_EQ(from_avx2, from_scalar);
        spans_seen += from_scalar.size();
    }
    // The blocks must exercise the scan, not be empty.
    EXPECT_GT(spans_seen, 1000u);
}

} // namespace
