/*
 * Opens a window, paints the sheet, then either writes one capture or serves events until the user
 * quits. The connection, window and graphics context travel together in a ShapesWindow, and
 * paint_sheet draws both the window and the capture's target. The smooth path is switched on
 * before the first paint, and its cached shapes are released before the connection closes.
 */
#include "shapes/shapes_program.h"

#include "app/capture.h"
#include "app/capture_request.h"
#include "app/exit_status.h"
#include "render/smooth_rounded_rect.h"
#include "render/smooth_shape_config.h"
#include "shapes/sheet.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cstdio>

namespace orrery {

namespace {

// Close requests come as ClientMessage events, which arrive whatever this mask selects.
constexpr long event_mask = KeyPressMask | ExposureMask | StructureNotifyMask;

struct ShapesWindow {
    Display* display = nullptr;
    int screen = 0;
    Window window = 0;
    GC gc = nullptr;
    Atom wm_delete_window = 0;
};

void repaint(const ShapesWindow& w) {
    paint_sheet(w.display, w.screen, w.window, w.gc);
    XFlush(w.display);
}

// Escape is matched by its keysym and q by the typed character, so a shifted Q does not quit.
bool quits(XKeyEvent* key) {
    char buffer[8] = {};
    KeySym keysym = 0;
    const int length = XLookupString(key, buffer, 7, &keysym, nullptr);
    return keysym == XK_Escape || (length == 1 && buffer[0] == 'q');
}

void run_event_loop(const ShapesWindow& w) {
    for (;;) {
        XEvent event;
        XNextEvent(w.display, &event);
        switch (event.type) {
        case Expose:
            // The count tells how many Expose events of the same batch still follow. A repaint
            // covers the whole sheet, so one at the end of the batch is enough.
            if (event.xexpose.count == 0) {
                repaint(w);
            }
            break;
        case KeyPress:
            if (quits(&event.xkey)) {
                return;
            }
            break;
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == w.wm_delete_window) {
                return;
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

int shapes_main(int argc, char** argv) {
    smooth_shape_config().enabled = true;

    ShapesWindow w;
    w.display = XOpenDisplay(nullptr);
    if (w.display == nullptr) {
        std::fprintf(stderr, "error: cannot open the display\n");
        return exit_no_display;
    }
    w.screen = DefaultScreen(w.display);
    w.window = XCreateSimpleWindow(w.display, RootWindow(w.display, w.screen), 0, 0, sheet_width,
                                   sheet_height, 1, BlackPixel(w.display, w.screen),
                                   BlackPixel(w.display, w.screen));
    if (w.window == 0) {
        std::fprintf(stderr, "error: cannot create the window\n");
        XCloseDisplay(w.display);
        return exit_no_display;
    }
    XStoreName(w.display, w.window, "Orrery shapes");
    XSelectInput(w.display, w.window, event_mask);
    w.wm_delete_window = XInternAtom(w.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(w.display, w.window, &w.wm_delete_window, 1);
    XMapWindow(w.display, w.window);
    // Smooth shapes arrive by XCopyArea; with graphics exposures on, each
    // copy would queue a NoExpose event the loop has no use for.
    XGCValues values{};
    values.graphics_exposures = False;
    w.gc = XCreateGC(w.display, w.window, GCGraphicsExposures, &values);

    // Painted without waiting for an Expose event, because the capture branch never enters the
    // event loop.
    repaint(w);

    int status = exit_ok;
    if (const char* path = find_capture_request(argc, argv)) {
        const CaptureResult result = write_capture(w.display, w.window, path, [&](Drawable target) {
            paint_sheet(w.display, w.screen, target, w.gc);
        });
        // A failed write only changes the status, so the clean-up below still runs.
        if (!result.ok) {
            std::fprintf(stderr, "error: cannot write capture '%s': %s\n", path,
                         result.reason.c_str());
            status = exit_write_failed;
        }
    } else {
        run_event_loop(w);
    }

    release_smooth_shapes(w.display);
    XFreeGC(w.display, w.gc);
    XCloseDisplay(w.display);
    return status;
}

} // namespace orrery
