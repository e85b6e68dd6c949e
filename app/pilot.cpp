#include "app/pilot.h"

#include "app/capture.h"
#include "app/capture_request.h"
#include "app/exit_status.h"
#include "app/scene.h"
#include "app/theme_select.h"
#include "components/font_cache.h"
#include "components/pixel_cache.h"
#include "components/theme.h"
#include "render/smooth_rounded_rect.h"

#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdio>

namespace orrery {

namespace {

constexpr int window_width = 1200;
constexpr int window_height = 760;
constexpr long main_event_mask =
    KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask;
static_assert(main_event_mask == 0x28005);

// How long the pilot waits for a window manager to map its window, and for
// the window to become readable for a capture.
constexpr std::chrono::seconds map_patience(5);

enum class KeyAction { none, zoom_in, zoom_out, quit };

KeyAction key_action(XKeyEvent* key) {
    char buffer[8] = {};
    KeySym keysym = 0;
    if (XLookupString(key, buffer, 7, &keysym, nullptr) == 0) {
        return KeyAction::none;
    }
    switch (buffer[0]) {
    case '+':
        return KeyAction::zoom_in;
    case '-':
        return KeyAction::zoom_out;
    case 27:
    case 'q':
        return KeyAction::quit;
    default:
        return KeyAction::none;
    }
}

// Runs until the user quits.
void run_event_loop(const PilotWindow& pilot) {
    for (;;) {
        XEvent event;
        XNextEvent(pilot.display, &event);
        switch (event.type) {
        case Expose:
            repaint_window(pilot);
            break;
        case ButtonPress:
            if (scene_press(event.xbutton.x, event.xbutton.y, event.xbutton.button)) {
                repaint_window(pilot);
            }
            break;
        case KeyPress:
            switch (key_action(&event.xkey)) {
            case KeyAction::zoom_in:
                scene_zoom(1.25);
                repaint_window(pilot);
                break;
            case KeyAction::zoom_out:
                scene_zoom(0.8);
                repaint_window(pilot);
                break;
            case KeyAction::quit:
                return;
            case KeyAction::none:
                break;
            }
            break;
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == pilot.wm_delete_window) {
                return;
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

void repaint_window(const PilotWindow& pilot) {
    const ThemeColor bg = theme_color(ThemeSlot::bg, ThemeColor{255, 255, 255});
    const uint32_t pixel = alloc_pixel(pilot.display, pilot.screen, bg.red, bg.green, bg.blue);
    XSetForeground(pilot.display, pilot.gc, pixel);
    XFillRectangle(pilot.display, pilot.window, pilot.gc, 0, 0, window_width, window_height);
    paint_scene();
    XFlush(pilot.display);
}

int pilot_main(int argc, char** argv) {
    switch (select_theme(argc, argv)) {
    case theme_list_printed:
        return exit_ok;
    case theme_unknown:
        return exit_unknown_theme;
    default:
        break;
    }

    PilotWindow pilot;
    pilot.display = XOpenDisplay(nullptr);
    if (pilot.display == nullptr) {
        return exit_no_display;
    }
    pilot.screen = DefaultScreen(pilot.display);
    pilot.window = XCreateSimpleWindow(
        pilot.display, RootWindow(pilot.display, pilot.screen), 0, 0, window_width, window_height,
        1, BlackPixel(pilot.display, pilot.screen), WhitePixel(pilot.display, pilot.screen));
    if (pilot.window == 0) {
        std::fprintf(stderr, "error: cannot create the main window\n");
        XCloseDisplay(pilot.display);
        return exit_no_display;
    }
    XStoreName(pilot.display, pilot.window, "Orrery pilot");
    XSelectInput(pilot.display, pilot.window, main_event_mask);
    pilot.wm_delete_window = XInternAtom(pilot.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(pilot.display, pilot.window, &pilot.wm_delete_window, 1);
    XMapWindow(pilot.display, pilot.window);
    pilot.gc = DefaultGC(pilot.display, pilot.screen);

    build_scene(pilot.display, pilot.screen, pilot.window, pilot.gc);
    wait_until_viewable(pilot.display, pilot.window, map_patience);
    repaint_window(pilot);

    int status = exit_ok;
    if (const char* path = find_capture_request(argc, argv)) {
        const CaptureResult result = write_capture(
            pilot.display, pilot.window, path, [&] { repaint_window(pilot); }, map_patience);
        if (!result.ok) {
            std::fprintf(stderr, "error: cannot write capture '%s': %s\n", path,
                         result.reason.c_str());
            status = exit_capture_failed;
        }
    } else {
        run_event_loop(pilot);
    }

    release_fonts(pilot.display);
    release_smooth_shapes(pilot.display);
    XCloseDisplay(pilot.display);
    destroy_scene();
    return status;
}

} // namespace orrery
