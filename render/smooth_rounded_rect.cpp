/*
 * Draws a shaded, anti-aliased rounded rectangle as one clipped pixmap copy, rasterising it only
 * when the cache has no entry for it. A request first passes the size and visual checks, then
 * becomes a ShapeSpec, which together with the connection is the cache key. On a hit the stored
 * pixmap and mask go straight to the compositing step. On a miss they are built, drawn and then
 * offered to the cache, while a guard object owns them until the cache accepts. The caller's GC is
 * touched only in the compositing step, so a declined request leaves it as it was.
 */
#include "render/smooth_rounded_rect.h"

#include "render/kernels/kernels.h"
#include "render/rasterizer.h"
#include "render/shape_cache.h"
#include "render/shape_plan.h"
#include "render/smooth_shape_config.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <vector>

namespace orrery {

namespace {

// The rasterised pixels are 0x00RRGGBB words; only a screen that stores
// exactly those can take them as they are.
bool visual_takes_rgb32(Display* display, int screen) {
    const Visual* visual = XDefaultVisual(display, screen);
    // Depth alone is not enough: a 30-bit visual passes the depth test but has ten-bit channels,
    // which the mask comparisons reject.
    return visual->c_class == TrueColor && XDefaultDepth(display, screen) >= 24 &&
           visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF;
}

// Xlib objects made on a miss, freed on every way out unless kept.
class MissObjects {
public:
    explicit MissObjects(Display* display) : display_(display) {}
    MissObjects(const MissObjects&) = delete;
    MissObjects& operator=(const MissObjects&) = delete;
    ~MissObjects() {
        if (image != nullptr) {
            // XDestroyImage also frees the data it points to, so the pointer is cleared first to
            // avoid freeing memory the image never owned.
            image->data = nullptr; // the pixels belong to the rasterised block
            XDestroyImage(image);
        }
        if (gc != nullptr) {
            XFreeGC(display_, gc);
        }
        if (!kept) {
            if (pixmap != 0) {
                XFreePixmap(display_, pixmap);
            }
            if (mask != 0) {
                XFreePixmap(display_, mask);
            }
        }
    }

    // The GC is freed as soon as one pixmap is done with it.
    void free_gc() {
        XFreeGC(display_, gc);
        // Null keeps the destructor from freeing it again and leaves the field ready for the next
        // GC.
        gc = nullptr;
    }

    XImage* image = nullptr;
    GC gc = nullptr;
    Pixmap pixmap = 0;
    Pixmap mask = 0;
    // Stays false on each failure path, so half-made pixmaps are freed; true means the cache now
    // owns both.
    bool kept = false;

private:
    Display* display_;
};

// Sets to 1 the mask pixels whose opacity byte is above 4, run by run.
bool fill_mask(Display* display, MissObjects& made, const std::vector<uint8_t>& opacity,
               int32_t width, int32_t height) {
    // A GC works only with drawables of the depth it was made for, so the one-bit mask needs its
    // own.
    made.gc = XCreateGC(display, made.mask, 0, nullptr);
    if (made.gc == nullptr) {
        return false;
    }
    // A new pixmap's contents are undefined, so the whole mask is cleared before the runs are set.
    XSetForeground(display, made.gc, 0);
    XFillRectangle(display, made.mask, made.gc, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XSetForeground(display, made.gc, 1);
    thread_local std::vector<MaskSpan> spans;
    scan_mask_spans(opacity.data(), width, height, spans);
    for (const MaskSpan& span : spans) {
        // The end column is exclusive: a run from 3 to 10 fills 7 pixels, columns 3 to 9.
        XFillRectangle(display, made.mask, made.gc, span.start, span.row,
                       static_cast<unsigned>(span.end - span.start), 1);
    }
    made.free_gc();
    return true;
}

// Rasterises `form` into a new pixmap and mask. The pixels go in through a
// GC of the renderer's own, so nothing of the caller's GC (its clip, its
// function, its plane mask) can change what is cached.
std::optional<CachedShape> make_shape(Display* display, Drawable drawable, int screen,
                                      const ShapeSpec& form, MissObjects& made) {
    const ShapePlan plan = plan_shape(form);
    const unsigned width = static_cast<unsigned>(plan.block_width);
    const unsigned height = static_cast<unsigned>(plan.block_height);
    const int depth = XDefaultDepth(display, screen);

    made.image =
        XCreateImage(display, XDefaultVisual(display, screen), static_cast<unsigned>(depth),
                     ZPixmap, 0, nullptr, width, height, 32, 0);
    // A depth-24 screen may pack pixels into three bytes, while the block has four-byte words.
    // Testing here avoids rasterising a block that could not be uploaded.
    if (made.image == nullptr || made.image->bits_per_pixel != 32) {
        return std::nullopt;
    }
    std::vector<uint8_t> opacity;
    const ShapeBlock block = rasterize_shape(form, &opacity);

    made.pixmap = XCreatePixmap(display, drawable, width, height, static_cast<unsigned>(depth));
    if (made.pixmap == 0) {
        return std::nullopt;
    }
    made.gc = XCreateGC(display, made.pixmap, 0, nullptr);
    if (made.gc == nullptr) {
        return std::nullopt;
    }
    made.image->byte_order = LSBFirst;
    made.image->data = reinterpret_cast<char*>(block.pixels.get());
    // Xlib has taken the pixels by the time this returns, so the block may be destroyed at the end
    // of the function.
    XPutImage(display, made.pixmap, made.gc, made.image, 0, 0, 0, 0, width, height);
    made.free_gc();

    made.mask = XCreatePixmap(display, drawable, width, height, 1);
    if (made.mask == 0 || !fill_mask(display, made, opacity, block.width, block.height)) {
        return std::nullopt;
    }
    return CachedShape{made.pixmap, made.mask, block.width, block.height, plan.margin};
}

void composite(Display* display, Drawable drawable, GC gc, const CachedShape& shape, int32_t left,
               int32_t top) {
    // The block starts one margin before the rectangle: left 100 with margin 10 gives 90. The clip
    // origin takes the same offset, which lines the mask up with the copied pixels.
    const int dx = static_cast<int>(int64_t{left} - shape.margin);
    const int dy = static_cast<int>(int64_t{top} - shape.margin);
    XSetClipMask(display, gc, shape.mask);
    XSetClipOrigin(display, gc, dx, dy);
    XCopyArea(display, shape.pixmap, drawable, gc, 0, 0, static_cast<unsigned>(shape.width),
              static_cast<unsigned>(shape.height), dx, dy);
    XSetClipMask(display, gc, None);
    XSetClipOrigin(display, gc, 0, 0);
}

} // namespace

ShapeSpec smooth_shape_spec(const SmoothShapeRequest& request) {
    const SmoothShapeConfig& config = smooth_shape_config();
    const int64_t w = request.bounds.width();
    const int64_t h = request.bounds.height();
    ShapeSpec form;
    form.width = static_cast<int32_t>(w);
    form.height = static_cast<int32_t>(h);
    // The inner maximum keeps the upper bound from falling below 0, as std::clamp requires. A 100
    // x 30 shape asked for radius 20 gets 15.
    form.radius = static_cast<int32_t>(
        std::clamp<int64_t>(request.radius, 0, std::max<int64_t>(std::min(w, h) / 2, 0)));
    form.outline_width = config.outline_width;
    form.shadow_offset = config.shadow_offset;
    form.shadow_blur = config.shadow_blur;
    // Strength becomes part of the key here, so the same rectangle at two effective shadow
    // opacities takes two cache entries.
    form.shadow_alpha = request.strength * config.shadow_opacity;
    form.top_rgb = request.top_rgb;
    form.bottom_rgb = request.bottom_rgb;
    form.outline_rgb = request.outline_rgb;
    form.backdrop = request.backdrop.value_or(config.default_backdrop);
    return form;
}

bool smooth_rounded_rect(Display* display, Drawable drawable, GC gc,
                         const SmoothShapeRequest& request) {
    const int64_t w = request.bounds.width();
    const int64_t h = request.bounds.height();
    // Runs before the sizes are narrowed to 32 bits in the spec.
    if (w <= 2 || h <= 2 || w > max_block_side || h > max_block_side) {
        return false;
    }
    const int screen = XDefaultScreen(display);
    if (!visual_takes_rgb32(display, screen)) {
        return false;
    }
    const ShapeSpec form = smooth_shape_spec(request);
    // The margin can still push a side over the limit: width 32760 passes the earlier test, but
    // with margin 10 the block is 32780 wide and is declined.
    if (!shape_block_fits(form)) {
        return false;
    }
    ShapeCache& cache = shape_cache();
    if (const CachedShape* cached = cache.find(display, form)) {
        composite(display, drawable, gc, *cached, static_cast<int32_t>(request.bounds.left),
                  static_cast<int32_t>(request.bounds.top));
        return true;
    }
    MissObjects made(display);
    const std::optional<CachedShape> shape = make_shape(display, drawable, screen, form, made);
    if (!shape) {
        return false;
    }
    composite(display, drawable, gc, *shape, static_cast<int32_t>(request.bounds.left),
              static_cast<int32_t>(request.bounds.top));
    // Comes after drawing because a refused shape is still drawn once; its pixmaps are then freed
    // when the guard goes out of scope.
    made.kept = cache.store(display, form, *shape);
    return true;
}

void release_smooth_shapes(Display* display) {
    shape_cache().release(display);
}

} // namespace orrery
