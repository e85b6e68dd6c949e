// The pilot's frame for a given state, painted in the test's own process.
#pragma once

#include "app/pilot.h"
#include "app/scene.h"
#include "app/window_size.h"
#include "components/framework/font_cache.h"
#include "support/pixels.h"

#include <X11/Xlib.h>

// What paint_frame draws for `pilot`'s current scene, read from a pixmap.
inline Pixels painted_frame(const orrery::PilotWindow& pilot) {
    using orrery::pilot_window_height;
    using orrery::pilot_window_width;
    const Pixmap frame =
        XCreatePixmap(pilot.display, pilot.window, pilot_window_width, pilot_window_height,
                      static_cast<unsigned>(DefaultDepth(pilot.display, pilot.screen)));
    orrery::paint_frame(pilot, frame);
    Pixels pixels = read_pixels(pilot.display, frame, pilot_window_width, pilot_window_height)
                        .value_or(Pixels(0, 0, {}));
    XFreePixmap(pilot.display, frame);
    return pixels;
}

// The pilot's main window and scene as the pilot builds them, unmapped.
inline orrery::PilotWindow open_pilot_window(Display* display) {
    orrery::PilotWindow pilot;
    pilot.display = display;
    pilot.screen = DefaultScreen(display);
    pilot.window =
        XCreateSimpleWindow(display, RootWindow(display, pilot.screen), 0, 0,
                            orrery::pilot_window_width, orrery::pilot_window_height, 1,
                            BlackPixel(display, pilot.screen), WhitePixel(display, pilot.screen));
    pilot.wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    pilot.gc = DefaultGC(display, pilot.screen);
    orrery::build_scene(display, pilot.screen, pilot.window, pilot.gc);
    return pilot;
}

inline void close_pilot_window(const orrery::PilotWindow& pilot) {
    orrery::destroy_scene();
    orrery::release_fonts(pilot.display);
    XDestroyWindow(pilot.display, pilot.window);
    XSync(pilot.display, False);
}

// The frame after `wheel_downs` turns of the wheel over the grid and
// `zoom_ins` presses of "+", each step taken on its own.
inline Pixels frame_after(Display* display, int wheel_downs, int zoom_ins) {
    const orrery::PilotWindow pilot = open_pilot_window(display);
    for (int i = 0; i < wheel_downs; ++i) {
        orrery::scene_press(300, 300, 5);
    }
    for (int i = 0; i < zoom_ins; ++i) {
        orrery::scene_zoom(1.25);
    }
    Pixels pixels = painted_frame(pilot);
    close_pilot_window(pilot);
    return pixels;
}

// Pixels that differ between two frames of the pilot's size.
inline int differing_pixels(const Pixels& a, const Pixels& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return a.width() * a.height() + b.width() * b.height();
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a(x, y) != b(x, y);
        }
    }
    return differing;
}
