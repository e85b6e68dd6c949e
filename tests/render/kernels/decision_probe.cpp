// Run by kernel_decision_test in a fresh process: reports, one line per
// stage, what each kernel has decided, then changes TARN_SIMD and reports
// again after both kernels ran once more.
#include "render/kernels/variants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace orrery;

namespace {

void report(const char* stage) {
    std::printf("%s: fill %s, scan %s\n", stage, variant_name(fill_pixels_variant()),
                variant_name(scan_mask_spans_variant()));
}

} // namespace

int main() {
    std::vector<uint32_t> pixels(64);
    std::vector<uint8_t> opacity(64 * 2, 255);
    std::vector<MaskSpan> spans;
    report("start");
    fill_pixels(pixels.data(), 15, 1);
    report("short fill");
    fill_pixels(pixels.data(), 16, 1);
    report("fill");
    scan_mask_spans(opacity.data(), 64, 2, spans);
    report("scan");

    const char* setting = std::getenv("TARN_SIMD");
    const bool off =
        setting != nullptr && (std::strcmp(setting, "0") == 0 || std::strcmp(setting, "off") == 0);
    setenv("TARN_SIMD", off ? "1" : "off", 1);
    fill_pixels(pixels.data(), 64, 2);
    scan_mask_spans(opacity.data(), 64, 2, spans);
    report("changed");
    return 0;
}
