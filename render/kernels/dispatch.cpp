// The kernels' entry points: each decides once per process which variant
// runs, from TARN_SIMD and the processor.
#include "render/kernels/variants.h"

namespace orrery {

void fill_pixels(uint32_t* destination, uint64_t count, uint32_t value) {
    fill_pixels_baseline(destination, count, value);
}

void scan_mask_spans(const uint8_t* bytes, int32_t width, int32_t height,
                     std::vector<MaskSpan>& spans) {
    scan_mask_spans_baseline(bytes, width, height, spans);
}

} // namespace orrery
