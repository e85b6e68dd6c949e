// The events that tell a program about its windows: map, unmap, destroy and
// configure notifications, focus changes and pointer crossings, with X's
// fields and in X's order.
#include "xlayer_fixture.h"

#include <functional>
#include <string>

namespace tarn::test {
namespace {

using Structure = XLayerTest;

// A window made and selected but not yet mapped.
Window unmapped_window(Display* display, long mask) {
    const Window w = XCreateSimpleWindow(display, RootWindow(display, 0), 40, 40, 120, 90, 0, 0, 0);
    XSelectInput(display, w, static_cast<int32_t>(mask));
    XSync(display, True);
    return w;
}

// The common pattern: map, then wait for MapNotify before drawing. The
// MapNotify comes before the Expose; mapping a mapped window and unmapping
// an unmapped one report nothing; destroying a mapped window unmaps it
// first. Without StructureNotifyMask none of these is queued.
TEST_F(Structure, MapUnmapAndDestroyAreReportedInXsOrder) {
    const struct {
        long mask;
        std::vector<int> mapped, remapped, unmapped, destroyed;
    } cases[] = {
        {StructureNotifyMask | ExposureMask,
         {MapNotify, Expose},
         {},
         {UnmapNotify},
         {UnmapNotify, DestroyNotify}},
        {ExposureMask, {Expose}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const Window w = unmapped_window(display, c.mask);
        XMapWindow(display, w);
        auto seen = events();
        EXPECT_EQ(types(seen), c.mapped);
        if (c.mask & StructureNotifyMask) {
            EXPECT_EQ(seen[0].xmap.event, w);
            EXPECT_EQ(seen[0].xmap.window, w);
            EXPECT_EQ(seen[0].xmap.override_redirect, False);
        }
        XMapWindow(display, w);
        EXPECT_EQ(types(events()), c.remapped);
        XUnmapWindow(display, w);
        seen = events();
        EXPECT_EQ(types(seen), c.unmapped);
        if (!seen.empty()) {
            EXPECT_EQ(seen[0].xunmap.window, w);
            EXPECT_EQ(seen[0].xunmap.event, w);
            EXPECT_EQ(seen[0].xunmap.from_configure, False);
        }
        XUnmapWindow(display, w);
        EXPECT_TRUE(events().empty());
        XMapWindow(display, w);
        if (c.mask & StructureNotifyMask) {
            XEvent e{};
            XWindowEvent(display, w, StructureNotifyMask, &e); // returns: it was queued
            EXPECT_EQ(e.type, MapNotify);
        }
        XSync(display, True);
        XDestroyWindow(display, w);
        seen = events();
        EXPECT_EQ(types(seen), c.destroyed);
        if (!seen.empty()) {
            EXPECT_EQ(seen.back().xdestroywindow.window, w);
            EXPECT_EQ(seen.back().xdestroywindow.event, w);
        }
        XDestroyWindow(display, w);
        EXPECT_TRUE(events().empty()) << "destroyed once";
    }
}

// ConfigureNotify gives the client area's position on the screen and its
// size, once for each change, and nothing when nothing changed.
TEST_F(Structure, ConfigureNotifyReportsThePositionOncePerChange) {
    const Window w = shown_window(50, 60, 100, 80, StructureNotifyMask);
    auto client_origin = [&] {
        POINT p{0, 0};
        ClientToScreen(hwnd_of(w), &p);
        return p;
    };
    const struct {
        const char* call;
        std::function<void()> run;
        int width, height;
    } cases[] = {
        {"move", [&] { XMoveWindow(display, w, 200, 150); }, 100, 80},
        {"move and resize", [&] { XMoveResizeWindow(display, w, 10, 20, 160, 90); }, 160, 90},
        {"resize", [&] { XResizeWindow(display, w, 70, 50); }, 70, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        c.run();
        const auto seen = events();
        ASSERT_EQ(types(seen), std::vector<int>{ConfigureNotify});
        const XConfigureEvent& e = seen[0].xconfigure;
        const POINT origin = client_origin();
        EXPECT_EQ(e.x, origin.x);
        EXPECT_EQ(e.y, origin.y);
        EXPECT_EQ(e.width, c.width);
        EXPECT_EQ(e.height, c.height);
        EXPECT_EQ(e.border_width, 0);
        EXPECT_EQ(e.above, None);
        EXPECT_EQ(e.override_redirect, False);
        c.run(); // the same again
        EXPECT_TRUE(events().empty());
    }
}

// The focus moving between windows: FocusOut of the one that had it, then
// FocusIn of the one that has it, each only when selected.
TEST_F(Structure, FocusChangesAreReportedToTheWindowsThatSelectedThem) {
    const Window a = shown_window(10, 10, 60, 40, FocusChangeMask);
    const Window b = shown_window(100, 10, 60, 40, FocusChangeMask);
    const Window c = shown_window(200, 10, 60, 40, 0);
    XRaiseWindow(display, a);
    XSync(display, True);
    const struct {
        Window raised;
        std::vector<std::pair<int, Window>> expected;
    } cases[] = {
        {b, {{FocusOut, a}, {FocusIn, b}}},
        {c, {{FocusOut, b}}},
        {a, {{FocusIn, a}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.raised);
        XRaiseWindow(display, k.raised);
        std::vector<std::pair<int, Window>> seen;
        for (const XEvent& e : events()) {
            seen.emplace_back(e.type, e.xfocus.window);
            EXPECT_EQ(e.xfocus.mode, NotifyNormal);
            EXPECT_EQ(e.xfocus.detail, NotifyNonlinear);
        }
        EXPECT_EQ(seen, k.expected);
    }
}

struct Crossing {
    int type;
    Window window;
    int x, y, detail;
    unsigned state;
    bool operator==(const Crossing&) const = default;
};

void PrintTo(const Crossing& c, std::ostream* os) {
    *os << "{" << (c.type == EnterNotify ? "Enter" : "Leave") << " " << c.window << " at " << c.x
        << "," << c.y << " detail " << c.detail << " state 0x" << std::hex << c.state << "}";
}

// The pointer entering and leaving windows: from the root (the desktop) an
// EnterNotify with NotifyAncestor, between two top-level windows a
// LeaveNotify and an EnterNotify with NotifyNonlinear, out to the root or the
// frame a LeaveNotify with NotifyAncestor, and during a drag the crossings
// of the window holding the pointer, with the button in their state.
TEST_F(Structure, CrossingsFollowThePointer) {
    constexpr long masks = EnterWindowMask | LeaveWindowMask;
    const Window a = shown_window(100, 100, 100, 80, masks | ButtonPressMask);
    const Window b = shown_window(300, 100, 100, 80, masks);
    POINT oa{0, 0}, ob{0, 0};
    ClientToScreen(hwnd_of(a), &oa);
    ClientToScreen(hwnd_of(b), &ob);
    RECT frame{};
    GetWindowRect(hwnd_of(a), &frame);
    SetCursorPos(5, 5);
    XSync(display, True);
    auto crossings = [&] {
        std::vector<Crossing> seen;
        for (const XEvent& e : events()) {
            const XCrossingEvent& c = e.xcrossing;
            if (e.type == EnterNotify || e.type == LeaveNotify) {
                seen.push_back({e.type, c.window, c.x, c.y, c.detail, c.state});
                EXPECT_EQ(c.mode, NotifyNormal);
                EXPECT_EQ(c.x_root, (c.window == a ? oa.x : ob.x) + c.x);
                EXPECT_EQ(c.y_root, (c.window == a ? oa.y : ob.y) + c.y);
                EXPECT_EQ(c.same_screen, True);
            }
        }
        return seen;
    };
    const struct {
        const char* what;
        std::function<void()> input;
        std::vector<Crossing> expected;
    } changes[] = {
        {"into a",
         [&] { SetCursorPos(oa.x + 10, oa.y + 20); },
         {{EnterNotify, a, 10, 20, NotifyAncestor, 0}}},
        {"a to b",
         [&] { SetCursorPos(ob.x + 5, ob.y + 6); },
         {{LeaveNotify, a, ob.x + 5 - oa.x, 6, NotifyNonlinear, 0},
          {EnterNotify, b, 5, 6, NotifyNonlinear, 0}}},
        {"b to the desktop",
         [&] { SetCursorPos(ob.x + 5, 900); },
         {{LeaveNotify, b, 5, 900 - ob.y, NotifyAncestor, 0}}},
        {"desktop to a",
         [&] { SetCursorPos(oa.x + 1, oa.y + 1); },
         {{EnterNotify, a, 1, 1, NotifyAncestor, 0}}},
        {"a to its caption",
         [&] { SetCursorPos(oa.x + 1, frame.top + 3); },
         {{LeaveNotify, a, 1, frame.top + 3 - oa.y, NotifyAncestor, 0}}},
        {"a drag out and back",
         [&] {
             SetCursorPos(oa.x + 30, oa.y + 30);
             XSync(display, False); // each move handled before the next: none is merged
             mouse(MOUSEEVENTF_LEFTDOWN);
             XSync(display, False);
             SetCursorPos(oa.x + 30, 900);
             XSync(display, False);
             SetCursorPos(oa.x + 40, oa.y + 40);
             XSync(display, False);
             mouse(MOUSEEVENTF_LEFTUP);
         },
         {{EnterNotify, a, 30, 30, NotifyAncestor, 0},
          {LeaveNotify, a, 30, 900 - oa.y, NotifyAncestor, Button1Mask},
          {EnterNotify, a, 40, 40, NotifyAncestor, Button1Mask}}},
    };
    for (const auto& s : changes) {
        SCOPED_TRACE(s.what);
        s.input();
        EXPECT_EQ(crossings(), s.expected);
    }
}

// Windows that appear, go or move under a still pointer report the
// crossings as X does: after the UnmapNotify, after the MapNotify and its
// Expose, after the ConfigureNotify and its Expose.
TEST_F(Structure, WindowsChangingUnderAStillPointerReportCrossings) {
    const Window w = shown_window(
        100, 100, 100, 80, EnterWindowMask | LeaveWindowMask | StructureNotifyMask | ExposureMask);
    POINT origin{0, 0};
    ClientToScreen(hwnd_of(w), &origin);
    SetCursorPos(origin.x + 10, origin.y + 10);
    XSync(display, True);
    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<int> expected;
    } changes[] = {
        {"unmapped", [&] { XUnmapWindow(display, w); }, {UnmapNotify, LeaveNotify}},
        {"mapped", [&] { XMapWindow(display, w); }, {MapNotify, Expose, EnterNotify}},
        {"moved away", [&] { XMoveWindow(display, w, 400, 400); }, {ConfigureNotify, LeaveNotify}},
        {"moved back and resized",
         [&] { XMoveResizeWindow(display, w, 100, 100, 120, 90); },
         {ConfigureNotify, Expose, EnterNotify}},
        {"destroyed",
         [&] { XDestroyWindow(display, w); },
         {UnmapNotify, LeaveNotify, DestroyNotify}},
    };
    for (const auto& s : changes) {
        SCOPED_TRACE(s.what);
        s.run();
        const auto seen = events();
        EXPECT_EQ(types(seen), s.expected);
        for (const XEvent& e : seen) {
            if (e.type == EnterNotify || e.type == LeaveNotify) {
                EXPECT_EQ(e.xcrossing.x_root, origin.x + 10);
                EXPECT_EQ(e.xcrossing.y_root, origin.y + 10);
                EXPECT_EQ(e.xcrossing.detail, NotifyAncestor);
            }
        }
    }
}

} // namespace
} // namespace tarn::test
