/* An ordinary C99 Xlib program, to prove that Tarn's headers are C and its
 * functions have C linkage. */
#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

/* Opens the default display, provokes one Expose with XClearArea on a 32 by 16 window and checks
   that event, a keysym lookup and the size of XEvent. It gives 1 when all of it holds, and 0
   otherwise or when no display opens. */
int tarn_c_program(void);

int tarn_c_program(void) {
    Display* display = XOpenDisplay(NULL);
    Window w;
    XEvent event;
    Atom delete_window;
    int ok = 1;
    if (display == NULL) {
        return 0;
    }
    w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 32, 16, 0,
                            BlackPixel(display, DefaultScreen(display)),
                            WhitePixel(display, DefaultScreen(display)));
    XSelectInput(display, w, ExposureMask | KeyPressMask);
    delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, w, &delete_window, 1);
    /* Zero width and height reach to the window's edges, so the Expose must report the full 32 by
       16. */
    XClearArea(display, w, 0, 0, 0, 0, True);
    if (XPending(display) != 1) {
        ok = 0;
    }
    XNextEvent(display, &event);
    if (event.type != Expose || event.xexpose.width != 32 || event.xexpose.height != 16) {
        ok = 0;
    }
    if (XStringToKeysym("Escape") != XK_Escape || sizeof(XEvent) != 96) {
        ok = 0;
    }
    XCloseDisplay(display);
    return ok;
}
