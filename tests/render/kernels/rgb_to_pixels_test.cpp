#include <gtest/gtest.h>

#include "render/kernels/variants.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace orrery;

namespace {

TEST(RgbToPixels, ScalarPacksRedGreenBlueUnderAnOpaqueTopByte) {
    const uint8_t rgb[] = {0x01, 0x02, 0x03, 0xFF, 0x00, 0x80, 0, 0, 0};
    uint32_t out[3] = {};
    rgb_to_pixels_scalar(rgb, out, 3);
    EXPECT_EQ(out[0], 0xFF010203u);
    EXPECT_EQ(out[1], 0xFFFF0080u);
    EXPECT_EQ(out[2], 0xFF000000u);
}

// The entry point decides on its first call, for a variant this processor
// runs, and converts as the scalar loop does.
TEST(RgbToPixels, TheDecidedVariantIsUsableAndAgrees) {
    const uint8_t rgb[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                           19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    uint32_t expected[12] = {}, got[12] = {};
    rgb_to_pixels_scalar(rgb, expected, 12);
    rgb_to_pixels(rgb, got, 12);
    EXPECT_TRUE(variant_usable(rgb_to_pixels_variant())) << variant_name(rgb_to_pixels_variant());
    EXPECT_EQ(std::vector<uint32_t>(got, got + 12), std::vector<uint32_t>(expected, expected + 12));
    EXPECT_TRUE(variant_usable(KernelVariant::scalar));
    EXPECT_FALSE(variant_usable(KernelVariant::undecided));
}

class RgbToPixelsKernel : public ::testing::TestWithParam<KernelVariant> {
protected:
    void SetUp() override {
        if (!variant_usable(GetParam())) {
            GTEST_SKIP() << "this processor lacks the kernel's instructions";
        }
    }
};

// Every count from 0 to 200 and a few large odd ones, from sources at every
// alignment, against the plain loop on seeded random bytes.
TEST_P(RgbToPixelsKernel, MatchesTheScalarLoopOnRandomInputs) {
    std::mt19937 random(20240611);
    std::vector<size_t> counts;
    for (size_t n = 0; n <= 200; ++n) {
        counts.push_back(n);
    }
    for (const size_t n : {1023, 1024, 1025, 4097, 416 * 260 + 1}) {
        counts.push_back(n);
    }
    for (const size_t count : counts) {
        for (size_t offset = 0; offset < 4; ++offset) {
            std::vector<uint8_t> rgb(offset + count * 3);
            for (uint8_t& byte : rgb) {
                byte = static_cast<uint8_t>(random());
            }
            // One extra pixel on each side shows writes outside the run.
            std::vector<uint32_t> expected(count + 2, 0x12345678u);
            std::vector<uint32_t> got(count + 2, 0x12345678u);
            rgb_to_pixels_scalar(rgb.data() + offset, expected.data() + 1, count);
            rgb_to_pixels_with(GetParam(), rgb.data() + offset, got.data() + 1, count);
            ASSERT_EQ(got, expected) << count << " pixels at offset " << offset;
        }
    }
}

// The input ends right before an unreadable page: reading one byte past the
// pixels would end the test with a fault.
TEST_P(RgbToPixelsKernel, ReadsNothingPastTheLastPixel) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* mapping =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* bytes = static_cast<uint8_t*>(mapping);
    ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);
    for (size_t count = 1; count <= 200; ++count) {
        uint8_t* rgb = bytes + page - 3 * count;
        for (size_t i = 0; i < 3 * count; ++i) {
            rgb[i] = static_cast<uint8_t>(i * 7);
        }
        std::vector<uint32_t> expected(count), got(count);
        rgb_to_pixels_scalar(rgb, expected.data(), count);
        rgb_to_pixels_with(GetParam(), rgb, got.data(), count);
        ASSERT_EQ(got, expected) << count;
    }
    munmap(mapping, 2 * page);
}

INSTANTIATE_TEST_SUITE_P(Kernels, RgbToPixelsKernel,
                         ::testing::Values(KernelVariant::scalar, KernelVariant::ssse3,
                                           KernelVariant::avx2),
                         [](const ::testing::TestParamInfo<KernelVariant>& info) {
                             return std::string(variant_name(info.param));
                         });

} // namespace
