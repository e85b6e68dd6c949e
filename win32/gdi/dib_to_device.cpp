// SetDIBitsToDevice: a rectangle of a device-independent bitmap held in the
// caller's memory, set on a DC's pixels without stretching, through the DC's
// clip. The subset reads uncompressed 32-bit DIBs only; the high byte of
// each pixel is not used, as Windows documents for BI_RGB.
#include "gdi/batch.h"
#include "gdi/dc.h"
#include "kernel/boundary.h"

#include <algorithm>
#include <cstdint>

using tarn::win32::boundary;

namespace tarn::gdi {
namespace {

// Where the scan lines given land. Rows are counted from the DIB's origin:
// the top row of a top-down DIB, the bottom row of a bottom-up one; the
// caller's memory holds rows from StartScan on, in that order, and rows
// [band_first, band_end) of them are set.
struct Placement {
    int64_t left, right;          // DIB columns set
    int64_t band_first, band_end; // DIB rows set, from the origin
    int64_t dest_x_of_column0;    // device x of DIB column 0
    int64_t dest_y_of_row0;       // device y of DIB row 0 (top-down)
    bool top_down;
    int64_t dest_y_of_row_bottom; // device y of DIB row 0 (bottom-up)

    int64_t dest_y(int64_t row) const {
        return top_down ? dest_y_of_row0 + row : dest_y_of_row_bottom - row;
    }
    int64_t source_row(int64_t y) const {
        return top_down ? y - dest_y_of_row0 : dest_y_of_row_bottom - y;
    }
};

int64_t clamp_coordinate(int64_t v) {
    return std::clamp<int64_t>(v, -coordinate_limit, coordinate_limit);
}

} // namespace
} // namespace tarn::gdi

using namespace tarn::gdi;

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                             UINT StartScan, UINT cLines, const VOID* lpvBits,
                             const BITMAPINFO* lpbmi, UINT ColorUse) noexcept {
    return boundary(0, [&]() -> int {
        GdiLock lock;
        DcObject* dc = find<DcObject>(hdc);
        if (!dc) {
            return 0;
        }
        if (!lpvBits || !lpbmi || (ColorUse != DIB_RGB_COLORS && ColorUse != DIB_PAL_COLORS)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
        const int64_t width = header.biWidth;
        const int64_t height = header.biHeight;
        if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || width <= 0 ||
            height == 0 || header.biBitCount != 32 || header.biCompression != BI_RGB) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const bool top_down = height < 0;
        const int64_t rows = top_down ? -height : height;
        if (w == 0 || h == 0) {
            return 0; // no scan line is set
        }
        // The source rectangle, cut to the DIB and to the scan lines given;
        // what lies outside them sets nothing.
        Placement p{};
        p.top_down = top_down;
        p.left = std::max<int64_t>(xSrc, 0);
        p.right = std::min<int64_t>(int64_t{xSrc} + w, width);
        p.band_first = std::max<int64_t>({int64_t{StartScan}, int64_t{ySrc}, 0});
        p.band_end = std::min<int64_t>({int64_t{StartScan} + cLines, int64_t{ySrc} + h, rows});
        if (p.left >= p.right || p.band_first >= p.band_end) {
            return 0;
        }
        const int lines = static_cast<int>(p.band_end - p.band_first);
        p.dest_x_of_column0 = int64_t{xDest} - xSrc;
        // Top-down: source row ySrc is the destination's top row. Bottom-up:
        // the rectangle's lower-left corner is (xSrc, ySrc) from the bottom.
        p.dest_y_of_row0 = int64_t{yDest} - ySrc;
        p.dest_y_of_row_bottom = int64_t{yDest} + ySrc + int64_t{h} - 1;
        const int64_t y_first = std::min(p.dest_y(p.band_first), p.dest_y(p.band_end - 1));
        const int64_t y_last = std::max(p.dest_y(p.band_first), p.dest_y(p.band_end - 1));
        const pixman_box32_t area{
            static_cast<int32_t>(clamp_coordinate(p.dest_x_of_column0 + p.left)),
            static_cast<int32_t>(clamp_coordinate(y_first)),
            static_cast<int32_t>(clamp_coordinate(p.dest_x_of_column0 + p.right)),
            static_cast<int32_t>(clamp_coordinate(y_last + 1))};

        // Every pixel of the area is set: what a surface owes there is
        // needless.
        BitmapObject& target = dc->target_overwriting(area);
        flush_bitmap(target); // what was queued on the bits lands first
        const Surface& d = target.surface;
        const auto* bits = static_cast<const uint32_t*>(lpvBits);
        const size_t stride = static_cast<size_t>(width); // 32-bit rows are DWORD aligned
        for (const pixman_box32_t& clip : dc->clip_boxes()) {
            const int32_t x1 = std::max(area.x1, clip.x1), x2 = std::min(area.x2, clip.x2);
            const int32_t y1 = std::max(area.y1, clip.y1), y2 = std::min(area.y2, clip.y2);
            if (x1 >= x2 || y1 >= y2) {
                continue;
            }
            const int64_t column = x1 - p.dest_x_of_column0;
            for (int32_t y = y1; y < y2; ++y) {
                const uint32_t* from = bits +
                                       static_cast<size_t>(p.source_row(y) - StartScan) * stride +
                                       static_cast<size_t>(column);
                uint32_t* to = d.row(y) + x1;
                for (int32_t i = 0; i < x2 - x1; ++i) {
                    to[i] = from[i] & pixel_mask;
                }
            }
        }
        return lines;
    });
}
