// Whether this processor and its operating system can run AVX2 or SSSE3 code.
#pragma once

#include <cstdint>

namespace orrery {

// What the check reads from the processor, one answer per question.
class ProcessorQuery {
public:
    virtual ~ProcessorQuery() = default;
    // CPUID leaf 0, EAX: the highest basic leaf.
    virtual uint32_t max_basic_leaf() const = 0;
    // CPUID leaf 1, ECX.
    virtual uint32_t leaf1_ecx() const = 0;
    // XCR0 read with XGETBV. Faults unless leaf 1 reports OSXSAVE.
    virtual uint64_t xcr0() const = 0;
    // CPUID leaf 7 subleaf 0, EBX. Meaningful only up to the highest leaf.
    virtual uint32_t leaf7_ebx() const = 0;
};

// AVX2 is usable when leaf 7 exists, leaf 1 reports OSXSAVE and AVX, XCR0
// has the XMM and YMM state enabled, and leaf 7 reports AVX2. Each question
// is asked only once the ones it depends on have been answered yes.
bool avx2_supported(const ProcessorQuery& processor);

// The same for the processor this runs on.
bool avx2_usable();

// SSSE3 is usable when leaf 1 exists and reports SSSE3 (its XMM state is
// always enabled on x86-64).
bool ssse3_supported(const ProcessorQuery& processor);

// The same for the processor this runs on.
bool ssse3_usable();

} // namespace orrery
