/*
 * Draws panels, text labels and RGB pictures into a component's window with its shared GC.
 * paint_panel and panel_cover derive their shape from the same panel_style, so the cover is
 * computed for the shape that is painted. put_rgb_image first rejects incomplete pictures and
 * screens that are not true colour, then takes one of two paths: whole pixels converted in a
 * per-thread scratch buffer, or pixel-by-pixel packing into a temporary image for other layouts. A
 * picture that cannot get its memory is silently left out.
 */
#include "components/framework/painting.h"

#include "components/framework/pixel_format.h"
#include "components/framework/theme.h"
#include "render/kernels/kernels.h"
#include "render/rounded_rect.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace orrery {

namespace {

constexpr double panel_radius_factor = 0.65;

// Pixels on their way to the screen. Grows to the largest picture drawn on
// its thread and lives as long as the thread; never cleared, since every
// transfer writes all the pixels it sends.
class ScratchPixels {
public:
    // Returns room for at least count pixels with unspecified contents; the pointer holds until a
    // larger request on the same thread. Requests of 100, 400 and 200 allocate twice, and the
    // third reuses the 400. The new block is allocated before the old one is dropped and capacity_
    // is set last, so a bad_alloc leaves the buffer as it was.
    uint32_t* take(size_t count) {
        if (count > capacity_) {
            pixels_.reset(new uint32_t[count]);
            capacity_ = count;
        }
        return pixels_.get();
    }

private:
    std::unique_ptr<uint32_t[]> pixels_;
    size_t capacity_ = 0;
};

thread_local ScratchPixels scratch;

bool has_all_pixels(const RgbImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    // Three bytes per pixel, counted in 64 bits: 40,000 by 40,000 needs 4,800,000,000 bytes, which
    // would wrap in 32.
    const uint64_t needed = uint64_t(image.width) * uint64_t(image.height) * 3;
    return image.pixels.size() >= needed;
}

} // namespace

Style panel_style(const XComponent& component) {
    const double e = line_height(component);
    Style style = current_style(component);
    style.fill_rgb = theme_color(ThemeSlot::surface);
    style.text_rgb = theme_color(ThemeSlot::fg);
    style.stroke_rgb = theme_color(ThemeSlot::border);
    style.fill_pixel = component_pixel(component, style.fill_rgb);
    style.text_pixel = component_pixel(component, style.text_rgb);
    style.stroke_pixel = component_pixel(component, style.stroke_rgb);
    // The corners scale with the font: a line height of 16, the least there is, gives 10.4 and so
    // 10; 18 gives 11.7 and so 12.
    style.radius = static_cast<int32_t>(std::lround(e * panel_radius_factor));
    return style;
}

void paint_panel(const XComponent& component, const Box& box) {
    paint_rounded_rect(component.display, component.window, component.gc,
                       shape_style(panel_style(component)), box);
}

std::array<Box, 2> panel_cover(const XComponent& component, const Box& box) {
    return rounded_rect_cover(shape_style(panel_style(component)), box);
}

void draw_label(const XComponent& component, int32_t x, int32_t y, std::string_view text, Rgb rgb) {
    const Style style = current_style(component);
    const uint32_t pixel = component_pixel(component, rgb);
    if (style.font == nullptr || text.empty()) {
        return;
    }
    // XDrawString takes an int length; longer texts could never be seen.
    const int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    // The GC keeps this font and foreground afterwards, so other users of it must set their own. y
    // is the text's baseline, not its top.
    XSetFont(component.display, component.gc, style.font->fid);
    XSetForeground(component.display, component.gc, pixel);
    XDrawString(component.display, component.window, component.gc, x, y, text.data(), length);
}

namespace {

// A screen that is true colour but not 24-bit (15, 16 or 30 bits): each pixel
// is packed for the screen's own layout into an image of its depth.
void put_rgb_image_packed(const XComponent& component, const RgbImage& image, int32_t x, int32_t y,
                          Visual* visual, int depth) {
    Display* display = component.display;
    // Created without data so that Xlib works out bytes_per_line first, padding included: at 16
    // bits per pixel, a width of 5 takes 10 bytes, padded to 12.
    XImage* ximage = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                  nullptr, static_cast<unsigned>(image.width),
                                  static_cast<unsigned>(image.height), 32, 0);
    if (ximage == nullptr) {
        return;
    }
    // XDestroyImage frees this with the image.
    ximage->data = static_cast<char*>(std::malloc(static_cast<size_t>(ximage->bytes_per_line) *
                                                  static_cast<size_t>(image.height)));
    if (ximage->data == nullptr) {
        XDestroyImage(ximage);
        return;
    }
    const PixelFormat format = pixel_format(static_cast<uint32_t>(visual->red_mask),
                                            static_cast<uint32_t>(visual->green_mask),
                                            static_cast<uint32_t>(visual->blue_mask));
    const uint8_t* rgb = image.pixels.data();
    for (int32_t row = 0; row < image.height; ++row) {
        for (int32_t column = 0; column < image.width; ++column, rgb += 3) {
            // XPutPixel stores by the image's own pixel size and byte order, so only the channel
            // layout is handled here. The source rows have no padding, so rgb runs on from one row
            // to the next.
            XPutPixel(ximage, column, row, pack_pixel(format, rgb[0], rgb[1], rgb[2]));
        }
    }
    XPutImage(display, component.window, component.gc, ximage, 0, 0, x, y,
              static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
    XDestroyImage(ximage);
}

} // namespace

void put_rgb_image(const XComponent& component, const RgbImage& image, int32_t x, int32_t y) {
    if (!has_all_pixels(image)) {
        return;
    }
    Display* display = component.display;
    Visual* visual = DefaultVisual(display, component.screen);
    const int depth = DefaultDepth(display, component.screen);
    // Pictures need a true-colour screen; on others they are left out.
    if (visual->c_class != TrueColor) {
        return;
    }
    const PixelFormat format = pixel_format(static_cast<uint32_t>(visual->red_mask),
                                            static_cast<uint32_t>(visual->green_mask),
                                            static_cast<uint32_t>(visual->blue_mask));
    // Depth alone does not decide: a 30-bit screen passes the first test, so the channel layout is
    // asked as well.
    if (depth < 24 || !format.is_rgb24()) {
        put_rgb_image_packed(component, image, x, y, visual, depth);
        return;
    }

    const size_t count = size_t(image.width) * size_t(image.height);
    uint32_t* pixels = nullptr;
    try {
        pixels = scratch.take(count);
    } catch (const std::bad_alloc&) {
        return;
    }
    rgb_to_pixels(image.pixels.data(), pixels, count);

    XImage* ximage = XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(pixels),
                                  static_cast<unsigned>(image.width),
                                  static_cast<unsigned>(image.height), 32, 0);
    if (ximage == nullptr) {
        return;
    }
    // XCreateImage takes the byte order from the display, but these pixels are 32-bit words
    // written by this process. LSBFirst describes them as a little-endian machine stores them, and
    // lets Xlib swap when the server's order differs.
    ximage->byte_order = LSBFirst;
    XPutImage(display, component.window, component.gc, ximage, 0, 0, x, y,
              static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
    // The buffer is lent, not given: keep it for the next picture.
    ximage->data = nullptr;
    // With data null this frees only the XImage record; otherwise it would call free on memory
    // from new[] that scratch still holds.
    XDestroyImage(ximage);
}

} // namespace orrery
