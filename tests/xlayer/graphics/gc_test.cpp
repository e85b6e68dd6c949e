/*
 * Checks what creating, changing and freeing a graphics context does to the record kept behind its
 * handle. The tests go through the Xlib calls and then look the record up again, so they see
 * stored state and not drawn pixels. Failures surface in two ways: some calls return 0 at once,
 * while the setters return 1 and their errors arrive at the next XSync. The last test closes the
 * display and opens another to see which contexts survive.
 */
#include "xlayer_fixture.h"

#include "graphics/gc.h"
#include "graphics/gdi/gc_table.h"

namespace tarn::test {
namespace {

using GcTest = XLayerTest;

// The record behind a GC handle (null for one that is not live).
_XGC* record(GC gc) {
    // Goes through the layer's table instead of using the handle as a pointer. The tests
    // dereference the result directly, so they may pass only a live GC.
    return xlayer::find_gc(layer_state(), gc);
}

TEST_F(GcTest, NewGcHasTheDefaults) {
    GC gc = XCreateGC(display, 1, 0, nullptr);
    // Stops the test here, because the lines below would dereference a null record.
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(record(gc)->foreground, 0u);
    EXPECT_EQ(record(gc)->background, 0xFFFFFFu);
    EXPECT_EQ(record(gc)->line_width, 1);
    EXPECT_EQ(record(gc)->line_style, LineSolid);
    EXPECT_EQ(record(gc)->cap_style, CapButt);
    EXPECT_EQ(record(gc)->join_style, JoinMiter);
    EXPECT_EQ(record(gc)->function, GXcopy);
    EXPECT_EQ(record(gc)->arc_mode, ArcPieSlice);
    EXPECT_EQ(record(gc)->font, 0u);
    EXPECT_EQ(record(gc)->clip_mask, 0u);
    EXPECT_FALSE(record(gc)->has_clip_rects);
    const _XGC defaults;
    // The display's own GC is compared with a record built from the type's initialisers, for the
    // two colours only.
    GC def = DefaultGC(display, 0);
    EXPECT_EQ(record(def)->foreground, defaults.foreground);
    EXPECT_EQ(record(def)->background, defaults.background);
}

// Each mask bit sets exactly its field; other bits are accepted and ignored.
TEST_F(GcTest, ValueMaskTable) {
    // A font and a mask that exist: the GC takes only those.
    static Font font_id;
    // Static because the predicates below are plain function pointers: their lambdas cannot
    // capture, but may read static locals. Both ids are assigned anew on each run.
    static Pixmap mask_id;
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    ASSERT_NE(font, nullptr);
    font_id = font->fid;
    mask_id = XCreatePixmap(display, 1, 4, 4, 1);
    ASSERT_NE(mask_id, 0u);
    // The fields with a row below get values unlike a new GC's, such as line width 7 against 1, so
    // a predicate is true only once its field has been copied.
    XGCValues v{};
    v.function = GXxor;
    v.foreground = 0x112233;
    v.background = 0x445566;
    v.line_width = 7;
    v.line_style = LineOnOffDash;
    v.cap_style = CapRound;
    v.join_style = JoinBevel;
    v.font = font_id;
    v.clip_x_origin = -3;
    v.clip_y_origin = 9;
    v.clip_mask = mask_id;
    v.arc_mode = ArcChord;
    // Filled in although no row looks at them: their bits belong to the ignored ones tried further
    // down.
    v.fill_style = FillTiled;
    v.plane_mask = 1;
    struct Row {
        uint32_t bit;
        bool (*changed)(const _XGC&);
    };
    const Row rows[] = {
        {GCFunction, [](const _XGC& g) { return g.function == GXxor; }},
        {GCForeground, [](const _XGC& g) { return g.foreground == 0x112233; }},
        {GCBackground, [](const _XGC& g) { return g.background == 0x445566; }},
        {GCLineWidth, [](const _XGC& g) { return g.line_width == 7; }},
        {GCLineStyle, [](const _XGC& g) { return g.line_style == LineOnOffDash; }},
        {GCCapStyle, [](const _XGC& g) { return g.cap_style == CapRound; }},
        {GCJoinStyle, [](const _XGC& g) { return g.join_style == JoinBevel; }},
        {GCFont, [](const _XGC& g) { return g.font == font_id; }},
        {GCClipXOrigin, [](const _XGC& g) { return g.clip_x_origin == -3; }},
        {GCClipYOrigin, [](const _XGC& g) { return g.clip_y_origin == 9; }},
        {GCClipMask, [](const _XGC& g) { return g.clip_mask == mask_id; }},
        {GCArcMode, [](const _XGC& g) { return g.arc_mode == ArcChord; }},
    };
    for (const Row& row : rows) {
        // The values are complete but the mask names one field, so the others must stay at their
        // defaults.
        GC gc = XCreateGC(display, 1, row.bit, &v);
        int changed = 0;
        for (const Row& other : rows) {
            changed += other.changed(*record(gc)) ? 1 : 0;
        }
        EXPECT_TRUE(row.changed(*record(gc))) << row.bit;
        // Counting the matches over the whole table catches a bit that also writes a neighbouring
        // field, which the check of its own row would miss.
        EXPECT_EQ(changed, 1) << row.bit;
        XFreeGC(display, gc);
    }
    uint32_t honoured = 0;
    for (const Row& row : rows) {
        honoured |= row.bit;
    }
    // Sets the bits that have no row. The GC must still be created, with none of the table's
    // fields touched.
    GC gc = XCreateGC(display, 1, ~honoured, &v);
    for (const Row& row : rows) {
        EXPECT_FALSE(row.changed(*record(gc))) << row.bit;
    }
    EXPECT_EQ(XChangeGC(display, gc, ~honoured, &v), 1);
    for (const Row& row : rows) {
        EXPECT_FALSE(row.changed(*record(gc))) << row.bit;
    }
    // A mask that names a field needs values to read, so a null pointer fails, as does a null GC.
    EXPECT_EQ(XChangeGC(display, gc, GCForeground, nullptr), 0);
    EXPECT_EQ(XChangeGC(display, nullptr, GCForeground, &v), 0);
    EXPECT_EQ(XChangeGC(display, gc, GCForeground | GCLineWidth, &v), 1);
    EXPECT_EQ(record(gc)->foreground, 0x112233u);
    EXPECT_EQ(record(gc)->line_width, 7);
}

TEST_F(GcTest, ClipMaskAndRectanglesReplaceEachOther) {
    GC gc = XCreateGC(display, 1, 0, nullptr);
    XRectangle r[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    XSetClipMask(display, gc, 9);
    // Replaces the clip mask and sets the clip origin in the same call.
    EXPECT_EQ(XSetClipRectangles(display, gc, 10, 20, r, 2, Unsorted), 1);
    EXPECT_EQ(record(gc)->clip_mask, 0u);
    EXPECT_TRUE(record(gc)->has_clip_rects);
    ASSERT_EQ(record(gc)->clip_rects.size(), 2u);
    EXPECT_EQ(record(gc)->clip_rects[1].width, 7);
    EXPECT_EQ(record(gc)->clip_x_origin, 10);
    EXPECT_EQ(record(gc)->clip_y_origin, 20);
    XSetClipMask(display, gc, 0);
    EXPECT_FALSE(record(gc)->has_clip_rects);
    XSetClipRectangles(display, gc, 0, 0, r, 0, Unsorted);
    // An empty list still counts as clipping, and lets nothing through. The flag is what separates
    // it from having no clip at all.
    EXPECT_TRUE(record(gc)->has_clip_rects);
    EXPECT_TRUE(record(gc)->clip_rects.empty());
    XGCValues v{};
    v.clip_mask = 0;
    // Clearing the mask through the value list drops the rectangles just as XSetClipMask does.
    XChangeGC(display, gc, GCClipMask, &v);
    EXPECT_FALSE(record(gc)->has_clip_rects);
    // A negative count or a missing list changes nothing.
    XSetClipRectangles(display, gc, 0, 0, r, 1, Unsorted);
    // The refused calls pass origin 3 and the record holds 0, so a call that stored the origin
    // before checking its list would show.
    EXPECT_EQ(XSetClipRectangles(display, gc, 3, 3, r, -1, Unsorted), 0);
    EXPECT_EQ(XSetClipRectangles(display, gc, 3, 3, nullptr, 2, Unsorted), 0);
    EXPECT_EQ(record(gc)->clip_rects.size(), 1u);
    EXPECT_EQ(record(gc)->clip_x_origin, 0);
}

TEST_F(GcTest, SettersSetTheirFieldsAndIgnoreUnknownGcs) {
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    ASSERT_NE(font, nullptr);
    GC gc = XCreateGC(display, 1, 0, nullptr);
    EXPECT_EQ(XSetForeground(display, gc, 0xAA), 1);
    EXPECT_EQ(XSetBackground(display, gc, 0xBB), 1);
    EXPECT_EQ(XSetFunction(display, gc, GXinvert), 1);
    EXPECT_EQ(XSetFont(display, gc, font->fid), 1);
    EXPECT_EQ(XSetLineAttributes(display, gc, 4, LineDoubleDash, CapProjecting, JoinRound), 1);
    EXPECT_EQ(XSetClipOrigin(display, gc, -1, -2), 1);
    EXPECT_EQ(XSetClipMask(display, gc, 0), 1);
    EXPECT_EQ(record(gc)->foreground, 0xAAu);
    EXPECT_EQ(record(gc)->background, 0xBBu);
    EXPECT_EQ(record(gc)->function, GXinvert);
    EXPECT_EQ(record(gc)->font, font->fid);
    EXPECT_EQ(record(gc)->line_width, 4);
    EXPECT_EQ(record(gc)->line_style, LineDoubleDash);
    EXPECT_EQ(record(gc)->cap_style, CapProjecting);
    EXPECT_EQ(record(gc)->join_style, JoinRound);
    EXPECT_EQ(record(gc)->clip_x_origin, -1);
    EXPECT_EQ(record(gc)->clip_y_origin, -2);
    // The setters return 1 even without a GC, unlike XChangeGC, which returns 0. The failure is
    // reported as an event instead.
    EXPECT_EQ(XSetForeground(display, nullptr, 1), 1);
    EXPECT_EQ(XSetLineAttributes(display, nullptr, 1, 0, 0, 0), 1);
    EXPECT_EQ(XSetClipMask(display, nullptr, 9), 1);
    EXPECT_EQ(XSetBackground(display, nullptr, 1), 1);
    EXPECT_EQ(XSetFunction(display, nullptr, GXxor), 1);
    EXPECT_EQ(XSetFont(display, nullptr, 1), 1);
    EXPECT_EQ(XSetClipOrigin(display, nullptr, 1, 1), 1);
    XRectangle r{0, 0, 1, 1};
    EXPECT_EQ(XSetClipRectangles(display, nullptr, 0, 0, &r, 1, Unsorted), 1);
    // Each call on no GC failed with BadGC, at the next synchronisation.
    EXPECT_TRUE(reported_errors().empty());
    XSync(display, False);
    // One event for each of the eight calls on a null GC: the seven setters, then the clip
    // rectangles.
    ASSERT_EQ(reported_errors().size(), 8u);
    for (const XErrorEvent& e : reported_errors()) {
        EXPECT_EQ(e.error_code, BadGC);
        // The last event belongs to XSetClipRectangles, which has a request code of its own; the
        // seven before it share one. Comparing addresses finds it only while reported_errors()
        // hands out the same container each time.
        EXPECT_EQ(e.request_code, &e == &reported_errors().back() ? 59 : 56);
    }
}

TEST_F(GcTest, FreeingTheDefaultGcClearsItOnce) {
    GC def = DefaultGC(display, 0);
    EXPECT_EQ(XFreeGC(display, def), 1);
    EXPECT_EQ(DefaultGC(display, 0), nullptr);
    // The first call removed the record, so the second finds none and returns 0.
    EXPECT_EQ(XFreeGC(display, def), 0);
    EXPECT_EQ(XFreeGC(display, nullptr), 0);
    // The GCs of a closed display are gone with it.
    XCreateGC(display, 1, 0, nullptr);
    XCreateGC(display, 1, 0, nullptr);
    // Only the two just made: the default GC was freed above and no longer counts.
    EXPECT_EQ(xlayer::live_gc_count(layer_state()), 2u);
    XCloseDisplay(display);
    EXPECT_EQ(xlayer::live_gc_count(layer_state()), 0u);
    // Stored back in the fixture's member, which would otherwise still point to the closed
    // display. The single live GC afterwards is the new display's default.
    display = XOpenDisplay(nullptr);
    EXPECT_EQ(xlayer::live_gc_count(layer_state()), 1u);
    EXPECT_NE(DefaultGC(display, 0), nullptr);
}

} // namespace
} // namespace tarn::test
