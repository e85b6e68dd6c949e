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
std::atomic<KernelVariant> convert_decision{KernelVariant::undecided};

// `with_ssse3`: the kernel has an SSSE3 variant to fall back on.
KernelVariant decide(std::atomic<KernelVariant>& decision, bool with_ssse3 = false) {
    KernelVariant variant = decision.load(std::memory_order_relaxed);
    if (variant == KernelVariant::undecided) {
        variant =
            choose_variant(std::getenv("TARN_SIMD"), avx2_usable(), with_ssse3 && ssse3_usable());
        decision.store(variant, std::memory_order_relaxed);
    }
    return variant;
}

} // namespace

const char* variant_name(KernelVariant variant) {
    switch (variant) {
    case KernelVariant::undecided:
        return "undecided";
    case KernelVariant::scalar:
        return "scalar";
    case KernelVariant::ssse3:
        return "ssse3";
    case KernelVariant::avx2:
        return "avx2";
    }
    return "undecided";
}

bool variant_usable(KernelVariant variant) {
    switch (variant) {
    case KernelVariant::scalar:
        return true;
    case KernelVariant::ssse3:
        return ssse3_usable();
    case KernelVariant::avx2:
        return avx2_usable();
    case KernelVariant::undecided:
        break;
    }
    return false;
}

KernelVariant choose_variant(const char* simd_setting, bool avx2_available, bool ssse3_available) {
    if (simd_setting != nullptr &&
        (std::strcmp(simd_setting, "0") == 0 || std::strcmp(simd_setting, "off") == 0)) {
        return KernelVariant::scalar;
    }
    if (avx2_available) {
        return KernelVariant::avx2;
    }
    return ssse3_available ? KernelVariant::ssse3 : KernelVariant::scalar;
}

KernelVariant fill_pixels_variant() {
    return fill_decision.load(std::memory_order_relaxed);
}

KernelVariant scan_mask_spans_variant() {
    return scan_decision.load(std::memory_order_relaxed);
}

KernelVariant rgb_to_pixels_variant() {
    return convert_decision.load(std::memory_order_relaxed);
}

void fill_pixels(uint32_t* destination, uint64_t count, uint32_t value) {
    // Short fills are not worth a decision; the scalar's pair loop is all
    // they need.
    if (count < 16) {
        fill_pixels_scalar(destination, count, value);
        return;
    }
    if (decide(fill_decision) == KernelVariant::avx2) {
        fill_pixels_avx2(destination, count, value);
    } else {
        fill_pixels_scalar(destination, count, value);
    }
}

void scan_mask_spans(const uint8_t* bytes, int32_t width, int32_t height,
                     std::vector<MaskSpan>& spans) {
    if (decide(scan_decision) == KernelVariant::avx2) {
        scan_mask_spans_avx2(bytes, width, height, spans);
    } else {
        scan_mask_spans_scalar(bytes, width, height, spans);
    }
}

void rgb_to_pixels_with(KernelVariant variant, const uint8_t* rgb, uint32_t* out, size_t count) {
    switch (variant) {
    case KernelVariant::avx2:
        rgb_to_pixels_avx2(rgb, out, count);
        return;
    case KernelVariant::ssse3:
        rgb_to_pixels_ssse3(rgb, out, count);
        return;
    case KernelVariant::scalar:
    case KernelVariant::undecided:
        break;
    }
    rgb_to_pixels_scalar(rgb, out, count);
}

void rgb_to_pixels(const uint8_t* rgb, uint32_t* out, size_t count) {
    rgb_to_pixels_with(decide(convert_decision, true), rgb, out, count);
}

} // namespace orrery
