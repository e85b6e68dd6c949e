#include "app/pilot.h"

#include "app/capture.h"
#include "app/capture_request.h"
#include "app/exit_status.h"
#include "app/loop_wake.h"
#include "app/pilot_arguments.h"
#include "app/scene.h"
#include "app/theme_select.h"
#include "app/window_size.h"
#include "app/x_error_trap.h"
#include "components/framework/font_cache.h"
#include "components/framework/pixel_cache.h"
#include "components/framework/theme.h"
#include "render/smooth_rounded_rect.h"

#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orrery {

namespace {

// KeyPress 0x1, ButtonPress 0x4, Exposure 0x8000 and StructureNotify 0x20000 add up to the 0x28005
// asserted below. StructureNotify is what brings DestroyNotify; client messages arrive without any
// mask.
constexpr long main_event_mask =
    KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask;
static_assert(main_event_mask == 0x28005);

enum class KeyAction { none, zoom_in, zoom_out, quit };

// Goes by the text a key produces, not by its keysym, so the plus on the keypad counts like the
// one on the main keys. Keys without text, such as Shift or the arrows, give a length of 0 and do
// nothing. 27 is Escape; a capital Q is not taken as quit.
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

} // namespace

Reaction react(const PilotWindow& pilot, XEvent& event, LoopWake* wake) {
    if (wake != nullptr && wake->is_wake_event(event)) {
        return Reaction::pictures;
    }
    switch (event.type) {
    case Expose:
        return Reaction::repaint;
    case ButtonPress:
        return scene_press(event.xbutton.x, event.xbutton.y, event.xbutton.button)
                   ? Reaction::repaint
                   : Reaction::nothing;
    case KeyPress:
        switch (key_action(&event.xkey)) {
        case KeyAction::zoom_in:
            scene_zoom(1.25);
            return Reaction::repaint;
        case KeyAction::zoom_out:
            scene_zoom(0.8);
            return Reaction::repaint;
        case KeyAction::quit:
            return Reaction::quit;
        case KeyAction::none:
            return Reaction::nothing;
        }
        return Reaction::nothing;
    case ClientMessage:
        return static_cast<Atom>(event.xclient.data.l[0]) == pilot.wm_delete_window
                   ? Reaction::quit
                   : Reaction::nothing;
    case DestroyNotify:
        // Someone else destroyed the window: nothing is left to show.
        return event.xdestroywindow.window == pilot.window ? Reaction::quit : Reaction::nothing;
    default:
        return Reaction::nothing;
    }
}

void run_event_loop(const PilotWindow& pilot) {
    const DestroyedWindowErrors destroyed(pilot.window);
    // With thumbnail workers the loop sleeps on the X connection and their
    // wake-up together; finished thumbnails are taken in batches, each
    // costing one repaint with the input that came with it.
    LoopWake* wake = scene_wake();
    for (;;) {
        bool repaint = false;
        if (wake != nullptr && wake->wait()) {
            repaint = scene_take_pictures();
        }
        if (wake == nullptr || XPending(pilot.display) > 0) {
            do {
                XEvent event;
                XNextEvent(pilot.display, &event);
                const Reaction reaction = react(pilot, event, wake);
                if (reaction == Reaction::quit) {
                    // The errors of requests still on their way for a
                    // destroyed window arrive while they are forgiven.
                    XSync(pilot.display, False);
                    return;
                }
                if (reaction == Reaction::pictures) {
                    repaint = scene_take_pictures() || repaint;
                }
                repaint = repaint || reaction == Reaction::repaint;
            } while (XPending(pilot.display) > 0);
        }
        if (repaint) {
            repaint_window(pilot);
        }
    }
}

void paint_frame(const PilotWindow& pilot, Drawable target) {
    const Rgb bg = theme_color(ThemeSlot::bg);
    const uint32_t pixel = alloc_pixel(pilot.display, pilot.screen, bg.red, bg.green, bg.blue);
    XSetForeground(pilot.display, pilot.gc, pixel);
    // The background only shows where neither the scene's picture nor a
    // panel covers it.
    const std::vector<Box> parts =
        scene_background_parts(Box{0, 0, pilot_window_width, pilot_window_height});
    std::vector<XRectangle> rectangles;
    rectangles.reserve(parts.size());
    for (const Box& part : parts) {
        rectangles.push_back(XRectangle{static_cast<short>(part.left), static_cast<short>(part.top),
                                        static_cast<unsigned short>(part.width()),
                                        static_cast<unsigned short>(part.height())});
    }
    if (!rectangles.empty()) {
        XFillRectangles(pilot.display, target, pilot.gc, rectangles.data(),
                        static_cast<int>(rectangles.size()));
    }
    if (target == pilot.window) {
        paint_scene();
    } else {
        paint_scene_into(target);
    }
}

void repaint_window(const PilotWindow& pilot) {
    paint_frame(pilot, pilot.window);
    XFlush(pilot.display);
}

namespace {

// The whole program but the check of standard output.
int run_pilot(int argc, char** argv) {
    switch (select_theme(argc, argv)) {
    case ThemeSelection::list_printed:
        return exit_ok;
    case ThemeSelection::unknown_theme:
        return exit_unknown_theme;
    case ThemeSelection::go_on:
        break;
    }

    const PilotArguments arguments = read_pilot_arguments(argc, argv);
    if (!arguments.error.empty()) {
        std::fprintf(stderr, "error: %s\n", arguments.error.c_str());
        return exit_bad_argument;
    }
    ScenePictures pictures;
    pictures.cache_bytes = arguments.cache_bytes;
    pictures.disk_cache = arguments.disk_cache;
    if (!arguments.paths.empty()) {
        pictures.named = true;
        pictures.list = list_pictures(arguments.paths);
    }

    PilotWindow pilot;
    pilot.display = XOpenDisplay(nullptr);
    if (pilot.display == nullptr) {
        return exit_no_display;
    }
    pilot.screen = DefaultScreen(pilot.display);
    pilot.window = XCreateSimpleWindow(pilot.display, RootWindow(pilot.display, pilot.screen), 0, 0,
                                       pilot_window_width, pilot_window_height, 1,
                                       BlackPixel(pilot.display, pilot.screen),
                                       WhitePixel(pilot.display, pilot.screen));
    if (pilot.window == 0) {
        std::fprintf(stderr, "error: cannot create the main window\n");
        XCloseDisplay(pilot.display);
        return exit_no_display;
    }
    // From here on the window may be destroyed by someone else at any time.
    const DestroyedWindowErrors destroyed(pilot.window);
    XStoreName(pilot.display, pilot.window, "Orrery pilot");
    XSelectInput(pilot.display, pilot.window, main_event_mask);
    pilot.wm_delete_window = XInternAtom(pilot.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(pilot.display, pilot.window, &pilot.wm_delete_window, 1);
    XMapWindow(pilot.display, pilot.window);
    pilot.gc = DefaultGC(pilot.display, pilot.screen);

    build_scene(pilot.display, pilot.screen, pilot.window, pilot.gc, pictures);
    repaint_window(pilot);

    int status = exit_ok;
    if (const char* path = find_capture_request(argc, argv)) {
        // Every thumbnail in view is made before the capture.
        scene_settle_pictures();
        const CaptureResult result =
            write_capture(pilot.display, pilot.window, path,
                          [&](Drawable target) { paint_frame(pilot, target); });
        if (!result.ok) {
            std::fprintf(stderr, "error: cannot write capture '%s': %s\n", path,
                         result.reason.c_str());
            status = exit_write_failed;
        }
    } else {
        run_event_loop(pilot);
    }

    scene_stop_workers(); // they may wake the display
    release_fonts(pilot.display);
    release_smooth_shapes(pilot.display);
    XCloseDisplay(pilot.display);
    destroy_scene();
    return status;
}

// Whatever went to standard output (the theme list, the font message) must
// have reached it: a failed write is a failure of the run.
int check_standard_output(int status) {
    // The flush pushes out what is still buffered, and its errno is fresh. A write that failed
    // earlier shows only in the stream's error flag, its errno long overwritten, so it is reported
    // as EIO.
    const int error = std::fflush(stdout) != 0 ? errno : (std::ferror(stdout) ? EIO : 0);
    if (error == 0) {
        return status;
    }
    std::fprintf(stderr, "error: cannot write to standard output: %s\n", std::strerror(error));
    // An earlier failure keeps its own status: an unknown theme still ends with 2, while an
    // otherwise good run turns from 0 into 3.
    return status == exit_ok ? exit_write_failed : status;
}

} // namespace

int pilot_main(int argc, char** argv) {
    // A reader that goes away early (--shot /dev/stdout | head) makes the
    // write fail with EPIPE, and a file-size limit (ulimit -f) with EFBIG,
    // reported like any other failed write, instead of ending the program
    // with a partial file left behind.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return check_standard_output(run_pilot(argc, argv));
}

} // namespace orrery
