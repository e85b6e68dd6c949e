// The kernels' entry points: each decides once per process which variant
// runs, from TARN_SIMD and the processor, and then pays only a flag test.
#include "render/kernels/variants.h"

#include <atomic>
#include <cpuid.h>
#include <cstdlib>
#include <cstring>

namespace orrery {
namespace {

constexpr uint32_t cpuid_osxsave = 1u << 27; // leaf 1 ECX: XGETBV usable
constexpr uint32_t cpuid_avx = 1u << 28;     // leaf 1 ECX
constexpr uint32_t cpuid_avx2 = 1u << 5;     // leaf 7 subleaf 0 EBX
constexpr uint64_t xcr0_sse_avx = 0b110;     // XMM and YMM state saved by the system

// XCR0, the register state the operating system saves. Executing XGETBV
// faults unless CPUID reports OSXSAVE, so callers check that first.
uint64_t read_xcr0() {
    uint32_t low = 0;
    uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (uint64_t{high} << 32) | low;
}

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

bool avx2_usable() {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
    if (__get_cpuid_max(0, nullptr) < 7) {
        return false;
    }
    __cpuid(1, eax, ebx, ecx, edx);
    if ((ecx & cpuid_osxsave) == 0 || (ecx & cpuid_avx) == 0) {
        return false;
    }
    if ((read_xcr0() & xcr0_sse_avx) != xcr0_sse_avx) {
        return false;
    }
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    return (ebx & cpuid_avx2) != 0;
}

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
