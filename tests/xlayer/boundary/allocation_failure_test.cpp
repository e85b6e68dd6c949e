// Every Tarn call survives an allocation that fails inside it.
//
// A scripted session (open, windows, pixmaps, GCs, a font, drawing, images,
// events, close) runs once for each N from 1 until a run completes with no
// failure injected, the Nth allocation of the run failing. Nothing here
// catches around the calls: an exception that escaped one would end the
// program. Each run must keep the layer sound: the lock released after
// every call, the call that failed working when retried, no error but
// BadAlloc reported, and every GDI object given back once the display is
// closed (LSan, in the sanitize build, checks the memory).
#include <gtest/gtest.h> // before X's headers, whose macros it would trip on

#include "display/lock.h"
#include "support/failing_allocator.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ReportedError {
    int code;
    int request;
};
std::vector<ReportedError> errors;

int record_error(Display*, XErrorEvent* event) {
    errors.push_back({event->error_code, event->request_code});
    return 0;
}

DWORD gdi_objects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// The session's resources; each step makes, uses or frees some.
struct Session {
    Display* display = nullptr;
    Window window = None;
    Window child = None;
    Pixmap pixmap = None;
    GC gc = nullptr;
    XFontStruct* font = nullptr;
    XImage* image = nullptr;
    Atom protocol = None;
    XEvent event{};
};

struct Step {
    const char* name;
    // True when the call did what it was asked to.
    std::function<bool(Session&)> call;
};

std::vector<XPoint> zigzag(int count) {
    std::vector<XPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({static_cast<short>(2 + i * 3 % 60), static_cast<short>(i % 2 ? 5 : 40)});
    }
    return points;
}

const std::vector<Step>& script() {
    static const std::vector<Step> steps = {
        {"XOpenDisplay", [](Session& s) { return (s.display = XOpenDisplay(nullptr)) != nullptr; }},
        {"XCreateSimpleWindow",
         [](Session& s) {
             s.window = XCreateSimpleWindow(s.display, DefaultRootWindow(s.display), 0, 0, 96, 64,
                                            1, BlackPixel(s.display, 0), WhitePixel(s.display, 0));
             return s.window != None;
         }},
        {"XCreateWindow child",
         [](Session& s) {
             XSetWindowAttributes a{};
             a.background_pixel = 0x00FF00;
             s.child = XCreateWindow(s.display, s.window, 4, 4, 20, 20, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWBackPixel, &a);
             return s.child != None;
         }},
        {"XSelectInput",
         [](Session& s) {
             return XSelectInput(s.display, s.window, ExposureMask | StructureNotifyMask) != 0;
         }},
        {"XStoreName", [](Session& s) { return XStoreName(s.display, s.window, "boundary") != 0; }},
        {"XInternAtom",
         [](Session& s) {
             s.protocol = XInternAtom(s.display, "WM_DELETE_WINDOW", False);
             return s.protocol != None;
         }},
        {"XSetWMProtocols",
         [](Session& s) { return XSetWMProtocols(s.display, s.window, &s.protocol, 1) != 0; }},
        {"XMapWindow", [](Session& s) { return XMapWindow(s.display, s.window) != 0; }},
        {"XMapWindow child", [](Session& s) { return XMapWindow(s.display, s.child) != 0; }},
        {"XCreatePixmap",
         [](Session& s) {
             s.pixmap = XCreatePixmap(s.display, s.window, 40, 40, 24);
             return s.pixmap != None;
         }},
        {"XCreateGC",
         [](Session& s) {
             XGCValues v{};
             v.foreground = 0xFF0000;
             v.line_width = 3;
             s.gc = XCreateGC(s.display, s.pixmap, GCForeground | GCLineWidth, &v);
             return s.gc != nullptr;
         }},
        {"XLoadQueryFont",
         [](Session& s) { return (s.font = XLoadQueryFont(s.display, "fixed")) != nullptr; }},
        {"XSetFont", [](Session& s) { return XSetFont(s.display, s.gc, s.font->fid) != 0; }},
        {"XFillRectangle",
         [](Session& s) { return XFillRectangle(s.display, s.pixmap, s.gc, 0, 0, 40, 40) != 0; }},
        {"XDrawLines",
         [](Session& s) {
             static std::vector<XPoint> points = zigzag(40);
             return XDrawLines(s.display, s.window, s.gc, points.data(),
                               static_cast<int>(points.size()), CoordModeOrigin) != 0;
         }},
        {"XFillPolygon",
         [](Session& s) {
             static std::vector<XPoint> points = zigzag(12);
             return XFillPolygon(s.display, s.window, s.gc, points.data(),
                                 static_cast<int>(points.size()), Complex, CoordModeOrigin) != 0;
         }},
        {"XDrawArc",
         [](Session& s) {
             return XDrawArc(s.display, s.window, s.gc, 5, 5, 30, 20, 0, 270 * 64) != 0;
         }},
        {"XDrawString",
         [](Session& s) {
             return XDrawString(s.display, s.window, s.gc, 2, 30, "boundary", 8) != 0;
         }},
        {"XTextWidth", [](Session& s) { return XTextWidth(s.font, "boundary", 8) > 0; }},
        {"XCopyArea",
         [](Session& s) {
             return XCopyArea(s.display, s.pixmap, s.window, s.gc, 0, 0, 20, 20, 50, 30) != 0;
         }},
        {"XGetImage",
         [](Session& s) {
             s.image = XGetImage(s.display, s.pixmap, 0, 0, 16, 16, AllPlanes, ZPixmap);
             return s.image != nullptr && XGetPixel(s.image, 3, 3) == 0xFF0000;
         }},
        {"XPutImage",
         [](Session& s) {
             return XPutImage(s.display, s.window, s.gc, s.image, 0, 0, 60, 2, 16, 16) != 0;
         }},
        {"XSync",
         [](Session& s) {
             XSync(s.display, False); // its result is XFlush's, 0 either way
             return true;
         }},
        {"XSendEvent",
         [](Session& s) {
             XEvent e{};
             e.xclient.type = ClientMessage;
             e.xclient.window = s.window;
             e.xclient.message_type = s.protocol;
             e.xclient.format = 32;
             return XSendEvent(s.display, s.window, False, NoEventMask, &e) != 0;
         }},
        {"XCheckTypedEvent",
         [](Session& s) {
             return XCheckTypedEvent(s.display, ClientMessage, &s.event) == True &&
                    s.event.xclient.message_type == s.protocol;
         }},
        {"XPending", [](Session& s) { return XPending(s.display) >= 0; }},
        {"XDestroyImage", [](Session& s) { return XDestroyImage(s.image) != 0; }},
        {"XFreeFont", [](Session& s) { return XFreeFont(s.display, s.font) != 0; }},
        {"XFreeGC", [](Session& s) { return XFreeGC(s.display, s.gc) != 0; }},
        {"XFreePixmap", [](Session& s) { return XFreePixmap(s.display, s.pixmap) != 0; }},
        {"XDestroyWindow", [](Session& s) { return XDestroyWindow(s.display, s.window) != 0; }},
        {"XCloseDisplay", [](Session& s) { return XCloseDisplay(s.display) == 0; }},
    };
    return steps;
}

// The outcome of one run with the nth allocation failing (0: none).
struct Outcome {
    bool injected = false;
    size_t allocations = 0;
};

// The test itself allocates nothing while the failure is armed (its steps
// and their points are made on the first run, which arms none).
Outcome run_script(size_t nth) {
    Session s;
    errors.clear();
    const DWORD objects_before = gdi_objects();
    failing_allocator::arm(nth);
    bool seen = false;
    for (const Step& step : script()) {
        const bool ok = step.call(s);
        EXPECT_EQ(tarn::xlayer::layer_mutex().depth_in_this_thread(), 0u)
            << step.name << " kept the layer lock, failing allocation " << nth;
        if (failing_allocator::fired() && !seen) {
            seen = true;
            if (!ok) {
                // Memory is there again: the same call must now work.
                EXPECT_TRUE(step.call(s))
                    << step.name << " failed again after allocation " << nth << " failed in it";
            }
        } else {
            EXPECT_TRUE(ok) << step.name << " failed, allocation " << nth << " failing earlier";
        }
    }
    Outcome run{failing_allocator::fired(), failing_allocator::count()};
    failing_allocator::disarm();
    EXPECT_EQ(gdi_objects(), objects_before)
        << "GDI objects left, allocation " << nth << " failing";
    for (const ReportedError& error : errors) {
        EXPECT_EQ(error.code, BadAlloc)
            << "request " << error.request << ", allocation " << nth << " failing";
    }
    return run;
}

TEST(AllocationFailureTest, EveryCallOfASessionSurvivesAFailedAllocation) {
    XSetErrorHandler(record_error);
    const Outcome clean = run_script(0);
    ASSERT_FALSE(clean.injected);
    ASSERT_GT(clean.allocations, 0u);
    const size_t nth = failing_allocator::sweep([](size_t n) { return run_script(n).injected; });
    EXPECT_FALSE(testing::Test::HasFailure())
        << "first fault with allocation " << nth << " failing";
    RecordProperty("allocations", static_cast<int>(clean.allocations));
    RecordProperty("swept", static_cast<int>(nth));
    XSetErrorHandler(nullptr);
}

// A request an allocation failure interrupts fails with BadAlloc, as an X
// server out of memory answers it, once the next XSync delivers it; an
// allocation that fails before the call makes its request (the list of
// points Xlib would build in the client) fails the call alone.
TEST(AllocationFailureTest, AnInterruptedRequestReportsBadAlloc) {
    XSetErrorHandler(record_error);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 64, 64, 24);
    XGCValues v{};
    v.line_width = 5; // a wide path: its outline is built inside the request
    GC gc = XCreateGC(display, pixmap, GCLineWidth, &v);
    std::vector<XPoint> points = zigzag(60);
    const auto draw = [&] {
        return XDrawLines(display, pixmap, gc, points.data(), static_cast<int>(points.size()),
                          CoordModeOrigin);
    };
    XSync(display, False);

    int interrupted = 0;
    for (size_t nth = 1;; ++nth) {
        errors.clear();
        failing_allocator::arm(nth);
        const int drawn = draw();
        const bool fired = failing_allocator::fired();
        failing_allocator::disarm();
        XSync(display, False);
        if (!fired) {
            EXPECT_NE(drawn, 0);
            EXPECT_TRUE(errors.empty());
            break;
        }
        EXPECT_EQ(drawn, 0) << "allocation " << nth;
        if (!errors.empty()) {
            ++interrupted;
            ASSERT_EQ(errors.size(), 1u) << "allocation " << nth;
            EXPECT_EQ(errors[0].code, BadAlloc);
            EXPECT_EQ(errors[0].request, 65); // X_PolyLine
        }
        EXPECT_NE(draw(), 0) << "after allocation " << nth << " failed";
    }
    EXPECT_GT(interrupted, 0) << "no allocation failed inside the request";
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    XCloseDisplay(display);
    XSetErrorHandler(nullptr);
}

} // namespace
