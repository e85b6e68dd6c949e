// A fixture for the layer's graphics: an open display, drawables to draw
// on, GCs that are freed with the display, and pixels read back through
// XGetImage.
#pragma once

#include "tests/xlayer/xlayer_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace tarn::test {

using PixelSet = std::set<std::pair<int, int>>;

// The block of pixels [left, right] x [top, bottom], inclusive.
inline PixelSet block(int left, int top, int right, int bottom) {
    PixelSet set;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            set.insert({x, y});
        }
    }
    return set;
}

inline PixelSet join(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

class GraphicsTest : public XLayerTest {
protected:
    // A pixmap filled with `fill`.
    Pixmap pixmap(unsigned width, unsigned height, uint32_t fill = 0, unsigned depth = 24) {
        Pixmap p = XCreatePixmap(display, RootWindow(display, 0), width, height, depth);
        EXPECT_NE(p, 0u);
        if (fill != 0) {
            GC g = gc(fill);
            XFillRectangle(display, p, g, 0, 0, width, height);
        }
        return p;
    }

    // A GC drawing in `foreground`; freed when the display closes.
    GC gc(uint32_t foreground, int line_width = 0, int line_style = LineSolid) {
        XGCValues v{};
        v.foreground = foreground;
        v.line_width = line_width;
        v.line_style = line_style;
        return XCreateGC(display, RootWindow(display, 0), GCForeground | GCLineWidth | GCLineStyle,
                         &v);
    }

    // Every pixel of the drawable's (x, y, width, height), row by row.
    std::vector<uint32_t> read(Drawable d, int x, int y, unsigned width, unsigned height) {
        XImage* image = XGetImage(display, d, x, y, width, height, AllPlanes, ZPixmap);
        EXPECT_NE(image, nullptr);
        std::vector<uint32_t> out;
        if (!image) {
            return out;
        }
        for (unsigned j = 0; j < height; ++j) {
            for (unsigned i = 0; i < width; ++i) {
                out.push_back(XGetPixel(image, static_cast<int>(i), static_cast<int>(j)));
            }
        }
        XDestroyImage(image);
        return out;
    }

    uint32_t pixel(Drawable d, int x, int y) { return read(d, x, y, 1, 1).at(0); }

    // The positions in (0, 0, width, height) whose pixel is not `background`.
    PixelSet drawn(Drawable d, unsigned width, unsigned height, uint32_t background = 0) {
        std::vector<uint32_t> all = read(d, 0, 0, width, height);
        PixelSet set;
        for (unsigned j = 0; j < height; ++j) {
            for (unsigned i = 0; i < width; ++i) {
                if (all[j * width + i] != background) {
                    set.insert({static_cast<int>(i), static_cast<int>(j)});
                }
            }
        }
        return set;
    }

    static DWORD gdi_objects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }
};

} // namespace tarn::test
