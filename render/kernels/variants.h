// The kernels' variants and the decision between them, for the dispatcher,
// the tests and the benchmarks. Renderer code calls kernels.h only.
#pragma once

#include "render/kernels/kernels.h"
#include "render/kernels/processor.h"

namespace orrery {

// Scalar variants: plain stores, byte compares and shifts. Any count, any
// width.
void fill_pixels_scalar(uint32_t* destination, uint64_t count, uint32_t value);
void scan_mask_spans_scalar(const uint8_t* bytes, int32_t width, int32_t height,
                            std::vector<MaskSpan>& spans);

// Appends one span; empties the list. Defined outside the AVX2 file so that
// the list's out-of-line code, which the linker may share with every other
// user of std::vector<MaskSpan>, is never compiled with AVX2 instructions.
void append_mask_span(std::vector<MaskSpan>& spans, MaskSpan span);
void clear_mask_spans(std::vector<MaskSpan>& spans);

void rgb_to_pixels_scalar(const uint8_t* rgb, uint32_t* out, size_t count);

// SSSE3 variant (built with -mssse3). Call only where ssse3_usable() is true.
void rgb_to_pixels_ssse3(const uint8_t* rgb, uint32_t* out, size_t count);

// AVX2 variants. Call only where avx2_usable() (processor.h) is true.
void fill_pixels_avx2(uint32_t* destination, uint64_t count, uint32_t value);
void scan_mask_spans_avx2(const uint8_t* bytes, int32_t width, int32_t height,
                          std::vector<MaskSpan>& spans);
void rgb_to_pixels_avx2(const uint8_t* rgb, uint32_t* out, size_t count);

enum class KernelVariant : uint8_t { undecided, scalar, ssse3, avx2 };

// "undecided", "scalar", "ssse3" or "avx2".
const char* variant_name(KernelVariant variant);

// Whether this processor runs `variant`: always for scalar, never for
// undecided.
bool variant_usable(KernelVariant variant);

// The decision rule: `simd_setting` is TARN_SIMD's value (null when unset).
// Scalar when it is exactly "0" or "off"; otherwise AVX2 when available,
// then SSSE3 when available (only the conversion offers it), then scalar.
KernelVariant choose_variant(const char* simd_setting, bool avx2_available,
                             bool ssse3_available = false);

// What each kernel has decided so far in this process.
KernelVariant fill_pixels_variant();
KernelVariant scan_mask_spans_variant();
KernelVariant rgb_to_pixels_variant();

// The conversion with `variant`, which must be usable (not undecided).
void rgb_to_pixels_with(KernelVariant variant, const uint8_t* rgb, uint32_t* out, size_t count);

} // namespace orrery
