/*
 * Decides from CPUID and XCR0 which vector instructions may run. The rules take a ProcessorQuery,
 * so they work on any source of answers, and ThisProcessor supplies the real ones. The order of
 * the AVX2 checks matters, because later reads are valid only once earlier ones pass.
 */
#include "render/kernels/processor.h"

#include <cpuid.h>

namespace orrery {
namespace {

constexpr uint32_t leaf1_ssse3 = 1u << 9;    // ECX
constexpr uint32_t leaf1_osxsave = 1u << 27; // ECX: the system enabled XGETBV
constexpr uint32_t leaf1_avx = 1u << 28;     // ECX
constexpr uint32_t leaf7_avx2 = 1u << 5;     // EBX
constexpr uint64_t xcr0_xmm_ymm = 0b110;     // XMM and YMM state saved by the system

class ThisProcessor final : public ProcessorQuery {
public:
    uint32_t max_basic_leaf() const override { return __get_cpuid_max(0, nullptr); }

    uint32_t leaf1_ecx() const override {
        uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
        __cpuid(1, eax, ebx, ecx, edx);
        return ecx;
    }

    uint64_t xcr0() const override {
        uint32_t low = 0;
        uint32_t high = 0;
        // ECX = 0 selects XCR0; the result comes back split over EDX and EAX.
        __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        return (uint64_t{high} << 32) | low;
    }

    uint32_t leaf7_ebx() const override {
        uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        return ebx;
    }
};

} // namespace

bool avx2_supported(const ProcessorQuery& processor) {
    // Asking for a leaf above the maximum can return another leaf's data, so a set bit would prove
    // nothing.
    if (processor.max_basic_leaf() < 7) {
        return false;
    }
    const uint32_t ecx = processor.leaf1_ecx();
    if ((ecx & leaf1_osxsave) == 0 || (ecx & leaf1_avx) == 0) {
        return false;
    }
    // Both bits must be set: 0b111 masks to 0b110 and passes, 0b011 masks to 0b010 and fails.
    if ((processor.xcr0() & xcr0_xmm_ymm) != xcr0_xmm_ymm) {
        return false;
    }
    return (processor.leaf7_ebx() & leaf7_avx2) != 0;
}

bool avx2_usable() {
    return avx2_supported(ThisProcessor{});
}

bool ssse3_supported(const ProcessorQuery& processor) {
    if (processor.max_basic_leaf() < 1) {
        return false;
    }
    return (processor.leaf1_ecx() & leaf1_ssse3) != 0;
}

bool ssse3_usable() {
    return ssse3_supported(ThisProcessor{});
}

} // namespace orrery
