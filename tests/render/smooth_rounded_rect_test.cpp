#include <gtest/gtest.h>

#include "reference_shape.h"
#include "render/rounded_rect.h"
#include "render/shape_cache.h"
#include "render/shape_compose.h"
#include "render/shape_plan.h"
#include "render/smooth_rounded_rect.h"
#include "render/smooth_shape_config.h"
#include "support/gc_probe.h"
#include "support/true_color_pixmap_test.h"
#include "x_shape_calls.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace orrery;

namespace {

constexpr int canvas_w = 440;
constexpr int canvas_h = 340;

SmoothShapeRequest request_at(int left, int top, int w, int h, int radius, double strength) {
    SmoothShapeRequest r;
    r.bounds = orrery::Box{left, top, left + w, top + h};
    r.radius = radius;
    r.top_rgb = {227, 227, 227};
    r.bottom_rgb = {214, 214, 214};
    r.outline_rgb = {60, 60, 60};
    r.strength = strength;
    return r;
}

// Pixels of the canvas that differ from `form` drawn at (left, top) through
// its mask (opacity above 4) over the canvas background; the canvas outside
// the shape's block must be untouched.
struct Comparison {
    int differing = 0;
    int faint = 0; // block pixels with opacity 1-4, left as the background
    int fifth = 0; // block pixels with opacity 5, drawn
};

Comparison compare(const Pixels& canvas, const ShapeSpec& form, int left, int top,
                   uint32_t background) {
    const reference::Block block = reference::shape(form);
    Comparison result;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const int bx = x - left + block.margin;
            const int by = y - top + block.margin;
            uint32_t want = background;
            if (bx >= 0 && bx < block.width && by >= 0 && by < block.height) {
                const uint8_t byte = block.byte(bx, by);
                if (byte > 4) {
                    want = block.pixel(bx, by);
                }
                result.faint += byte >= 1 && byte <= 4;
                result.fifth += byte == 5;
            }
            result.differing += canvas(x, y) != want;
        }
    }
    return result;
}

class SmoothShapeTest : public TrueColorPixmapTest<canvas_w, canvas_h> {
protected:
    void SetUp() override {
        TrueColorPixmapTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(shape_cache().size(), 0u);
        shape_calls::reset();
    }
    void TearDown() override {
        shape_calls::reset();
        if (display != nullptr) {
            release_smooth_shapes(display);
        }
        smooth_shape_config().enabled = false;
        TrueColorPixmapTest::TearDown();
    }

    // The GC has no clip: a fill over the whole canvas reaches every pixel.
    void expect_gc_unclipped() {
        XSetForeground(display, gc, 0xABCDEF);
        XFillRectangle(display, pixmap, gc, 0, 0, canvas_w, canvas_h);
        const Pixels after = read();
        int missed = 0;
        for (int y = 0; y < canvas_h; ++y) {
            for (int x = 0; x < canvas_w; ++x) {
                missed += after(x, y) != 0xABCDEFu;
            }
        }
        EXPECT_EQ(missed, 0);
    }
};

TEST_F(SmoothShapeTest, DrawsTheRasterisedShapeThroughItsMask) {
    const SmoothShapeRequest request = request_at(150, 120, 100, 50, 8, 0.5);
    const ShapeSpec form = smooth_shape_spec(request);
    EXPECT_EQ(form.shadow_alpha, 0.225);
    XSetForeground(display, gc, 0x123456);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));

    const Comparison c = compare(read(), form, 150, 120, background);
    EXPECT_EQ(c.differing, 0);
    EXPECT_GT(c.faint, 0) << "no faint shadow pixels to check";

    // One pixmap of the screen's depth and one mask, 148 x 98.
    const CachedShape* cached = shape_cache().find(display, form);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->margin, 24);
    const auto screen_depth = static_cast<unsigned>(depth);
    for (auto [id, depth] : {std::pair{cached->pixmap, screen_depth}, {cached->mask, 1u}}) {
        Window root;
        int x, y;
        unsigned w, h, border, got_depth;
        ASSERT_TRUE(XGetGeometry(display, id, &root, &x, &y, &w, &h, &border, &got_depth));
        EXPECT_EQ(w, 148u);
        EXPECT_EQ(h, 98u);
        EXPECT_EQ(got_depth, depth);
    }

    // The foreground is the caller's; the clip is gone.
    EXPECT_EQ(gc_foreground(display, gc), 0x123456u);
    expect_gc_unclipped();
}

// The block lands M pixels up and left of the rectangle wherever that is,
// its clip mask with it: also when it hangs over an edge of the drawable, or
// lies wholly outside it.
TEST_F(SmoothShapeTest, LandsWithItsMaskWhereverItIsDrawn) {
    struct Case {
        int left, top;
    };
    const Case cases[] = {{150, 120}, {-40, -30}, {10, 290}, {380, 5}, {390, 300}, {-200, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        clear();
        const SmoothShapeRequest request = request_at(c.left, c.top, 100, 50, 8, 1.0);
        ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
        EXPECT_EQ(compare(read(), smooth_shape_spec(request), c.left, c.top, background).differing,
                  0);
    }
    EXPECT_EQ(shape_cache().size(), 1u);
    expect_gc_unclipped();
}

// Opacity 1 to 4 is left out of the mask; 5 is drawn, opaque.
TEST_F(SmoothShapeTest, FaintestShadowIsLeftOutAndOpacityFiveDrawn) {
    int fifth = 0;
    for (double strength : {1.0, 0.5}) {
        clear();
        const SmoothShapeRequest request = request_at(60, 40, 300, 200, 10, strength);
        ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
        const Comparison c = compare(read(), smooth_shape_spec(request), 60, 40, background);
        EXPECT_EQ(c.differing, 0) << strength;
        EXPECT_GT(c.faint, 0) << strength;
        fifth += c.fifth;
    }
    EXPECT_GT(fifth, 0) << "no pixel of opacity 5 to check";
}

TEST_F(SmoothShapeTest, SecondDrawElsewhereIsOneCopy) {
    const SmoothShapeRequest first = request_at(20, 30, 100, 50, 8, 0.5);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, first));
    EXPECT_EQ(shape_calls::create_pixmap, 2);
    EXPECT_EQ(shape_calls::put_image, 1);
    shape_calls::reset();

    clear();
    const SmoothShapeRequest second = request_at(250, 200, 100, 50, 8, 0.5);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, second));
    EXPECT_EQ(shape_calls::create_pixmap, 0);
    EXPECT_EQ(shape_calls::create_image, 0);
    EXPECT_EQ(shape_calls::put_image, 0);
    EXPECT_EQ(shape_calls::copy_area, 1);
    EXPECT_EQ(compare(read(), smooth_shape_spec(second), 250, 200, background).differing, 0);
    EXPECT_EQ(shape_cache().size(), 1u);
}

TEST_F(SmoothShapeTest, OneChannelOrTheStrengthMakesAnotherShape) {
    SmoothShapeRequest request = request_at(20, 30, 100, 50, 8, 0.5);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    request.outline_rgb.blue += 1;
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    EXPECT_EQ(shape_cache().size(), 2u);
    request.strength = 1.0;
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    EXPECT_EQ(shape_cache().size(), 3u);
    request.backdrop = Rgb{13, 17, 23}; // the default, named
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    EXPECT_EQ(shape_cache().size(), 3u);
}

// The caller's clip must not reach the cached pixels: a clip over the left
// half of the block would otherwise leave the right half of the pixmap
// unwritten, in this draw and every later one.
TEST_F(SmoothShapeTest, CallersClipDoesNotReachTheCachedPixels) {
    XRectangle half{0, 0, 74, 400};
    XSetClipRectangles(display, gc, 0, 0, &half, 1, Unsorted);
    const SmoothShapeRequest request = request_at(150, 120, 100, 50, 8, 0.5);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    EXPECT_EQ(compare(read(), smooth_shape_spec(request), 150, 120, background).differing, 0);

    clear();
    const SmoothShapeRequest again = request_at(30, 200, 100, 50, 8, 0.5);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, again));
    EXPECT_EQ(shape_calls::create_pixmap, 2) << "the second draw is a hit";
    EXPECT_EQ(compare(read(), smooth_shape_spec(again), 30, 200, background).differing, 0);
    expect_gc_unclipped();
}

// A failure anywhere on a miss draws nothing, caches nothing and frees what was
// made; the entry points then draw the plain way.
TEST_F(SmoothShapeTest, FailuresDrawNothingCacheNothingAndFallBack) {
    struct Case {
        const char* name;
        unsigned fail_depth;
        bool fail_image;
    };
    const Case cases[] = {
        {"PixmapRefused", static_cast<unsigned>(depth), false},
        {"MaskRefused", 1, false},
        {"ImageRefused", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        shape_calls::reset();
        shape_calls::fail_pixmap_depth = c.fail_depth;
        shape_calls::fail_create_image = c.fail_image;
        EXPECT_FALSE(
            smooth_rounded_rect(display, pixmap, gc, request_at(150, 120, 100, 50, 8, 0.5)));
        EXPECT_EQ(shape_cache().size(), 0u);
        const int made = shape_calls::create_pixmap - (c.fail_depth != 0 ? 1 : 0);
        EXPECT_EQ(shape_calls::free_pixmap, made);
        const Pixels pixels = read();
        int touched = 0;
        for (int y = 0; y < canvas_h; ++y) {
            for (int x = 0; x < canvas_w; ++x) {
                touched += pixels(x, y) != background;
            }
        }
        EXPECT_EQ(touched, 0);

        smooth_shape_config().enabled = true;
        ShapeStyle style;
        style.smooth = true;
        style.fill_pixel = 0x3366CC;
        style.fill_rgb = {51, 102, 204};
        fill_rounded_rect(display, pixmap, gc, style, orrery::Box{150, 120, 250, 170});
        smooth_shape_config().enabled = false;
        EXPECT_EQ(read()(200, 145), 0x3366CCu);
        EXPECT_EQ(shape_cache().size(), 0u);
    }
}

TEST_F(SmoothShapeTest, ShapesTooSmallOrTooLargeAreDeclined) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{2, 50},    {50, 2},        {0, 0},         {-10, 20},
                          {40000, 3}, {46293, 46293}, {32767 - 47, 3}};
    for (const Case& c : cases) {
        EXPECT_FALSE(smooth_rounded_rect(display, pixmap, gc, request_at(10, 10, c.w, c.h, 1, 1)))
            << c.w << " x " << c.h;
    }
    EXPECT_EQ(shape_calls::create_image, 0);
    EXPECT_EQ(shape_calls::create_pixmap, 0);
    EXPECT_EQ(shape_cache().size(), 0u);
}

TEST_F(SmoothShapeTest, RadiusIsLoweredToHalfTheShorterSide) {
    EXPECT_EQ(smooth_shape_spec(request_at(0, 0, 40, 30, -3, 1.0)).radius, 0);
    EXPECT_EQ(smooth_shape_spec(request_at(0, 0, 40, 30, 15, 1.0)).radius, 15);
    EXPECT_EQ(smooth_shape_spec(request_at(0, 0, 40, 30, 16, 1.0)).radius, 15);
    const SmoothShapeRequest request = request_at(100, 100, 3, 3, 5, 1.0);
    const ShapeSpec form = smooth_shape_spec(request);
    EXPECT_EQ(form.radius, 1);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    EXPECT_EQ(compare(read(), form, 100, 100, background).differing, 0);
}

// Every strength that gives no shadow is one shape: -0 as +0, and NaN is
// found again instead of making new pixmaps on every draw.
TEST_F(SmoothShapeTest, StrengthsWithoutShadowShareOneEntry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request_at(20, 20, 60, 40, 8, 0.0)));
    for (double strength : {-0.0, nan, nan, -1.0}) {
        shape_calls::reset();
        ASSERT_TRUE(
            smooth_rounded_rect(display, pixmap, gc, request_at(20, 20, 60, 40, 8, strength)));
        EXPECT_EQ(shape_calls::create_pixmap, 0) << strength;
    }
    EXPECT_EQ(shape_cache().size(), 1u);
    // Above 1 acts as 1.
    ASSERT_TRUE(smooth_rounded_rect(
        display, pixmap, gc,
        request_at(20, 20, 60, 40, 8, 1 / smooth_shape_config().shadow_opacity)));
    shape_calls::reset();
    ASSERT_TRUE(smooth_rounded_rect(
        display, pixmap, gc,
        request_at(20, 20, 60, 40, 8, std::numeric_limits<double>::infinity())));
    EXPECT_EQ(shape_calls::create_pixmap, 0);
}

// The key hash is 64-bit FNV-1a over the six integer fields (negative ones
// as their two's complement), the bits of the shadow's opacity and the four
// colours as 0x00RRGGBB; the values were worked out apart from this code.
TEST(ShapeSpecHash, IsFnv1aOverTheFieldsInOrder) {
    struct Case {
        ShapeSpec form;
        uint64_t hash;
    };
    const Case cases[] = {
        {{40, 40, 10, 1, 6, 16, 0.45, {227, 227, 227}, {214, 214, 214}, {60, 60, 60}, {13, 17, 23}},
         0x0142b33ab25dfc85},
        {{100, 50, 8, 1, -6, 16, 0.225, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {13, 17, 23}},
         0x8b91a33d1a2a5238},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shape_spec_hash(c.form), c.hash) << std::hex << c.hash;
    }
}

// The 1026th distinct shape empties the cache: 1025 pixmaps and their masks
// are freed and the new shape is the only entry.
TEST_F(SmoothShapeTest, TheThousandAndTwentySixthShapeEmptiesTheCache) {
    SmoothShapeRequest request = request_at(5, 5, 3, 3, 1, 0.5);
    for (int i = 0; i < 1025; ++i) {
        request.top_rgb = {static_cast<uint8_t>(i % 256), static_cast<uint8_t>(i / 256), 7};
        ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request)) << i;
    }
    EXPECT_EQ(shape_cache().size(), 1025u);
    EXPECT_EQ(shape_calls::free_pixmap, 0);
    request.top_rgb = {255, 255, 255};
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    EXPECT_EQ(shape_calls::free_pixmap, 2050);
    EXPECT_EQ(shape_cache().size(), 1u);
    EXPECT_NE(shape_cache().find(display, smooth_shape_spec(request)), nullptr);
    XSync(display, False);
}

// Large shapes are bounded by their bytes: the cache is emptied before it
// would hold more than its budget, and a shape larger than the whole budget
// is drawn and not kept.
TEST_F(SmoothShapeTest, ByteBudgetBoundsTheCache) {
    SmoothShapeRequest request = request_at(-200, -200, 1000, 1000, 10, 1.0);
    const uint64_t each = cached_shape_bytes(1048, 1048);
    const size_t fit = static_cast<size_t>(shape_cache_byte_budget / each);
    ASSERT_LT(fit, shape_cache_entry_limit);
    for (size_t i = 0; i < fit; ++i) {
        request.top_rgb = {static_cast<uint8_t>(i), 0, 0};
        ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    }
    EXPECT_EQ(shape_cache().size(), fit);
    EXPECT_EQ(shape_cache().bytes(), fit * each);
    request.top_rgb = {200, 0, 0};
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    EXPECT_EQ(shape_cache().size(), 1u);
    EXPECT_EQ(shape_cache().bytes(), each);

    shape_calls::reset();
    clear();
    SmoothShapeRequest huge = request_at(-3000, -3000, 4060, 4060, 10, 1.0);
    ASSERT_GT(cached_shape_bytes(4108, 4108), shape_cache_byte_budget);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, huge));
    EXPECT_EQ(shape_cache().size(), 1u) << "the cache is left as it was";
    EXPECT_EQ(shape_calls::free_pixmap, 2) << "the huge shape's pixmap and mask";
    // Its inside covers the canvas.
    EXPECT_EQ(read()(200, 200), pack_rgb(mix_rgb(huge.top_rgb, huge.bottom_rgb, 3200.0 / 4059.0)));
}

int x_errors = 0;
int count_x_error(Display*, XErrorEvent*) {
    ++x_errors;
    return 0;
}

// Shapes belong to their connection: after the connection is released and
// closed, a new one (whose ids start again) gets pixmaps of its own.
TEST_F(SmoothShapeTest, ANewConnectionGetsShapesOfItsOwn) {
    const SmoothShapeRequest request = request_at(150, 120, 100, 50, 8, 0.5);
    Display* first = XOpenDisplay(nullptr);
    ASSERT_NE(first, nullptr);
    if (first == display) {
        GTEST_SKIP() << "this Xlib has one connection per process";
    }
    Pixmap first_canvas =
        XCreatePixmap(first, DefaultRootWindow(first), 300, 200, static_cast<unsigned>(depth));
    GC first_gc = XCreateGC(first, first_canvas, 0, nullptr);
    ASSERT_TRUE(smooth_rounded_rect(first, first_canvas, first_gc, request));
    EXPECT_EQ(shape_cache().size(), 1u);
    XFreeGC(first, first_gc);
    XFreePixmap(first, first_canvas);
    shape_calls::reset();
    release_smooth_shapes(first);
    EXPECT_EQ(shape_calls::free_pixmap, 2);
    EXPECT_EQ(shape_cache().size(), 0u);
    XCloseDisplay(first);

    shape_calls::reset();
    x_errors = 0;
    XErrorHandler previous = XSetErrorHandler(count_x_error);
    ASSERT_TRUE(smooth_rounded_rect(display, pixmap, gc, request));
    XSync(display, False);
    XSetErrorHandler(previous);
    EXPECT_EQ(x_errors, 0);
    EXPECT_EQ(shape_calls::create_pixmap, 2);
    EXPECT_EQ(compare(read(), smooth_shape_spec(request), 150, 120, background).differing, 0);
}

// The entry points reach the smooth renderer when it is switched on, with
// the radius and shading they derive from the style.
TEST_F(SmoothShapeTest, EntryPointsDrawSmoothlyWhenSwitchedOn) {
    ShapeStyle style;
    style.smooth = true;
    style.fill_pixel = 0x3366CC;
    style.stroke_pixel = 0xCC3300;
    style.fill_rgb = {51, 102, 204};
    style.stroke_rgb = {204, 51, 0};
    style.radius = 3;
    smooth_shape_config().enabled = true;
    unsetenv("TARN_ROUNDED");
    struct Case {
        bool paint;
        double strength;
    };
    for (const Case& c : {Case{false, 0.5}, Case{true, 1.0}}) {
        clear();
        XSetForeground(display, gc, 0x010203);
        if (c.paint) {
            paint_rounded_rect(display, pixmap, gc, style, orrery::Box{150, 120, 270, 180});
        } else {
            fill_rounded_rect(display, pixmap, gc, style, orrery::Box{150, 120, 270, 180});
        }
        SmoothShapeRequest request = request_at(150, 120, 120, 60, 8, c.strength);
        request.top_rgb = mix_rgb(style.fill_rgb, Rgb{255, 255, 255}, 0.07);
        request.bottom_rgb = mix_rgb(style.fill_rgb, Rgb{0, 0, 0}, 0.05);
        request.outline_rgb = style.stroke_rgb;
        EXPECT_EQ(compare(read(), smooth_shape_spec(request), 150, 120, background).differing, 0)
            << (c.paint ? "paint" : "fill");
        EXPECT_EQ(gc_foreground(display, gc), 0x010203u);
    }
    // Declined: plain.
    clear();
    fill_rounded_rect(display, pixmap, gc, style, orrery::Box{150, 120, 270, 122});
    EXPECT_EQ(read()(200, 121), 0x3366CCu);
    EXPECT_EQ(read()(200, 122), background);
}

// With the master switch on, the entry points follow TARN_ROUNDED on every
// call: exactly "0" or "off" draw the plain way, through the caller's GC
// with nothing smooth made, the pixels `plain_calls` draw; any other value,
// or none, draws smoothly.
TEST_F(SmoothShapeTest, EntryPointsFollowTarnRoundedOnEveryCall) {
    ShapeStyle style;
    style.smooth = true;
    style.fill_pixel = 0x3366CC;
    style.fill_rgb = {51, 102, 204};
    style.stroke_rgb = {204, 51, 0};
    style.radius = 8;
    smooth_shape_config().enabled = true;
    SmoothShapeRequest smooth = request_at(150, 120, 120, 60, 8, 0.5);
    smooth.top_rgb = mix_rgb(style.fill_rgb, Rgb{255, 255, 255}, 0.07);
    smooth.bottom_rgb = mix_rgb(style.fill_rgb, Rgb{0, 0, 0}, 0.05);
    smooth.outline_rgb = style.stroke_rgb;
    const std::vector<std::string> plain_calls = {
        "XSetForeground 3366cc", "XFillRectangles 158,120,104,60 150,128,120,44",
        "XFillArcs 150,120,16,16,5760,5760 254,120,16,16,0,5760 254,164,16,16,17280,5760 "
        "150,164,16,16,11520,5760"};
    struct Case {
        const char* value; // null: unset
        bool plain;
    };
    const Case cases[] = {{"off", true},    {"1", false},  {"0", true},      {"OFF", false},
                          {"false", false}, {"", false},   {nullptr, false}, {"Off", false},
                          {"off", true},    {"0 ", false}, {"no", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? '"' + std::string(c.value) + '"' : "unset");
        if (c.value != nullptr) {
            setenv("TARN_ROUNDED", c.value, 1);
        } else {
            unsetenv("TARN_ROUNDED");
        }
        clear();
        release_smooth_shapes(display);
        shape_calls::reset();
        shape_calls::logged_gc = gc;
        fill_rounded_rect(display, pixmap, gc, style, orrery::Box{150, 120, 270, 180});
        if (c.plain) {
            EXPECT_FALSE(shape_calls::log.empty());
            EXPECT_EQ(shape_calls::create_pixmap, 0);
            EXPECT_EQ(shape_calls::copy_area, 0);
            const Pixels drawn = read();
            clear();
            shape_calls::reset();
            shape_calls::draw_logged(display, pixmap, gc, plain_calls);
            const Pixels reference = read();
            int differing = 0;
            for (int y = 0; y < canvas_height; ++y) {
                for (int x = 0; x < canvas_width; ++x) {
                    differing += drawn(x, y) != reference(x, y);
                }
            }
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_TRUE(shape_calls::log.empty());
            EXPECT_EQ(shape_calls::copy_area, 1);
            EXPECT_EQ(compare(read(), smooth_shape_spec(smooth), 150, 120, background).differing,
                      0);
        }
    }
    unsetenv("TARN_ROUNDED");
    shape_calls::reset();
}

} // namespace
