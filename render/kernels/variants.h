// The kernels' variants and the decision between them, for the dispatcher,
// the tests and the benchmarks. Renderer code calls kernels.h only.
#pragma once

#include "render/kernels/kernels.h"
#include "render/kernels/processor.h"

namespace orrery {

// Baseline variants: plain stores and byte compares. Any count, any width.
void fill_pixels_baseline(uint32_t* destination, uint64_t count, uint32_t value);
void scan_mask_spans_baseline(const uint8_t* bytes, int32_t width, int32_t height,
                              std::vector<MaskSpan>& spans);

// Appends one span; empties the list. Defined outside the AVX2 file so that
// the list's out-of-line code, which the linker may share with every other
// user of std::vector<MaskSpan>, is never compiled with AVX2 instructions.
void append_mask_span(std::vector<MaskSpan>& spans, MaskSpan span);
void clear_mask_spans(std::vector<MaskSpan>& spans);

// AVX2 variants. Call only where avx2_usable() (processor.h) is true.
void fill_pixels_avx2(uint32_t* destination, uint64_t count, uint32_t value);
void scan_mask_spans_avx2(const uint8_t* bytes, int32_t width, int32_t height,
                          std::vector<MaskSpan>& spans);

enum class KernelVariant : uint8_t { undecided, baseline, avx2 };

// The decision rule: `simd_setting` is TARN_SIMD's value (null when unset).
KernelVariant choose_variant(const char* simd_setting, bool avx2_available);

// What each kernel has decided so far in this process.
KernelVariant fill_pixels_variant();
KernelVariant scan_mask_spans_variant();

} // namespace orrery
