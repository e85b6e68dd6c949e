// When Tarn's errors reach the handler, and what a handler may do: errors of
// requests without a reply wait for the next XSync or event read, in the
// order of their requests; the handler runs outside the layer's lock, so it
// may call the layer (Xlib's manual asks handlers to make no requests; on
// Tarn one that does neither deadlocks nor loses the order of errors).
// Errors only Tarn can give here (the system's X server, the reference of
// the portable error table, has no such failures): BadGC and BadAlloc.
#include "xlayer_fixture.h"

#include <climits>
#include <vector>

namespace tarn::test {
namespace {

using XErrorDeliveryTest = XLayerTest;

std::vector<int> codes() {
    std::vector<int> out;
    for (const XErrorEvent& e : reported_errors()) {
        out.push_back(e.error_code);
    }
    return out;
}

TEST_F(XErrorDeliveryTest, ErrorsWaitForTheNextReadOfTheConnectionInOrder) {
    struct Read {
        const char* name;
        void (*read)(Display*);
    };
    const Read reads[] = {
        {"XSync", [](Display* d) { XSync(d, False); }},
        {"XPending", [](Display* d) { XPending(d); }},
        {"XCheckTypedEvent",
         [](Display* d) {
             XEvent e;
             XCheckTypedEvent(d, Expose, &e);
         }},
        {"XCheckMaskEvent",
         [](Display* d) {
             XEvent e;
             XCheckMaskEvent(d, ExposureMask, &e);
         }},
        {"XCloseDisplay", [](Display* d) { XCloseDisplay(d); }},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        if (display == nullptr || XNextRequest(display) == 0) {
            display = XOpenDisplay(nullptr);
        }
        reported_errors().clear();
        const uint32_t first = XNextRequest(display);
        XMapWindow(display, 999);
        XFreePixmap(display, 998);
        XFlush(display); // writes, reads nothing
        EXPECT_TRUE(reported_errors().empty());
        r.read(display);
        EXPECT_EQ(codes(), (std::vector<int>{BadWindow, BadPixmap}));
        ASSERT_EQ(reported_errors().size(), 2u);
        EXPECT_EQ(reported_errors()[0].serial, first);
        EXPECT_EQ(reported_errors()[1].serial, first + 1);
    }
    display = XOpenDisplay(nullptr);
}

std::vector<int> inner_codes;

// A handler that uses the layer: the error of its own bad call comes with
// its own XSync, after the one being handled.
int handler_calling_the_layer(Display* display, XErrorEvent* event) {
    record_error(display, event);
    char text[64];
    XGetErrorText(display, event->error_code, text, sizeof text);
    if (event->error_code == BadWindow) {
        EXPECT_NE(XCreatePixmap(display, 1, 2, 2, 1), 0u);
        XCreatePixmap(display, 1, 2, 2, 5); // BadValue
        XSync(display, False);
        inner_codes = codes();
    }
    return 0;
}

TEST_F(XErrorDeliveryTest, AHandlerMayCallTheLayer) {
    XSetErrorHandler(handler_calling_the_layer);
    inner_codes.clear();
    XMapWindow(display, 999);
    XSync(display, False);
    EXPECT_EQ(inner_codes, (std::vector<int>{BadWindow, BadValue}));
    EXPECT_EQ(codes(), (std::vector<int>{BadWindow, BadValue}));
    XSetErrorHandler(record_error);
}

TEST_F(XErrorDeliveryTest, DeadGcsAndFontsAndRefusedSizesAreReported) {
    GC freed = XCreateGC(display, 1, 0, nullptr);
    const GContext freed_id = XGContextFromGC(freed);
    XFreeGC(display, freed);
    XFontStruct* font = XLoadQueryFont(display, "fixed");
    ASSERT_NE(font, nullptr);
    XFreeFont(display, font);
    struct Case {
        const char* name;
        void (*call)(Display*, GC, XFontStruct*);
        int code, major;
        XID resource;
    };
    const Case cases[] = {
        {"XFillRectangle with a freed GC",
         [](Display* d, GC g, XFontStruct*) { XFillRectangle(d, 1, g, 0, 0, 1, 1); }, BadGC, 70,
         freed_id},
        {"XSetForeground of a freed GC",
         [](Display* d, GC g, XFontStruct*) { XSetForeground(d, g, 1); }, BadGC, 56, freed_id},
        {"XFreeGC twice", [](Display* d, GC g, XFontStruct*) { XFreeGC(d, g); }, BadGC, 60,
         freed_id},
        {"XPutImage with a freed GC",
         [](Display* d, GC g, XFontStruct*) {
             XImage* image = XGetImage(d, 1, 0, 0, 1, 1, AllPlanes, ZPixmap);
             XPutImage(d, 1, g, image, 0, 0, 0, 0, 1, 1);
             XDestroyImage(image);
         },
         BadGC, 72, freed_id},
        {"XFreeFont twice", [](Display* d, GC, XFontStruct* f) { XFreeFont(d, f); }, BadFont, 46,
         0},
        {"XSetFunction out of range",
         [](Display* d, GC, XFontStruct*) { XSetFunction(d, DefaultGC(d, 0), 16); }, BadValue, 56,
         16},
        {"XCreatePixmap larger than a surface",
         [](Display* d, GC, XFontStruct*) { XCreatePixmap(d, 1, 40000, 1, 24); }, BadAlloc, 53, 0},
        {"XCreateSimpleWindow larger than a surface",
         [](Display* d, GC, XFontStruct*) { XCreateSimpleWindow(d, 1, 0, 0, 40000, 1, 0, 0, 0); },
         BadAlloc, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported_errors().clear();
        c.call(display, freed, font);
        XSync(display, False);
        ASSERT_EQ(reported_errors().size(), 1u);
        EXPECT_EQ(reported_errors()[0].error_code, c.code);
        EXPECT_EQ(reported_errors()[0].request_code, c.major);
        EXPECT_EQ(reported_errors()[0].resourceid, c.resource);
    }
    // A GC of a closed display is as dead.
    GC old = XCreateGC(display, 1, 0, nullptr);
    XCloseDisplay(display);
    display = XOpenDisplay(nullptr);
    reported_errors().clear();
    XDrawPoint(display, 1, old, 0, 0);
    XSync(display, False);
    ASSERT_EQ(codes(), std::vector<int>{BadGC});
    EXPECT_EQ(reported_errors()[0].resourceid, XGContextFromGC(old));
}

} // namespace
} // namespace tarn::test
