#include "components/framework/screen_picture.h"

#include "components/framework/pixel_format.h"
#include "components/pictures/picture_part.h"
#include "render/kernels/kernels.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace orrery {

namespace {

// A kept picture goes in requests of about this many bytes.
constexpr int put_band_bytes = 150 * 1024;

// How a row of RGB bytes becomes a row of the image.
enum class RowLayout {
    words24,  // 0xFFRRGGBB words, in the processor's own order
    packed32, // packed pixels in 32-bit words, in the processor's own order
    packed16, // packed pixels in 16-bit words, in the processor's own order
    per_pixel // any other image: each pixel through XPutPixel
};

// Each channel's packed bits for every 8-bit value (pack_pixel's result,
// looked up instead of computed for every pixel).
struct PackTables {
    uint32_t red[256];
    uint32_t green[256];
    uint32_t blue[256];

    explicit PackTables(const PixelFormat& format) {
        for (int v = 0; v < 256; ++v) {
            const auto value = static_cast<uint8_t>(v);
            red[v] = pack_pixel(format, value, 0, 0);
            green[v] = pack_pixel(format, 0, value, 0);
            blue[v] = pack_pixel(format, 0, 0, value);
        }
    }

    uint32_t pixel(const uint8_t* rgb) const { return red[rgb[0]] | green[rgb[1]] | blue[rgb[2]]; }
};

PixelFormat visual_format(const Visual* visual) {
    return pixel_format(static_cast<uint32_t>(visual->red_mask),
                        static_cast<uint32_t>(visual->green_mask),
                        static_cast<uint32_t>(visual->blue_mask));
}

// Receives the source's rows into a new image for the component's screen.
class ImageWriter final : public PictureRows {
public:
    explicit ImageWriter(const XComponent& component)
        : component_(component), visual_(DefaultVisual(component.display, component.screen)),
          depth_(DefaultDepth(component.display, component.screen)),
          format_(visual_format(visual_)) {}

    ~ImageWriter() override {
        if (image_ != nullptr) {
            XDestroyImage(image_);
        }
    }
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;

    bool begin(const Box& part) override {
        // Pictures need a true-colour screen; on others they are left out.
        if (visual_->c_class != TrueColor || image_ != nullptr) {
            return false;
        }
        const bool words = depth_ >= 24 && format_.is_rgb24();
        image_ =
            XCreateImage(component_.display, visual_, static_cast<unsigned>(words ? 24 : depth_),
                         ZPixmap, 0, nullptr, static_cast<unsigned>(part.width()),
                         static_cast<unsigned>(part.height()), 32, 0);
        if (image_ == nullptr) {
            return false;
        }
        // XDestroyImage frees this with the image.
        image_->data = static_cast<char*>(std::malloc(static_cast<size_t>(image_->bytes_per_line) *
                                                      static_cast<size_t>(part.height())));
        if (image_->data == nullptr) {
            return false;
        }
        const bool native_words =
            std::endian::native == std::endian::little && image_->byte_order == LSBFirst;
        if (words && image_->bits_per_pixel == 32) {
            // The words are written in the processor's order, which is LSBFirst.
            image_->byte_order = LSBFirst;
            layout_ = RowLayout::words24;
        } else if (native_words && image_->bits_per_pixel == 32) {
            layout_ = RowLayout::packed32;
        } else if (native_words && image_->bits_per_pixel == 16) {
            layout_ = RowLayout::packed16;
        } else {
            layout_ = RowLayout::per_pixel;
        }
        if (layout_ != RowLayout::words24) {
            tables_.emplace(format_);
        }
        part_ = part;
        return true;
    }

    void row(int64_t y, const uint8_t* rgb) override {
        const int64_t row = y - part_.top;
        char* out =
            image_->data + static_cast<size_t>(row) * static_cast<size_t>(image_->bytes_per_line);
        const int64_t width = part_.width();
        switch (layout_) {
        case RowLayout::words24:
            rgb_to_pixels(rgb, reinterpret_cast<uint32_t*>(out), static_cast<size_t>(width));
            return;
        case RowLayout::packed32:
            for (int64_t x = 0; x < width; ++x, rgb += 3, out += 4) {
                const uint32_t pixel = tables_->pixel(rgb);
                std::memcpy(out, &pixel, 4);
            }
            return;
        case RowLayout::packed16:
            for (int64_t x = 0; x < width; ++x, rgb += 3, out += 2) {
                const auto pixel = static_cast<uint16_t>(tables_->pixel(rgb));
                std::memcpy(out, &pixel, 2);
            }
            return;
        case RowLayout::per_pixel:
            for (int64_t x = 0; x < width; ++x, rgb += 3) {
                XPutPixel(image_, static_cast<int>(x), static_cast<int>(row), tables_->pixel(rgb));
            }
            return;
        }
    }

    // The image made and its part; the writer no longer owns it.
    XImage* take(Box& part) {
        part = part_;
        XImage* image = image_;
        image_ = nullptr;
        return image;
    }

private:
    const XComponent& component_;
    Visual* visual_;
    int depth_;
    PixelFormat format_;
    std::optional<PackTables> tables_; // for packed layouts only
    XImage* image_ = nullptr;
    RowLayout layout_ = RowLayout::per_pixel;
    Box part_;
};

} // namespace

ScreenLayout screen_layout(const XComponent& component) {
    Visual* visual = DefaultVisual(component.display, component.screen);
    return ScreenLayout{component.display,
                        visual,
                        DefaultDepth(component.display, component.screen),
                        visual->red_mask,
                        visual->green_mask,
                        visual->blue_mask};
}

ScreenPicture::~ScreenPicture() {
    release();
}

bool ScreenPicture::make(const XComponent& component, const RowSource& source) {
    release();
    ImageWriter writer(component);
    if (!source(writer)) {
        return false;
    }
    image_ = writer.take(part_);
    if (image_ == nullptr) {
        part_ = Box{};
    }
    return image_ != nullptr;
}

void ScreenPicture::put(const XComponent& component, int32_t x, int32_t y) const {
    if (image_ == nullptr) {
        return;
    }
    // In bands of rows of modest size, as the pictures were sent before
    // they were kept; a small picture goes in one request.
    const auto left = static_cast<int32_t>(x + part_.left);
    const auto top = static_cast<int32_t>(y + part_.top);
    const int band_rows = std::max(1, put_band_bytes / std::max(image_->bytes_per_line, 1));
    for (int band = 0; band < image_->height; band += band_rows) {
        const int rows = std::min(band_rows, image_->height - band);
        XPutImage(component.display, component.window, component.gc, image_, 0, band, left,
                  top + band, static_cast<unsigned>(image_->width), static_cast<unsigned>(rows));
    }
}

void ScreenPicture::release() {
    if (image_ != nullptr) {
        XDestroyImage(image_);
        image_ = nullptr;
    }
    part_ = Box{};
}

void KeptPictures::put(const XComponent& component, const std::string& name, const RgbImage& image,
                       int32_t x, int32_t y) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < size_t(image.width) * size_t(image.height) * 3) {
        return;
    }
    Kept& kept = kept_[name];
    kept.put = true;
    const ScreenLayout screen = screen_layout(component);
    if (kept.picture.empty() || kept.image != &image || kept.pixels != image.pixels.data() ||
        kept.width != image.width || kept.height != image.height || !(kept.screen == screen)) {
        kept.image = &image;
        kept.pixels = image.pixels.data();
        kept.width = image.width;
        kept.height = image.height;
        kept.screen = screen;
        kept.picture.make(component, [&](PictureRows& rows) {
            return cut_rows(image, PictureRequest{.width = image.width}, rows);
        });
    }
    kept.picture.put(component, x, y);
}

void KeptPictures::end_paint() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (!it->second.put) {
            it = kept_.erase(it);
        } else {
            it->second.put = false;
            ++it;
        }
    }
}

} // namespace orrery
