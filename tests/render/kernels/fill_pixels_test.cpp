/*
 * Checks that a fill kernel writes its value to exactly the pixels it is given and to no
 * neighbour. The scalar loop, the AVX2 kernel and the dispatching entry point share one signature,
 * so each test body runs once per variant through a function pointer. A test builds a fresh buffer
 * of guard values, fills a run inside it, then compares the whole buffer, guards included. A
 * variant the processor cannot run is skipped before its function is called.
 */
#include <gtest/gtest.h>

#include "render/kernels/variants.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace orrery;

namespace {

using FillFunction = void (*)(uint32_t*, uint64_t, uint32_t);

struct FillVariant {
    const char* name;
    FillFunction fill;
    bool needs_avx2;
};

const FillVariant scalar{"scalar", fill_pixels_scalar, false};
const FillVariant avx2{"avx2", fill_pixels_avx2, true};
// The entry point: whatever this process decided, short fills included.
const FillVariant dispatched{"dispatched", fill_pixels, false};

void PrintTo(const FillVariant& variant, std::ostream* out) {
    *out << variant.name;
}

std::string variant_name(const ::testing::TestParamInfo<FillVariant>& info) {
    return info.param.name;
}

// Differs from the fixed test value 0x00a1b2c3, so a pixel left out of the run and one written
// outside it both show.
constexpr uint32_t guard = 0xdeadbeef;
constexpr size_t guard_pixels = 40;

// A 64-byte aligned pixel buffer of guard values with room for `count`
// pixels at `offset` pixels from its start and `guard_pixels` beyond them.
struct GuardedPixels {
    GuardedPixels(size_t offset, size_t count)
        : offset(offset), count(count),
          storage((offset + count + guard_pixels) * sizeof(uint32_t) + 64) {
        const uintptr_t start = reinterpret_cast<uintptr_t>(storage.data());
        // Moves 1 to 64 bytes up to a 64-byte boundary: an address 16 past one moves 48, an
        // aligned one moves a full 64. The extra 64 bytes in storage pay for this shift.
        base = reinterpret_cast<uint32_t*>(storage.data() + (64 - start % 64));
        std::fill(base, base + offset + count + guard_pixels, guard);
    }
    uint32_t* run() { return base + offset; }

    // Every pixel of the run is `value` and every other pixel still a guard.
    ::testing::AssertionResult holds_only(uint32_t value) const {
        for (size_t i = 0; i < offset + count + guard_pixels; ++i) {
            const bool inside = i >= offset && i < offset + count;
            const uint32_t expected = inside ? value : guard;
            if (base[i] != expected) {
                return ::testing::AssertionFailure()
                       << "pixel " << i << " (run " << offset << " + " << count << ") is "
                       << std::hex << base[i] << ", expected " << expected;
            }
        }
        return ::testing::AssertionSuccess();
    }

    size_t offset;
    size_t count;
    std::vector<uint8_t> storage;
    // Points into storage's own heap buffer, so a copied object would still refer to the
    // original's pixels.
    uint32_t* base;
};

class FillPixelsTest : public ::testing::TestWithParam<FillVariant> {
protected:
    void SetUp() override {
        if (GetParam().needs_avx2 && !avx2_usable()) {
            GTEST_SKIP() << "this processor has no usable AVX2";
        }
    }
};

TEST_P(FillPixelsTest, SetsExactlyTheRunAtEveryAlignment) {
    const uint32_t value = 0x00a1b2c3;
    // The counts sit on and next to multiples of 8 and 16. The entry point fills 15 pixels without
    // deciding on a variant and decides at 16.
    for (uint64_t count : {0, 1, 2, 7, 8, 15, 16, 17, 31, 32, 33, 100}) {
        // Offsets 1, 3, 5 and 7 pixels are 4 but not 8 bytes aligned, and
        // sit at each position within a 32-byte line.
        for (size_t offset : {0, 1, 2, 3, 5, 7, 8}) {
            SCOPED_TRACE("count " + std::to_string(count) + ", offset " + std::to_string(offset));
            GuardedPixels pixels(offset, count);
            GetParam().fill(pixels.run(), count, value);
            EXPECT_TRUE(pixels.holds_only(value));
        }
    }
}

TEST_P(FillPixelsTest, FillsSeededRandomRuns) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 400; ++round) {
        const size_t offset = random() % 16;
        // The first 200 rounds stay below 80 pixels, the later ones reach up to 2999.
        const uint64_t count = round < 200 ? random() % 80 : random() % 3000;
        const uint32_t value = static_cast<uint32_t>(random());
        SCOPED_TRACE("count " + std::to_string(count) + ", offset " + std::to_string(offset));
        GuardedPixels pixels(offset, count);
        GetParam().fill(pixels.run(), count, value);
        ASSERT_TRUE(pixels.holds_only(value));
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FillPixelsTest, ::testing::Values(scalar, avx2, dispatched),
                         variant_name);

} // namespace
