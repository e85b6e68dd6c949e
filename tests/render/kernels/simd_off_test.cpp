// Runs with TARN_SIMD=off in its environment (see CMakeLists.txt): every
// kernel, however wide the processor, decides for its scalar variant.
#include <gtest/gtest.h>

#include "render/kernels/variants.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace orrery;

namespace {

TEST(SimdOff, EveryKernelStaysScalar) {
    const char* setting = std::getenv("TARN_SIMD");
    ASSERT_NE(setting, nullptr) << "the test must run with TARN_SIMD=off";
    ASSERT_EQ(std::string(setting), "off");

    std::vector<uint8_t> rgb(3 * 64, 200);
    std::vector<uint32_t> pixels(64);
    rgb_to_pixels(rgb.data(), pixels.data(), pixels.size());
    EXPECT_STREQ(variant_name(rgb_to_pixels_variant()), "scalar");
    EXPECT_EQ(pixels[63], 0xFFC8C8C8u);

    fill_pixels(pixels.data(), pixels.size(), 7);
    EXPECT_STREQ(variant_name(fill_pixels_variant()), "scalar");
    std::vector<uint8_t> opacity(64 * 2, 255);
    std::vector<MaskSpan> spans;
    scan_mask_spans(opacity.data(), 64, 2, spans);
    EXPECT_STREQ(variant_name(scan_mask_spans_variant()), "scalar");
}

} // namespace
