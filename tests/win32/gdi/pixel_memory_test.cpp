// The pixel memory of bitmaps: aligned, zeroed, and reused once freed.
#include "canvas.h"
#include "gdi/pixel_memory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <memory>
#include <vector>

using tarn::test::dib_info;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizer_allocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitizer_allocator = true;
#else
constexpr bool sanitizer_allocator = false;
#endif
#else
constexpr bool sanitizer_allocator = false;
#endif

// What the process has taken from the system for its heap: the main arena
// and the blocks mapped on their own. Unlike the resident set, it does not
// depend on which pages were touched.
size_t heap_taken() {
    const struct mallinfo2 info = mallinfo2();
    return info.arena + info.hblkhd;
}

} // namespace

TEST(PixelMemory, BlocksAreAlignedAndZeroedForEverySize) {
    for (size_t count : {size_t{1}, size_t{3}, size_t{16}, size_t{17}, size_t{1000}, size_t{10000},
                         size_t{100 * 100}, size_t{1 << 20}}) {
        uint32_t* pixels = tarn::gdi::allocate_pixels(count);
        ASSERT_NE(pixels, nullptr) << count;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % tarn::gdi::pixel_alignment, 0u) << count;
        EXPECT_EQ(pixels[0], 0u) << count;
        EXPECT_EQ(pixels[count - 1], 0u) << count;
        pixels[0] = pixels[count - 1] = 0xFFFFFFFF; // the whole block is writable
        tarn::gdi::free_pixels(pixels);
    }
    tarn::gdi::free_pixels(nullptr);
    EXPECT_EQ(tarn::gdi::allocate_pixels(SIZE_MAX / 4), nullptr);
}

// A program that makes and deletes bitmaps of one size, and keeps small
// records of its own made before and after each (as a program keeps its
// own data between the calls), must find the freed pixels again: 2,000
// cycles of 100 x 100 pixels would take 80 MB if none were reused.
TEST(PixelMemory, FreedDibSectionsAreReusedWhileSmallRecordsSitBetweenThem) {
    if (sanitizer_allocator) {
        GTEST_SKIP() << "the sanitizer's allocator holds freed blocks back on purpose";
    }
    const BITMAPINFO info = dib_info(100, 100);
    std::vector<std::unique_ptr<char[]>> records;
    records.reserve(2 * 2050);
    auto cycle = [&] {
        records.push_back(std::make_unique<char[]>(200));
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        static_cast<uint32_t*>(bits)[100 * 100 - 1] = 1;
        records.push_back(std::make_unique<char[]>(48));
        ASSERT_TRUE(DeleteObject(bitmap));
    };
    for (int i = 0; i < 50; ++i) {
        cycle();
    }
    const size_t before = heap_taken();
    for (int i = 0; i < 2000; ++i) {
        cycle();
    }
    EXPECT_LT(heap_taken() - before, size_t{4} << 20);
}
