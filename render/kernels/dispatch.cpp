// The kernels' entry points: each decides once per process which variant
// runs, from TARN_SIMD and the processor, and then pays only a flag test.
#include "render/kernels/processor.h"
#include "render/kernels/variants.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace orrery {
namespace {

// Written once each, by the first call that needs it. Relaxed atomics make a
// racing first call harmless: both threads reach the same decision.
std::atomic<KernelVariant> fill_decision{KernelVariant::undecided};
std::atomic<KernelVariant> scan_decision{KernelVariant::undecided};

KernelVariant decide(std::atomic<KernelVariant>& decision) {
    KernelVariant variant = decision.load(std::memory_order_relaxed);
    if (variant == KernelVariant::undecided) {
        variant = choose_variant(std::getenv("TARN_SIMD"), avx2_usable());
        decision.store(variant, std::memory_order_relaxed);
    }
    return variant;
}

} // namespace

KernelVariant choose_variant(const char* simd_setting, bool avx2_available) {
    if (simd_setting != nullptr &&
        (std::strcmp(simd_setting, "0") == 0 || std::strcmp(simd_setting, "off") == 0)) {
        return KernelVariant::baseline;
    }
    return avx2_available ? KernelVariant::avx2 : KernelVariant::baseline;
}

KernelVariant fill_pixels_variant() {
    return fill_decision.load(std::memory_order_relaxed);
}

KernelVariant scan_mask_spans_variant() {
    return scan_decision.load(std::memory_order_relaxed);
}

void fill_pixels(uint32_t* destination, uint64_t count, uint32_t value) {
    // Short fills are not worth a decision; the baseline's pair loop is all
    // they need.
    if (count < 16) {
        fill_pixels_baseline(destination, count, value);
        return;
    }
    if (decide(fill_decision) == KernelVariant::avx2) {
        fill_pixels_avx2(destination, count, value);
    } else {
        fill_pixels_baseline(destination, count, value);
    }
}

void scan_mask_spans(const uint8_t* bytes, int32_t width, int32_t height,
                     std::vector<MaskSpan>& spans) {
    if (decide(scan_decision) == KernelVariant::avx2) {
        scan_mask_spans_avx2(bytes, width, height, spans);
    } else {
        scan_mask_spans_baseline(bytes, width, height, spans);
    }
}

} // namespace orrery
