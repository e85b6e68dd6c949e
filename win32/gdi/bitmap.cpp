// DIB sections and compatible bitmaps: 32-bit pixels in memory the bitmap owns.
#include "gdi/dc.h"
#include "gdi/pixel_memory.h"
#include "kernel/boundary.h"

#include <memory>

using tarn::win32::boundary;

namespace tarn::gdi {
namespace {

// 2^31 bytes is room for 536,870,912 pixels of four bytes each.
constexpr int64_t max_bitmap_bytes = int64_t{1} << 31;

// Each side is checked before the product is formed, so no size overflows.
bool valid_size(int64_t width, int64_t height) {
    // The test for a positive width has to come before the division by it. A width of 1000, for
    // example, allows heights up to 536,870,912 / 1000 = 536,870.
    return width > 0 && height > 0 && width <= max_bitmap_bytes / 4 &&
           height <= max_bitmap_bytes / 4 / width;
}

// The size must already have passed valid_size. Returns null on failure, and `bits`, which may be
// null, is written only once the bitmap has a handle.
HBITMAP make_bitmap(const GdiLock& lock, int width, int height, bool top_down, BitmapType type,
                    void** bits) {
    // The pixels are freed here until the bitmap object owns them.
    std::unique_ptr<uint32_t, void (*)(uint32_t*)> owned(
        allocate_pixels(static_cast<size_t>(width) * static_cast<size_t>(height)), free_pixels);
    uint32_t* memory = owned.get();
    if (!memory) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bitmap = std::make_unique<BitmapObject>(
        Lifetime::counted,
        BitmapPixels{width, height, top_down ? RowOrder::top_down : RowOrder::bottom_up, memory,
                     type});
    // Released only after construction has succeeded: if make_unique throws, `owned` still frees
    // the pixels. From here ~BitmapObject frees them, also on the failed return below.
    owned.release();
    if (!bitmap->image) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HGDIOBJ handle = insert_object(lock, std::move(bitmap));
    if (handle && bits) {
        *bits = memory;
    }
    return static_cast<HBITMAP>(handle);
}

} // namespace

BitmapObject::BitmapObject(Lifetime lifetime_, const BitmapPixels& pixels)
    : GdiObject(ObjectKind::bitmap, lifetime_), memory(pixels.memory), type(pixels.type) {
    bool top_down = pixels.order == RowOrder::top_down;
    ptrdiff_t width = pixels.width;
    surface.width = pixels.width;
    surface.height = pixels.height;
    surface.stride = top_down ? width : -width;
    // Row 0 is the top row in either order. A bottom-up bitmap 4 wide and 3 high has its top row
    // at memory + 8 and stride -4, so row 2 lies at memory + 0.
    surface.top_row = top_down ? memory : memory + (pixels.height - 1) * width;
    if (!memory) {
        return; // the monochrome stock bitmap: drawing goes to each DC's own pixel
    }
    // Pixman takes the stride in bytes, hence the factor of 4, and accepts a negative one when the
    // pointer is to the top row. The image is null if pixman fails, which creators must check.
    image = pixman_image_create_bits(PIXMAN_x8r8g8b8, pixels.width, pixels.height, surface.top_row,
                                     static_cast<int>(surface.stride * 4));
}

BitmapObject::~BitmapObject() {
    if (image) {
        pixman_image_unref(image);
    }
    // Only these two types own their pixels. Lent memory belongs to someone else, and
    // unreferencing the image does not free bits that were handed to pixman.
    if (type == BitmapType::dib_section || type == BitmapType::device) {
        free_pixels(memory);
    }
}

BitmapObject* default_bitmap(const GdiLock& lock) {
    return static_cast<BitmapObject*>(stock_object(lock, -1));
}

} // namespace tarn::gdi

using namespace tarn::gdi;

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD /*offset*/) noexcept {
    return boundary(nullptr, [&]() -> HBITMAP {
        GdiLock lock;
        // Cleared before any check, so every later failure leaves the caller with a null pointer.
        if (ppvBits) {
            *ppvBits = nullptr;
        }
        if (hdc && !find<DcObject>(hdc)) {
            return nullptr;
        }
        if (!pbmi || usage != DIB_RGB_COLORS || hSection) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const BITMAPINFOHEADER& header = pbmi->bmiHeader;
        // Held in 64 bits because the most negative 32-bit height cannot be negated in an int. A
        // height of -3 means three rows stored top-down.
        int64_t height = header.biHeight;
        bool top_down = height < 0;
        if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
            header.biBitCount != 32 || header.biCompression != BI_RGB ||
            !valid_size(header.biWidth, top_down ? -height : height)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return make_bitmap(lock, header.biWidth, static_cast<int>(top_down ? -height : height),
                           top_down, BitmapType::dib_section, ppvBits);
    });
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) noexcept {
    return boundary(nullptr, [&]() -> HBITMAP {
        GdiLock lock;
        if (!find<DcObject>(hdc)) {
            return nullptr;
        }
        if (!valid_size(cx, cy)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return make_bitmap(lock, cx, cy, true, BitmapType::device, nullptr);
    });
}
