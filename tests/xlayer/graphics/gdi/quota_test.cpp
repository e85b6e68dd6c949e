// Drawing at the GDI object quota (the default 10,000 of Windows): a pen,
// brush or region the realisation cannot make is made again after Tarn's
// own caches let go of theirs; when even that fails, the call draws nothing
// and fails with BadAlloc: never a fill of the wrong colour, never a black
// line, never an unclipped draw.
#include "graphics_fixture.h"

#include "display/dc_pool.h"
#include "graphics/gdi/gdi_caches.h"

#include <string>
#include <vector>

namespace tarn::test {
namespace {

constexpr unsigned side = 12;

class GdiQuotaTest : public GraphicsTest {
protected:
    void SetUp() override {
        XCloseDisplay(nullptr);
        GraphicsTest::SetUp();
        target = pixmap(side, side, 0x101010);
    }
    void TearDown() override {
        release_held();
        GraphicsTest::TearDown();
        EXPECT_EQ(gdi_objects(), gdi_objects_before); // nothing leaked
    }

    // Takes every GDI object left under the quota.
    void hold_the_rest() {
        while (HBRUSH b = CreateSolidBrush(RGB(1, 2, 3))) {
            held.push_back(b);
        }
    }
    void release_held() {
        for (HBRUSH b : held) {
            DeleteObject(b);
        }
        held.clear();
    }
    // Fills the GDI caches with `count` brushes and pens of their own.
    void warm_caches(int count) {
        GC g = gc(0);
        XSetLineAttributes(display, g, 3, LineSolid, CapButt, JoinMiter);
        for (int i = 0; i < count; ++i) {
            XSetForeground(display, g, 0x200000u + static_cast<unsigned>(i));
            XFillRectangle(display, target, g, 0, 0, 1, 1);
            XDrawLine(display, target, g, 0, 0, 1, 0);
        }
        XFreeGC(display, g);
        XFillRectangle(display, target, gc(0x101010), 0, 0, side, side);
        reported_errors().clear();
    }

    std::vector<HBRUSH> held;
    Pixmap target = 0;
};

struct Draw {
    std::string name;
    int (*call)(Display*, Pixmap, GC);
    PixelSet pixels; // what it draws when it can
};

const std::vector<Draw>& draws() {
    static const std::vector<Draw> list = {
        {"a fill in a new colour",
         [](Display* d, Pixmap p, GC g) { return XFillRectangle(d, p, g, 2, 2, 3, 3); },
         block(2, 2, 4, 4)},
        {"a wide line in a new colour",
         [](Display* d, Pixmap p, GC g) {
             XSetLineAttributes(d, g, 3, LineSolid, CapButt, JoinMiter);
             return XDrawLine(d, p, g, 1, 6, 9, 6);
         },
         join(block(1, 5, 8, 7), block(9, 6, 9, 6))}, // and X's last pixel
        {"a clipped fill",
         [](Display* d, Pixmap p, GC g) {
             XRectangle clip{3, 3, 2, 2};
             XSetClipRectangles(d, g, 0, 0, &clip, 1, Unsorted);
             return XFillRectangle(d, p, g, 0, 0, side, side);
         },
         block(3, 3, 4, 4)},
    };
    return list;
}

TEST_F(GdiQuotaTest, AtTheQuotaTheCachesMakeRoomAndTheDrawIsRight) {
    uint32_t colour = 0xA00001;
    for (const Draw& d : draws()) {
        SCOPED_TRACE(d.name);
        warm_caches(40);
        hold_the_rest();
        ASSERT_EQ(CreateSolidBrush(0), nullptr) << "the quota is reached";
        GC g = gc(colour);
        EXPECT_EQ(d.call(display, target, g), 1);
        EXPECT_EQ(drawn(target, side, side, 0x101010), d.pixels);
        for (const auto& [x, y] : d.pixels) {
            EXPECT_EQ(pixel(target, x, y), colour) << x << "," << y;
        }
        XSync(display, False);
        EXPECT_TRUE(reported_errors().empty());
        release_held();
        XFreeGC(display, g);
        XFillRectangle(display, target, gc(0x101010), 0, 0, side, side);
        ++colour;
    }
}

TEST_F(GdiQuotaTest, WithNoRoomAtAllTheCallDrawsNothingAndFails) {
    uint32_t colour = 0xB00001;
    for (const Draw& d : draws()) {
        SCOPED_TRACE(d.name);
        GC g = gc(colour);
        reported_errors().clear();
        // Whatever the caches held is given up, and taken too.
        hold_the_rest();
        xlayer::free_gdi_room(layer_state());
        hold_the_rest();
        EXPECT_EQ(d.call(display, target, g), 0);
        release_held();
        EXPECT_EQ(drawn(target, side, side, 0x101010), PixelSet{});
        XSync(display, False);
        ASSERT_EQ(reported_errors().size(), 1u);
        EXPECT_EQ(reported_errors()[0].error_code, BadAlloc);
        // With room again, the same call draws.
        EXPECT_EQ(d.call(display, target, g), 1);
        EXPECT_EQ(drawn(target, side, side, 0x101010), d.pixels);
        XFreeGC(display, g);
        XFillRectangle(display, target, gc(0x101010), 0, 0, side, side);
        ++colour;
    }
}

// A pixmap costs one GDI object (its DIB section; DCs are the display's,
// borrowed while it is drawn on), so more than 9,000 fit under the quota.
// Past the ceiling a pixmap is not made: XCreatePixmap returns 0 with
// BadAlloc, and once pixmaps are freed the next one is made again.
TEST_F(GdiQuotaTest, PixmapsPastTheCeilingAreNotMadeAndLeaveNothing) {
    std::vector<Pixmap> made;
    const DWORD objects = gdi_objects();
    for (;;) {
        Pixmap p = XCreatePixmap(display, 1, 4, 4, 24);
        if (p == 0) {
            break;
        }
        made.push_back(p);
        ASSERT_LT(made.size(), 20000u);
    }
    EXPECT_GE(made.size(), 9000u);
    EXPECT_EQ(gdi_objects(), objects + made.size());
    XSync(display, False);
    ASSERT_EQ(reported_errors().size(), 1u);
    EXPECT_EQ(reported_errors()[0].error_code, BadAlloc);
    EXPECT_EQ(reported_errors()[0].request_code, 53);
    for (Pixmap p : made) {
        EXPECT_EQ(XFreePixmap(display, p), 1);
    }
    EXPECT_EQ(gdi_objects(), objects);
    EXPECT_NE(XCreatePixmap(display, 1, 4, 4, 24), 0u);
}

// Drawables drawn and copied in turn, three times as many as the display
// has DCs: each borrows one while it is drawn on or copied from, a copy
// holds its source's and its destination's at once, and every pixel lands
// where it should. The DCs are the pool's few, whatever the drawables.
TEST_F(GdiQuotaTest, ManyDrawablesShareTheDisplaysFewDcs) {
    constexpr size_t count = 3 * xlayer::dc_pool_size;
    const DWORD objects = gdi_objects();
    std::vector<Pixmap> pixmaps;
    for (size_t i = 0; i < count; ++i) {
        pixmaps.push_back(pixmap(side, side));
    }
    EXPECT_EQ(gdi_objects(), objects + count); // a DIB section each
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < count; ++i) {
            const size_t k = round == 0 ? i : count - 1 - i;
            XFillRectangle(display, pixmaps[k], gc(0x010000u * (k + 1)), 0, 0, side, side / 2);
        }
    }
    // Each copies its top half into the bottom half of the next.
    for (size_t i = 0; i < count; ++i) {
        XCopyArea(display, pixmaps[i], pixmaps[(i + 1) % count], gc(0), 0, 0, side, side / 2, 0,
                  side / 2);
    }
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const size_t from = (i + count - 1) % count;
        EXPECT_EQ(pixel(pixmaps[i], 3, 1), 0x010000u * (i + 1));
        EXPECT_EQ(pixel(pixmaps[i], 3, side - 1), 0x010000u * (from + 1));
    }
    EXPECT_EQ(xlayer::pooled_dc_count(layer_state()), xlayer::dc_pool_size);
    for (Pixmap p : pixmaps) {
        XFreePixmap(display, p);
    }
}

} // namespace
} // namespace tarn::test
