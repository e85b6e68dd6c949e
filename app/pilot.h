// The pilot program: start-up, the event loop, quitting and the capture.
#pragma once

#include <X11/Xlib.h>

namespace orrery {

// What the main loop draws on.
struct PilotWindow {
    Display* display = nullptr;
    int screen = 0;
    Window window = 0;
    Atom wm_delete_window = 0;
    GC gc = nullptr;
};

// Paints one whole frame, the background and then the scene, into the main
// window or into `target`, a drawable of the window's size and depth.
void paint_frame(const PilotWindow& pilot, Drawable target);

// Paints the whole main window, then flushes so the result reaches the
// screen.
void repaint_window(const PilotWindow& pilot);

// What one event asks of the main loop.
enum class Reaction { nothing, repaint, quit };

// Handles one event as the main loop does (presses, zoom keys, quitting);
// the caller repaints when asked.
Reaction react(const PilotWindow& pilot, XEvent& event);

// Runs until Escape, "q", a close request or the window's destruction.
// Every event already queued is handled before the window is painted once,
// so a burst of input costs one repaint and the frame shown is that of the
// last state.
void run_event_loop(const PilotWindow& pilot);

// Runs the whole program; the result is the process exit status.
int pilot_main(int argc, char** argv);

} // namespace orrery
