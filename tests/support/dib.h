// Headers of the 32-bit DIB sections that tests make.
#pragma once

#include <windows.h>

namespace tarn::test {

enum class RowOrder { top_down, bottom_up };

// A BITMAPINFO for a 32-bit BI_RGB DIB section of `width` x `height`.
inline BITMAPINFO dib_info(int width, int height, RowOrder order = RowOrder::top_down) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = order == RowOrder::top_down ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace tarn::test
