#include "gdi/pixel_memory.h"

#include <cstdlib>
#include <cstring>

namespace tarn::gdi {

namespace {

// The address of the malloc block sits in the word before the pixels; the
// padding in front is at least that word and less than the alignment.
constexpr size_t padding = pixel_alignment;
static_assert(padding >= sizeof(void*));

void*& block_of(uint32_t* pixels) {
    return reinterpret_cast<void**>(pixels)[-1];
}

} // namespace

uint32_t* allocate_pixels(size_t count) {
    if (count > (SIZE_MAX - padding) / sizeof(uint32_t)) {
        return nullptr;
    }
    const size_t bytes = count * sizeof(uint32_t);
    void* block = std::malloc(bytes + padding);
    if (!block) {
        return nullptr;
    }
    const uintptr_t first = reinterpret_cast<uintptr_t>(block) + sizeof(void*);
    const uintptr_t aligned = (first + pixel_alignment - 1) / pixel_alignment * pixel_alignment;
    auto* pixels = reinterpret_cast<uint32_t*>(aligned);
    block_of(pixels) = block;
    std::memset(pixels, 0, bytes);
    return pixels;
}

void free_pixels(uint32_t* pixels) {
    if (pixels) {
        std::free(block_of(pixels));
    }
}

} // namespace tarn::gdi
