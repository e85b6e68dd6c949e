/* An ordinary C99 Xlib program, to prove that Tarn's headers are C and its
 * functions have C linkage: it uses every screen macro and every member of
 * the event union, and reports the layout C sees. */
#include <X11/X.h>
#include <X11/Xatom.h>
#include <X11/Xfuncproto.h>
#include <X11/Xfuncs.h>
#include <X11/Xlib.h>
#include <X11/XlibConf.h>
#include <X11/Xos.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <stdarg.h>
#include <stdio.h>

#include "c_layout.h"

int tarn_c_program(void);

/* The layout of Tarn's structures as a C compiler lays them out. */
#define XLIB_SIZE(type, size) {#type, 0, sizeof(type), 0, size},
#define XLIB_MEMBER(type, member, offset, size)                                                    \
    {#type "." #member, offsetof(type, member), sizeof(((type*)0)->member), offset, size},
const struct tarn_layout_row tarn_c_layout[] = {
#include "xlib_layout.def"
};
const size_t tarn_c_layout_rows = sizeof tarn_c_layout / sizeof tarn_c_layout[0];

/* The attribute macros programs declare their functions with: under
 * -Wall -Wextra -Werror an unused parameter marked _X_UNUSED is no
 * warning, and a printf-like function checks its arguments. */
static int _X_ATTRIBUTE_PRINTF(2, 3) format_into(char* buffer, const char* format, ...) {
    va_list args;
    int n;
    va_start(args, format);
    n = vsprintf(buffer, format, args);
    va_end(args);
    return n;
}

static Bool any_event(_X_UNUSED Display* display, _X_UNUSED XEvent* event, _X_UNUSED XPointer arg) {
    return True;
}

/* What old programs take from the utility headers. */
static int utility_headers_work(void) {
    char buffer[32];
    bzero(buffer, sizeof buffer);
    return format_into(buffer, "%s %d", "ico", XC_watch) == 7 && buffer[4] == '1' &&
           XA_WM_NAME == 39 && XA_LAST_PREDEFINED == 68;
}

/* Whether the screen macros give the one screen's values. */
static int screen_is_tarns(Display* display) {
    const int screen = DefaultScreen(display);
    return screen == 0 && RootWindow(display, screen) == 1 && DefaultRootWindow(display) == 1 &&
           BlackPixel(display, screen) == 0 && WhitePixel(display, screen) == 0xFFFFFF &&
           DefaultDepth(display, screen) == 32 && DefaultColormap(display, screen) == 1 &&
           DefaultVisual(display, screen) != NULL &&
           DefaultVisual(display, screen)->class == TrueColor &&
           DefaultGC(display, screen) != NULL && DisplayWidth(display, screen) == 1920 &&
           DisplayHeight(display, screen) == 1080;
}

/* Every member of the union shares the event's storage: each structure
 * begins with the type, and the union is 24 32-bit words. */
static int union_members_share_the_event(void) {
    XEvent e;
    int ok = 1;
    e.type = Expose;
    ok &= e.xany.type == Expose && e.xkey.type == Expose && e.xbutton.type == Expose &&
          e.xmotion.type == Expose && e.xcrossing.type == Expose && e.xfocus.type == Expose &&
          e.xexpose.type == Expose && e.xdestroywindow.type == Expose && e.xunmap.type == Expose &&
          e.xmap.type == Expose && e.xconfigure.type == Expose && e.xclient.type == Expose &&
          e.xerror.type == Expose && e.pad[0] == Expose;
    e.pad[23] = 7;
    e.xclient.data.l[4] = 5;
    e.xcrossing.focus = True;
    e.xerror.minor_code = 3;
    ok &= (void*)&e.xkey.keycode == (void*)&e.xbutton.button &&
          (void*)&e.xmotion.is_hint == (void*)&e.xkey.keycode &&
          (void*)&e.xconfigure.event == (void*)&e.xany.window &&
          (void*)&e.xdestroywindow.window == (void*)&e.xunmap.window &&
          (void*)&e.xmap.override_redirect == (void*)&e.xunmap.from_configure &&
          (void*)&e.xfocus.mode == (void*)&e.xexpose.x && e.pad[23] == 7 && e.pad[13] == 5 &&
          e.pad[17] == True && ((unsigned char*)e.pad)[26] == 3;
    return ok;
}

int tarn_c_program(void) {
    Display* display = XOpenDisplay(NULL);
    Window w;
    XEvent event;
    Atom delete_window;
    int ok = 1;
    if (display == NULL) {
        return 0;
    }
    ok &= screen_is_tarns(display);
    ok &= union_members_share_the_event();
    ok &= utility_headers_work();
    w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 32, 16, 0,
                            BlackPixel(display, DefaultScreen(display)),
                            WhitePixel(display, DefaultScreen(display)));
    XSelectInput(display, w, ExposureMask | KeyPressMask);
    delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, w, &delete_window, 1);
    XClearArea(display, w, 0, 0, 0, 0, True);
    if (XPending(display) != 1) {
        ok = 0;
    }
    XPeekIfEvent(display, &event, any_event, NULL); /* leaves it queued */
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
