// The realisation of GCs: which pens it makes, what the caches share, what
// a full cache does, how clip masks become regions, and that nothing leaks.
#include "graphics_fixture.h"

#include "display/dc_pool.h"
#include "display/drawables.h"
#include "graphics/gdi/gdi_budget.h"
#include "graphics/gdi/gdi_caches.h"
#include "graphics/gdi/gdi_mapping.h"

#include <cstdint>

namespace tarn::test {
namespace {

using xlayer::PenKey;

// Tests here compare two counts: the entries in the display's pen, brush and region caches, and
// the GDI objects of the whole process. An object that is in no cache must be gone after its call,
// so the two have to move together.
class RealizationTest : public GraphicsTest {
protected:
    void SetUp() override {
        // Start without cached objects, so that the test can count them:
        // closing the display destroys its caches.
        XCloseDisplay(nullptr);
        GraphicsTest::SetUp();
    }
    void TearDown() override {
        // Closes the display, and the caches go with it: back to where the
        // test started.
        GraphicsTest::TearDown();
        EXPECT_EQ(gdi_objects(), gdi_objects_before);
    }

    // Looks a pen up without drawing; null means it is not cached. The width is the one in the
    // key, not the GC's: a GC of width 0 is found under width 1.
    static HPEN cached_pen(uint32_t pixel, int width, DWORD style) {
        return xlayer::pen_cache(layer_state()).find(PenKey{pixel, width, style});
    }

    // The DC the drawable is drawn through, now.
    HDC dc_of(Drawable d) { return xlayer::surface_dc(layer_state(), *drawable_record(d)); }
};

// The key style of a GC made by gc() with a solid line, since gc() leaves cap and join at X's
// defaults, CapButt and JoinMiter.
constexpr DWORD plain = PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER;

TEST_F(RealizationTest, PenChoices) {
    Pixmap target = pixmap(20, 20);
    struct Row {
        int width, style;
        DWORD key_style;
        int key_width;
        DWORD type;
    };
    for (const Row& r :
         {Row{0, LineSolid, plain, 1, OBJ_PEN}, Row{1, LineSolid, plain, 1, OBJ_PEN},
          Row{2, LineSolid, plain, 2, OBJ_EXTPEN},
          Row{1, LineOnOffDash, PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER, 1, OBJ_EXTPEN}}) {
        // Each row needs a colour of its own, here 0x100000, 0x100010, 0x100020 and 0x100011.
        // Widths 0 and 1 share key width and style, so with one colour the second row would only
        // find the first row's pen.
        uint32_t colour = 0x100000 + static_cast<uint32_t>(r.width * 16 + r.style);
        XDrawLine(display, target, gc(colour, r.width, r.style), 0, 5, 19, 5);
        HPEN pen = cached_pen(colour, r.key_width, r.key_style);
        ASSERT_NE(pen, nullptr) << r.width << " " << r.style;
        // GetObjectType tells the two kinds apart: OBJ_PEN for a cosmetic pen from CreatePen,
        // OBJ_EXTPEN for a geometric one from ExtCreatePen.
        EXPECT_EQ(GetObjectType(pen), r.type) << r.width << " " << r.style;
    }
}

TEST_F(RealizationTest, WidthsZeroAndOneDrawAlike) {
    Pixmap thin = pixmap(20, 20), one = pixmap(20, 20);
    XDrawLine(display, thin, gc(0xFF, 0), 1, 1, 17, 9);
    XDrawLine(display, one, gc(0xFF, 1), 1, 1, 17, 9);
    EXPECT_EQ(drawn(thin, 20, 20), drawn(one, 20, 20));
    Pixmap wide = pixmap(20, 20), dashed = pixmap(20, 20);
    XDrawLine(display, wide, gc(0xFF, 3), 1, 10, 18, 10);
    // A line of width 3 along y = 10 covers rows 9 to 11, so a pixel on each side of the centre
    // shows that the width was used.
    EXPECT_TRUE(drawn(wide, 20, 20).count({5, 9}) && drawn(wide, 20, 20).count({5, 11}));
    XDrawLine(display, dashed, gc(0xFF, 1, LineOnOffDash), 0, 10, 19, 10);
    EXPECT_LT(drawn(dashed, 20, 20).size(), 20u); // gaps
    EXPECT_GT(drawn(dashed, 20, 20).size(), 3u);
}

TEST_F(RealizationTest, EqualValuesShareOnePenAndBrush) {
    Pixmap target = pixmap(10, 10);
    GC first = gc(0x224466, 2), second = gc(0x224466, 2);
    XDrawLine(display, target, first, 0, 0, 9, 9);
    // Only a line has been drawn so far, yet the fill below must add no brush: realising the GC
    // for a line already caches the brush of its foreground.
    size_t pens = xlayer::pen_cache(layer_state()).size(),
           brushes = xlayer::brush_cache(layer_state()).size();
    DWORD objects = gdi_objects();
    XDrawLine(display, target, second, 0, 9, 9, 0);
    // The background is not part of what a solid pen or brush is looked up by, so changing it must
    // not make new ones.
    XSetBackground(display, second, 0x999999);
    XFillRectangle(display, target, second, 0, 0, 3, 3);
    EXPECT_EQ(xlayer::pen_cache(layer_state()).size(), pens);
    EXPECT_EQ(xlayer::brush_cache(layer_state()).size(), brushes);
    EXPECT_EQ(gdi_objects(), objects);
}

TEST_F(RealizationTest, PensBeyondTheCapacityAreMadeForTheirCall) {
    Pixmap target = pixmap(10, 10);
    GC g = gc(0);
    uint32_t colour = 0x010000;
    // Drawing a point realises the pen as well, so each new foreground adds one entry until the
    // cache is full.
    while (xlayer::pen_cache(layer_state()).size() < xlayer::pen_cache_capacity) {
        XSetForeground(display, g, colour++);
        XDrawPoint(display, target, g, 0, 0);
    }
    DWORD objects = gdi_objects();
    size_t brushes = xlayer::brush_cache(layer_state()).size();
    XSetForeground(display, g, 0xABCDEF);
    XSetLineAttributes(display, g, 1, LineSolid, CapButt, JoinMiter);
    EXPECT_EQ(XDrawLine(display, target, g, 0, 4, 9, 4), 1);
    // A full cache neither grows nor replaces an entry: the new pen is made for this call, used,
    // and destroyed after it.
    EXPECT_EQ(xlayer::pen_cache(layer_state()).size(), xlayer::pen_cache_capacity);
    EXPECT_EQ(cached_pen(0xABCDEF, 1, plain), nullptr);
    // The brush cache may still have had room for the new colour, so its growth is allowed for; a
    // pen left behind would show up as one object more.
    EXPECT_EQ(gdi_objects(), objects + (xlayer::brush_cache(layer_state()).size() - brushes));
    EXPECT_EQ(drawn(target, 10, 10).count({5, 4}), 1u);
    EXPECT_EQ(pixel(target, 5, 4), 0xABCDEFu);
}

TEST_F(RealizationTest, RestoresTheDeviceContext) {
    Pixmap target = pixmap(10, 10);
    // The handle is kept from before the draw, so that the checks below read the same DC in the
    // state the draw left it.
    HDC dc = dc_of(target);
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    ASSERT_NE(font, nullptr);
    HGDIOBJ font_before = GetCurrentObject(dc, OBJ_FONT);
    GC g = gc(0x00FF00);
    XSetFont(display, g, font->fid);
    XSetFunction(display, g, GXxor);
    XRectangle part{0, 0, 2, 2};
    XSetClipRectangles(display, g, 0, 0, &part, 1, Unsorted);
    XDrawString(display, target, g, 0, 9, "x", 1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font_before);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    RECT clip{};
    GetClipBox(dc, &clip);
    // The clip box of an unclipped DC is the whole 10 x 10 pixmap; the GC's clip rectangle, if
    // still selected, would give 2.
    EXPECT_EQ(clip.right, 10); // no clip region left behind
    EXPECT_EQ(clip.bottom, 10);
    EXPECT_EQ(XFreeFont(display, font), 1);
}

// A mask with a 2 x 2 block of ones at (1, 1).
class ClipMaskTest : public RealizationTest {
protected:
    void SetUp() override {
        RealizationTest::SetUp();
        mask = pixmap(4, 4, 0, 1);
        XFillRectangle(display, mask, gc(1), 1, 1, 2, 2);
        target = pixmap(10, 10);
        pen = gc(0xFFFFFF);
        XSetClipMask(display, pen, mask);
        // The origin is where the mask's (0, 0) falls on the target, so the ones at (1, 1) to (2,
        // 2) let through (4, 5) to (5, 6).
        XSetClipOrigin(display, pen, 3, 4);
    }
    // Blackens the target through an unclipped GC first, so that the pixels returned come from
    // this fill alone and the helper can be called repeatedly in one test.
    PixelSet fill_through_mask() {
        GC clear = gc(0);
        XFillRectangle(display, target, clear, 0, 0, 10, 10);
        XFillRectangle(display, target, pen, 0, 0, 10, 10);
        return drawn(target, 10, 10);
    }
    Pixmap mask = 0, target = 0;
    GC pen = nullptr;
};

TEST_F(ClipMaskTest, ClipsToTheOnesShiftedByTheOrigin) {
    EXPECT_EQ(fill_through_mask(), block(4, 5, 5, 6));
}

TEST_F(ClipMaskTest, ReusesTheRegionWhileTheMaskIsUnchanged) {
    // The first call also caches the pens and brushes of both GCs, so that the counts taken next
    // can change only through the region.
    fill_through_mask();
    size_t regions = xlayer::clip_region_cache(layer_state()).size();
    DWORD objects = gdi_objects();
    fill_through_mask();
    EXPECT_EQ(xlayer::clip_region_cache(layer_state()).size(), regions);
    EXPECT_EQ(gdi_objects(), objects);
}

TEST_F(ClipMaskTest, RebuildsTheRegionAfterDrawingIntoTheMask) {
    fill_through_mask();
    // Mask pixel (0, 0) lands on (3, 4) of the target, next to the block that was there before.
    XDrawPoint(display, mask, gc(1), 0, 0);
    EXPECT_EQ(fill_through_mask(), join(block(4, 5, 5, 6), block(3, 4, 3, 4)));
    // The old region is gone from the cache: only the new one is held.
    EXPECT_EQ(xlayer::clip_region_cache(layer_state()).size(), 1u);
}

TEST_F(ClipMaskTest, RebuildsTheRegionAfterPuttingAnImageIntoTheMask) {
    fill_through_mask();
    uint32_t one = 1;
    XImage* dot =
        XCreateImage(display, nullptr, 24, ZPixmap, 0, reinterpret_cast<char*>(&one), 1, 1, 32, 0);
    XPutImage(display, mask, nullptr, dot, 0, 0, 3, 3, 1, 1); // unclipped: written directly
    // The pixel lives on the stack, and XDestroyImage would free it, so the image has to let go of
    // it first.
    dot->data = nullptr;
    XDestroyImage(dot);
    // Mask pixel (3, 3) shifted by the origin (3, 4) is (6, 7).
    EXPECT_EQ(fill_through_mask(), join(block(4, 5, 5, 6), block(6, 7, 6, 7)));
}

TEST_F(ClipMaskTest, AWindowIsNoMask) {
    // Only a pixmap can be a mask: a window, or the root, is refused by each
    // call that sets one, and the GC keeps the clip it had.
    Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 4, 4, 0, 0, 0);
    // Were the window taken as a mask, its ones would let through (3, 4) to (6, 7), which differs
    // from the block expected below.
    XFillRectangle(display, w, gc(1), 0, 0, 4, 4);
    for (Window refused : {w, RootWindow(display, 0)}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(XSetClipMask(display, pen, refused), 0);
        XGCValues v{};
        v.clip_mask = refused;
        v.foreground = 0x123456;
        // The change is refused as a whole: the valid foreground sent along with the bad mask must
        // not be applied.
        EXPECT_EQ(XChangeGC(display, pen, GCClipMask | GCForeground, &v), 0);
        const DWORD objects = gdi_objects();
        EXPECT_EQ(XCreateGC(display, target, GCClipMask, &v), nullptr);
        EXPECT_EQ(gdi_objects(), objects);
        EXPECT_EQ(fill_through_mask(), block(4, 5, 5, 6));
        EXPECT_EQ(pixel(target, 4, 5), 0xFFFFFFu); // the foreground was not changed either
    }
}

TEST_F(ClipMaskTest, AFreedMaskNoLongerClips) {
    fill_through_mask();
    XFreePixmap(display, mask);
    // Freeing the mask takes the clip off the GC that used it, so the fill covers the whole
    // target, and the cached region goes too.
    EXPECT_EQ(fill_through_mask(), block(0, 0, 9, 9));
    EXPECT_EQ(xlayer::clip_region_cache(layer_state()).size(), 0u);
}

TEST_F(ClipMaskTest, ANewDisplaysMaskIsNotAnOldMasksRegion) {
    fill_through_mask();
    Pixmap old_mask = mask;
    XCloseDisplay(display);
    // Stored in the fixture's member, so that TearDown closes the new display; the old target and
    // GC went with the old one and are made again below.
    display = XOpenDisplay(nullptr);
    // The same ids again, the same draw counts, another shape.
    mask = pixmap(4, 4, 0, 1);
    ASSERT_EQ(mask, old_mask);
    // One pixel at (0, 0) gives (3, 4) on the target; a region left from the old mask would give
    // (4, 5) to (5, 6).
    XFillRectangle(display, mask, gc(1), 0, 0, 1, 1);
    target = pixmap(10, 10);
    pen = gc(0xFFFFFF);
    XSetClipMask(display, pen, mask);
    XSetClipOrigin(display, pen, 3, 4);
    EXPECT_EQ(fill_through_mask(), block(3, 4, 3, 4));
}

TEST_F(ClipMaskTest, AMaskWithoutRowsClipsEverything) {
    GC g = gc(0xFFFFFF);
    XRectangle none{};
    // A list of no rectangles is a clip that lets nothing through, unlike None below, which
    // removes the clip.
    XSetClipRectangles(display, g, 0, 0, &none, 0, Unsorted);
    XFillRectangle(display, target, g, 0, 0, 10, 10);
    EXPECT_EQ(drawn(target, 10, 10), PixelSet{});
    XSetClipMask(display, g, None);
    XFillRectangle(display, target, g, 0, 0, 1, 1);
    EXPECT_EQ(drawn(target, 10, 10), block(0, 0, 0, 0));
}

TEST_F(RealizationTest, ManyDrawsHoldOnlyWhatTheCachesHold) {
    Pixmap target = pixmap(64, 64);
    Pixmap mask = pixmap(8, 8, 1, 1);
    auto cached_objects = [] {
        return xlayer::pen_cache(layer_state()).size() + xlayer::brush_cache(layer_state()).size() +
               xlayer::clip_region_cache(layer_state()).size();
    };
    DWORD start = gdi_objects();
    size_t cached_at_start = cached_objects();
    GC g = gc(0);
    // The remainders repeat a limited set of colours, widths, line styles and clip origins, so
    // that 1000 rounds keep returning to values already cached.
    for (int i = 0; i < 1000; ++i) {
        XSetForeground(display, g, static_cast<uint32_t>(i % 50));
        XSetLineAttributes(display, g, static_cast<unsigned>(i % 3),
                           i % 2 ? LineOnOffDash : LineSolid, CapButt, JoinMiter);
        XSetClipMask(display, g, i % 4 == 0 ? mask : None);
        XSetClipOrigin(display, g, i % 5, 0);
        XDrawLine(display, target, g, 0, i % 64, 63, 63 - i % 64);
        XFillRectangle(display, target, g, i % 60, 0, 4, 4);
        XDrawArc(display, target, g, 0, 0, 40, 30, i * 64, 90 * 64);
        XDrawString(display, target, g, 0, 20, "abc", 3);
    }
    size_t cached = cached_objects();
    // Whatever the draws added must be in a cache; objects made for a single call are gone by now.
    EXPECT_EQ(gdi_objects(), start + (cached - cached_at_start));
    // An upper bound: 50 colours times 4 pens (widths 0 and 1 share one, width 2 has another, each
    // solid or dashed), 50 brushes, and 5 regions for the mask's 5 origins.
    EXPECT_LE(cached, 50u * 4 + 50 + 5);
}

// With every cache full, and as many pixmaps as a full shape cache of the
// smooth renderer holds, the process stays within Windows' default quota
// of GDI objects, and drawing with new values still works.
TEST_F(RealizationTest, FullCachesStayWithinTheObjectQuota) {
    using namespace xlayer;
    Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 0, 0, 1200, 760, 0, 0, 0);
    ASSERT_NE(w, 0u);
    GC g = gc(0);
    for (uint32_t colour = 1; pen_cache(layer_state()).size() < pen_cache_capacity; ++colour) {
        XSetForeground(display, g, colour);
        XDrawPoint(display, w, g, 0, 0);
    }
    // The same loop fills the brush cache, as each new foreground brings a brush along with its
    // pen.
    EXPECT_EQ(brush_cache(layer_state()).size(), brush_cache_capacity);
    Pixmap mask = pixmap(4, 4, 1, 1);
    XSetClipMask(display, g, mask);
    for (int origin = 0; clip_region_cache(layer_state()).size() < clip_region_cache_capacity;
         ++origin) {
        // Regions are cached by mask and origin, so one mask fills the cache if no origin repeats:
        // number 1234 becomes (234, 1).
        XSetClipOrigin(display, g, origin % 1000, origin / 1000);
        XDrawPoint(display, w, g, 0, 0);
    }
    for (size_t i = 0; i < shape_cache_gdi_objects / 2; ++i) {
        // The ids are not kept: closing the display frees the pixmaps, which TearDown's count
        // confirms.
        ASSERT_NE(XCreatePixmap(display, w, 16, 16, i % 2 ? 1 : 24), 0u) << i;
    }
    EXPECT_LE(gdi_objects(), gdi_object_quota);
    // Objects made for one call still fit.
    GC fresh = gc(0xFEDCBA, 3);
    // The loop above used no negative origin, so this region is not cached and must be made for
    // the call. It lies wholly outside the window, so only the return value can be checked.
    XSetClipOrigin(display, g, -7, -7);
    EXPECT_EQ(XFillRectangle(display, w, fresh, 10, 10, 5, 5), 1);
    EXPECT_EQ(XDrawLine(display, w, fresh, 20, 20, 30, 20), 1);
    EXPECT_EQ(XDrawPoint(display, w, g, 0, 0), 1);
    EXPECT_EQ(pixel(w, 12, 12), 0xFEDCBAu);
    EXPECT_EQ(pixel(w, 25, 20), 0xFEDCBAu);
}

} // namespace
} // namespace tarn::test
