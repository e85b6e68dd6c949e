/* Tarn's Xlib: the client interface of the X layer on Win32.
 *
 * Types, structures and functions follow Xlib's declarations and order, with
 * Tarn's widths: every member or parameter that Xlib declares as `long` or
 * `unsigned long` (pixel values, masks, ids, `data.l`) is 32 bits wide, as
 * `long` is on Windows; pointers are 64 bits; the member Xlib calls `class`
 * is `class` in C and `c_class` in C++, as in Xlib; an XEvent is 96
 * bytes. The layout checks below hold these sizes fixed. Every function has
 * C linkage, so C and C++ programs link the same library. The header is
 * valid C99 and C++.
 *
 * There is one display per process, whatever name is asked for; functions
 * work on it and ignore their display argument unless they say otherwise.
 * A call that fails returns 0 or null (creating calls) or 0 (status calls),
 * and reports the X error the X server would, through the error handler:
 * at the call for requests with a reply, else at the next XSync or event
 * read. */
#ifndef TARN_X11_XLIB_H
#define TARN_X11_XLIB_H

#include <X11/X.h>
#include <X11/Xfuncproto.h>
#include <X11/Xosdefs.h>
#include <stddef.h>
#include <stdint.h>

#define XlibSpecificationRelease 6

#if defined(__cplusplus)
#define TARN_LAYOUT_CHECK(condition, message) static_assert(condition, message)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define TARN_LAYOUT_CHECK(condition, message) _Static_assert(condition, message)
#else
/* C99: a negative array size stops the compilation. */
#define TARN_LAYOUT_CHECK_JOIN2(a, b) a##b
#define TARN_LAYOUT_CHECK_JOIN(a, b) TARN_LAYOUT_CHECK_JOIN2(a, b)
#define TARN_LAYOUT_CHECK(condition, message)                                                      \
    typedef char TARN_LAYOUT_CHECK_JOIN(tarn_layout_check_, __LINE__)[(condition) ? 1 : -1]
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef char* XPointer;

#define Bool int
#define Status int
#define True 1
#define False 0

#define QueuedAlready 0
#define QueuedAfterReading 1
#define QueuedAfterFlush 2

#define AllPlanes ((uint32_t)~0u)

/* The display connection. Opaque: use the accessors below. */
typedef struct _XDisplay Display;

/* The one visual: 24-bit true colour, pixel 0x00RRGGBB. */
typedef struct {
    VisualID visualid;
#if defined(__cplusplus) || defined(c_plusplus)
    int c_class;
#else
    int class;
#endif
    uint32_t red_mask, green_mask, blue_mask;
    int bits_per_rgb;
    int map_entries;
} Visual;

/* The visuals of one depth of a screen. */
typedef struct {
    int depth;
    int nvisuals;
    Visual* visuals;
} Depth;

/* The one screen, as the screen-of-display calls describe it (Xlib's
 * members without ext_data). Read it through those calls: its members are
 * brought up to date by each of them. */
typedef struct {
    struct _XDisplay* display;
    Window root;
    int width, height;   /* in pixels */
    int mwidth, mheight; /* in millimetres, at 96 pixels an inch */
    int ndepths;
    Depth* depths;
    int root_depth;
    Visual* root_visual;
    struct _XGC* default_gc;
    Colormap cmap;
    uint32_t white_pixel;
    uint32_t black_pixel;
    int max_maps, min_maps;
    int backing_store;
    Bool save_unders;
    int32_t root_input_mask;
} Screen;

/* A graphics context. Opaque: change it with the GC calls. */
typedef struct _XGC* GC;

typedef struct {
    int function;
    uint32_t plane_mask;
    uint32_t foreground;
    uint32_t background;
    int line_width;
    int line_style;
    int cap_style;
    int join_style;
    int fill_style;
    int fill_rule;
    int arc_mode;
    Pixmap tile;
    Pixmap stipple;
    int ts_x_origin;
    int ts_y_origin;
    Font font;
    int subwindow_mode;
    Bool graphics_exposures;
    int clip_x_origin;
    int clip_y_origin;
    Pixmap clip_mask;
    int dash_offset;
    char dashes;
} XGCValues;

/* The Xlib members up to override_redirect; there is no `screen`. */
typedef struct {
    int x, y;
    int width, height;
    int border_width;
    int depth;
    Visual* visual;
    Window root;
#if defined(__cplusplus) || defined(c_plusplus)
    int c_class;
#else
    int class;
#endif
    int bit_gravity;
    int win_gravity;
    int backing_store;
    uint32_t backing_planes;
    uint32_t backing_pixel;
    Bool save_under;
    Colormap colormap;
    Bool map_installed;
    int map_state;
    int32_t all_event_masks;
    int32_t your_event_mask;
    int32_t do_not_propagate_mask;
    Bool override_redirect;
} XWindowAttributes;

/* The attributes XCreateWindow and XChangeWindowAttributes set, each
 * selected by its CW bit. */
typedef struct {
    Pixmap background_pixmap;
    uint32_t background_pixel;
    Pixmap border_pixmap;
    uint32_t border_pixel;
    int bit_gravity;
    int win_gravity;
    int backing_store;
    uint32_t backing_planes;
    uint32_t backing_pixel;
    Bool save_under;
    int32_t event_mask;
    int32_t do_not_propagate_mask;
    Bool override_redirect;
    Colormap colormap;
    Cursor cursor;
} XSetWindowAttributes;

typedef struct {
    uint32_t pixel;
    unsigned short red, green, blue;
    char flags; /* DoRed, DoGreen, DoBlue */
    char pad;
} XColor;

typedef struct {
    short x, y;
} XPoint;

typedef struct {
    short x1, y1, x2, y2;
} XSegment;

typedef struct {
    short x, y;
    unsigned short width, height;
} XRectangle;

/* Angles in 1/64 degree, counter-clockwise from three o'clock; angle2 is
 * the extent relative to angle1. */
typedef struct {
    short x, y;
    unsigned short width, height;
    short angle1, angle2;
} XArc;

/* Client-side images. Pixels of 32-bit images are little-endian words
 * 0x00RRGGBB; 1-bit images hold bit x mod 8 of byte x / 8, least
 * significant first. XGetPixel, XPutPixel and XDestroyImage are functions
 * (Xutil.h); the members of `f` are null. */
typedef struct _XImage {
    int width, height;
    int xoffset;
    int format;
    char* data;
    int byte_order;
    int bitmap_unit;
    int bitmap_bit_order;
    int bitmap_pad;
    int depth;
    int bytes_per_line;
    int bits_per_pixel;
    uint32_t red_mask;
    uint32_t green_mask;
    uint32_t blue_mask;
    XPointer obdata;
    struct funcs {
        struct _XImage* (*create_image)(struct _XDisplay*, Visual*, unsigned int, int, int, char*,
                                        unsigned int, unsigned int, int, int);
        int (*destroy_image)(struct _XImage*);
        uint32_t (*get_pixel)(struct _XImage*, int, int);
        int (*put_pixel)(struct _XImage*, int, int, uint32_t);
        struct _XImage* (*sub_image)(struct _XImage*, int, int, unsigned int, unsigned int);
        int (*add_pixel)(struct _XImage*, int32_t);
    } f;
} XImage;

/* Fonts. All members are 32 bits wide in Tarn. */
typedef struct {
    int lbearing;
    int rbearing;
    int width;
    int ascent;
    int descent;
    unsigned int attributes;
} XCharStruct;

typedef struct {
    Atom name;
    uint32_t card32;
} XFontProp;

typedef struct {
    Font fid;
    unsigned direction;
    unsigned min_char_or_byte2;
    unsigned max_char_or_byte2;
    unsigned min_byte1;
    unsigned max_byte1;
    Bool all_chars_exist;
    unsigned default_char;
    int n_properties;
    XFontProp* properties;
    XCharStruct min_bounds;
    XCharStruct max_bounds;
    XCharStruct* per_char;
    int ascent;
    int descent;
} XFontStruct;

/* Events. Every structure begins with the members of XAnyEvent. */
typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
} XAnyEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    unsigned int state;
    unsigned int keycode; /* the Win32 virtual-key code */
    Bool same_screen;
} XKeyEvent;
typedef XKeyEvent XKeyPressedEvent;
typedef XKeyEvent XKeyReleasedEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    unsigned int state;
    unsigned int button;
    Bool same_screen;
} XButtonEvent;
typedef XButtonEvent XButtonPressedEvent;
typedef XButtonEvent XButtonReleasedEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    unsigned int state;
    char is_hint;
    Bool same_screen;
} XMotionEvent;
typedef XMotionEvent XPointerMovedEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
    Window root;
    Window subwindow;
    Time time;
    int x, y;
    int x_root, y_root;
    int mode;
    int detail;
    Bool same_screen;
    Bool focus;
    unsigned int state;
} XCrossingEvent;
typedef XCrossingEvent XEnterWindowEvent;
typedef XCrossingEvent XLeaveWindowEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
    int mode;
    int detail;
} XFocusChangeEvent;
typedef XFocusChangeEvent XFocusInEvent;
typedef XFocusChangeEvent XFocusOutEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
    int x, y;
    int width, height;
    int count;
} XExposeEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window event;
    Window window;
} XDestroyWindowEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window event;
    Window window;
    Bool from_configure;
} XUnmapEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window event;
    Window window;
    Bool override_redirect;
} XMapEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window event;
    Window window;
    int x, y;
    int width, height;
    int border_width;
    Window above;
    Bool override_redirect;
} XConfigureEvent;

typedef struct {
    int type;
    uint32_t serial;
    Bool send_event;
    Display* display;
    Window window;
    Atom message_type;
    int format;
    union {
        char b[20];
        short s[10];
        int32_t l[5];
    } data;
} XClientMessageEvent;

typedef struct {
    int type;
    Display* display;
    XID resourceid;
    uint32_t serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
} XErrorEvent;

typedef union _XEvent {
    int type;
    XAnyEvent xany;
    XKeyEvent xkey;
    XButtonEvent xbutton;
    XMotionEvent xmotion;
    XCrossingEvent xcrossing;
    XFocusChangeEvent xfocus;
    XExposeEvent xexpose;
    XDestroyWindowEvent xdestroywindow;
    XUnmapEvent xunmap;
    XMapEvent xmap;
    XConfigureEvent xconfigure;
    XClientMessageEvent xclient;
    XErrorEvent xerror;
    int32_t pad[24];
} XEvent;

/* Chooses events for XIfEvent, XCheckIfEvent and XPeekIfEvent. */
typedef Bool (*XEventPredicate)(Display* display, XEvent* event, XPointer arg);

typedef int (*XErrorHandler)(Display* display, XErrorEvent* event);
typedef int (*XIOErrorHandler)(Display* display);

/* ------------------------------------------------------------------------
 * The display and its screen
 * --------------------------------------------------------------------- */

/* The one display, opened on the first call; later calls return the same
 * pointer. The name is ignored. */
Display* XOpenDisplay(const char* display_name) TARN_NOEXCEPT;
/* Closes the display: every window, surface, pixmap, GC, font and queued
 * event goes; ids restart at 1 with the next open. Returns 0. */
int XCloseDisplay(Display* display) TARN_NOEXCEPT;

/* Screen accessors: one screen of 24-bit true colour in 32-bit pixels. */
int XDefaultScreen(Display* display) TARN_NOEXCEPT;
Window XRootWindow(Display* display, int screen_number) TARN_NOEXCEPT;
uint32_t XBlackPixel(Display* display, int screen_number) TARN_NOEXCEPT;
uint32_t XWhitePixel(Display* display, int screen_number) TARN_NOEXCEPT;
int XDefaultDepth(Display* display, int screen_number) TARN_NOEXCEPT;
Colormap XDefaultColormap(Display* display, int screen_number) TARN_NOEXCEPT;
Visual* XDefaultVisual(Display* display,
                       int screen_number) TARN_NOEXCEPT;          /* null for a null display */
GC XDefaultGC(Display* display, int screen_number) TARN_NOEXCEPT; /* null for a null display */
int XDisplayWidth(Display* display, int screen_number) TARN_NOEXCEPT;
int XDisplayHeight(Display* display, int screen_number) TARN_NOEXCEPT;

#define DefaultScreen(dpy) XDefaultScreen(dpy)
#define RootWindow(dpy, scr) XRootWindow(dpy, scr)
#define DefaultRootWindow(dpy) XRootWindow(dpy, XDefaultScreen(dpy))
#define BlackPixel(dpy, scr) XBlackPixel(dpy, scr)
#define WhitePixel(dpy, scr) XWhitePixel(dpy, scr)
#define DefaultDepth(dpy, scr) XDefaultDepth(dpy, scr)
#define DefaultColormap(dpy, scr) XDefaultColormap(dpy, scr)
#define DefaultVisual(dpy, scr) XDefaultVisual(dpy, scr)
#define DefaultGC(dpy, scr) XDefaultGC(dpy, scr)
#define DisplayWidth(dpy, scr) XDisplayWidth(dpy, scr)
#define DisplayHeight(dpy, scr) XDisplayHeight(dpy, scr)

/* The screen (there is one: number 0) and what it holds; null or 0 for a
 * null display or screen, or another screen number. */
Screen* XScreenOfDisplay(Display* display, int screen_number) TARN_NOEXCEPT;
Screen* XDefaultScreenOfDisplay(Display* display) TARN_NOEXCEPT;
int XScreenCount(Display* display) TARN_NOEXCEPT;
int XScreenNumberOfScreen(Screen* screen) TARN_NOEXCEPT;
Display* XDisplayOfScreen(Screen* screen) TARN_NOEXCEPT;
Window XRootWindowOfScreen(Screen* screen) TARN_NOEXCEPT;
Visual* XDefaultVisualOfScreen(Screen* screen) TARN_NOEXCEPT;
int XDefaultDepthOfScreen(Screen* screen) TARN_NOEXCEPT;
Colormap XDefaultColormapOfScreen(Screen* screen) TARN_NOEXCEPT;
GC XDefaultGCOfScreen(Screen* screen) TARN_NOEXCEPT;
uint32_t XBlackPixelOfScreen(Screen* screen) TARN_NOEXCEPT;
uint32_t XWhitePixelOfScreen(Screen* screen) TARN_NOEXCEPT;
int XWidthOfScreen(Screen* screen) TARN_NOEXCEPT;
int XHeightOfScreen(Screen* screen) TARN_NOEXCEPT;

#define ScreenOfDisplay(dpy, scr) XScreenOfDisplay(dpy, scr)
#define DefaultScreenOfDisplay(dpy) XDefaultScreenOfDisplay(dpy)
#define ScreenCount(dpy) XScreenCount(dpy)
#define DisplayOfScreen(s) XDisplayOfScreen(s)
#define RootWindowOfScreen(s) XRootWindowOfScreen(s)
#define DefaultVisualOfScreen(s) XDefaultVisualOfScreen(s)
#define DefaultDepthOfScreen(s) XDefaultDepthOfScreen(s)
#define DefaultColormapOfScreen(s) XDefaultColormapOfScreen(s)
#define DefaultGCOfScreen(s) XDefaultGCOfScreen(s)
#define BlackPixelOfScreen(s) XBlackPixelOfScreen(s)
#define WhitePixelOfScreen(s) XWhitePixelOfScreen(s)
#define WidthOfScreen(s) XWidthOfScreen(s)
#define HeightOfScreen(s) XHeightOfScreen(s)

/* No extensions exist: False, and 0 through every non-null pointer. */
Bool XQueryExtension(Display* display, const char* name, int* major_opcode_return,
                     int* first_event_return, int* first_error_return) TARN_NOEXCEPT;
/* Releases memory the layer returned (XGetAtomName). Returns 1. */
int XFree(void* data) TARN_NOEXCEPT;
/* Presents every mapped window's backing store. Returns 0. */
int XFlush(Display* display) TARN_NOEXCEPT;

/* The handler of X errors, for the process; returns the one it replaces
 * (Xlib's default one, which prints the error and exits with status 1,
 * when none was set). Null restores the default one. */
XErrorHandler XSetErrorHandler(XErrorHandler handler) TARN_NOEXCEPT;
/* Kept and returned as Xlib does; Tarn's connection cannot be lost, so it is
 * never called. */
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler) TARN_NOEXCEPT;
/* X's text for an error code ("BadWindow (invalid Window parameter)"), or
 * the code in decimal for one X does not define; cut to `length` bytes with
 * its terminating NUL. Returns 0. */
int XGetErrorText(Display* display, int code, char* buffer_return, int length) TARN_NOEXCEPT;
/* The serial the next request will have: an error's serial names the
 * request that failed. 0 for a display that is not open. */
uint32_t XNextRequest(Display* display) TARN_NOEXCEPT;
#define NextRequest(dpy) XNextRequest(dpy)

/* ------------------------------------------------------------------------
 * Windows: every window is a top-level Win32 window with a 32-bit backing
 * store that all drawing goes to.
 * --------------------------------------------------------------------- */

Window XCreateSimpleWindow(Display* display, Window parent, int x, int y, unsigned int width,
                           unsigned int height, unsigned int border_width, uint32_t border,
                           uint32_t background) TARN_NOEXCEPT;
int XDestroyWindow(Display* display, Window w) TARN_NOEXCEPT;
int XMapWindow(Display* display, Window w) TARN_NOEXCEPT;
int XUnmapWindow(Display* display, Window w) TARN_NOEXCEPT;
int XStoreName(Display* display, Window w, const char* window_name) TARN_NOEXCEPT;
int XSelectInput(Display* display, Window w, int32_t event_mask) TARN_NOEXCEPT;
int XSetWindowBackground(Display* display, Window w, uint32_t background_pixel) TARN_NOEXCEPT;
int XClearWindow(Display* display, Window w) TARN_NOEXCEPT;
int XClearArea(Display* display, Window w, int x, int y, unsigned int width, unsigned int height,
               Bool exposures) TARN_NOEXCEPT;
int XMoveWindow(Display* display, Window w, int x, int y) TARN_NOEXCEPT;
int XResizeWindow(Display* display, Window w, unsigned int width,
                  unsigned int height) TARN_NOEXCEPT;
int XMoveResizeWindow(Display* display, Window w, int x, int y, unsigned int width,
                      unsigned int height) TARN_NOEXCEPT;
int XRaiseWindow(Display* display, Window w) TARN_NOEXCEPT;
Status XGetGeometry(Display* display, Drawable d, Window* root_return, int* x_return, int* y_return,
                    unsigned int* width_return, unsigned int* height_return,
                    unsigned int* border_width_return, unsigned int* depth_return) TARN_NOEXCEPT;
Status XGetWindowAttributes(Display* display, Window w,
                            XWindowAttributes* window_attributes_return) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Atoms and window-manager protocols
 * --------------------------------------------------------------------- */

Atom XInternAtom(Display* display, const char* atom_name, Bool only_if_exists) TARN_NOEXCEPT;
char* XGetAtomName(Display* display, Atom atom) TARN_NOEXCEPT; /* release with XFree */
Status XSetWMProtocols(Display* display, Window w, Atom* protocols, int count) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Events
 * --------------------------------------------------------------------- */

int XNextEvent(Display* display, XEvent* event_return) TARN_NOEXCEPT;
int XPeekEvent(Display* display, XEvent* event_return) TARN_NOEXCEPT;
int XPending(Display* display) TARN_NOEXCEPT;
int XSync(Display* display, Bool discard) TARN_NOEXCEPT;
Bool XCheckTypedEvent(Display* display, int event_type, XEvent* event_return) TARN_NOEXCEPT;
Bool XCheckMaskEvent(Display* display, int32_t event_mask, XEvent* event_return) TARN_NOEXCEPT;
Bool XCheckWindowEvent(Display* display, Window w, int32_t event_mask,
                       XEvent* event_return) TARN_NOEXCEPT;
int XMaskEvent(Display* display, int32_t event_mask, XEvent* event_return) TARN_NOEXCEPT;
int XWindowEvent(Display* display, Window w, int32_t event_mask,
                 XEvent* event_return) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Keyboard
 * --------------------------------------------------------------------- */

KeySym XLookupKeysym(XKeyEvent* key_event, int index) TARN_NOEXCEPT;
char* XKeysymToString(KeySym keysym) TARN_NOEXCEPT; /* kept for the process; do not free or write */
KeySym XStringToKeysym(const char* string) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Graphics contexts
 * --------------------------------------------------------------------- */

GC XCreateGC(Display* display, Drawable d, uint32_t valuemask, XGCValues* values) TARN_NOEXCEPT;
int XChangeGC(Display* display, GC gc, uint32_t valuemask, XGCValues* values) TARN_NOEXCEPT;
int XFreeGC(Display* display, GC gc) TARN_NOEXCEPT;
int XSetForeground(Display* display, GC gc, uint32_t foreground) TARN_NOEXCEPT;
int XSetBackground(Display* display, GC gc, uint32_t background) TARN_NOEXCEPT;
int XSetFunction(Display* display, GC gc, int function) TARN_NOEXCEPT;
int XSetFont(Display* display, GC gc, Font font) TARN_NOEXCEPT;
int XSetLineAttributes(Display* display, GC gc, unsigned int line_width, int line_style,
                       int cap_style, int join_style) TARN_NOEXCEPT;
int XSetClipOrigin(Display* display, GC gc, int clip_x_origin, int clip_y_origin) TARN_NOEXCEPT;
int XSetClipMask(Display* display, GC gc, Pixmap pixmap) TARN_NOEXCEPT;
int XSetClipRectangles(Display* display, GC gc, int clip_x_origin, int clip_y_origin,
                       XRectangle* rectangles, int n, int ordering) TARN_NOEXCEPT;
/* The GC's resource id, as errors about the GC report it. */
GContext XGContextFromGC(GC gc) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Drawing: into window backing stores and pixmaps; a null GC means the
 * display's default GC.
 * --------------------------------------------------------------------- */

int XDrawPoint(Display* display, Drawable d, GC gc, int x, int y) TARN_NOEXCEPT;
int XDrawPoints(Display* display, Drawable d, GC gc, XPoint* points, int npoints,
                int mode) TARN_NOEXCEPT;
int XDrawLine(Display* display, Drawable d, GC gc, int x1, int y1, int x2, int y2) TARN_NOEXCEPT;
int XDrawLines(Display* display, Drawable d, GC gc, XPoint* points, int npoints,
               int mode) TARN_NOEXCEPT;
int XDrawSegments(Display* display, Drawable d, GC gc, XSegment* segments,
                  int nsegments) TARN_NOEXCEPT;
int XDrawRectangle(Display* display, Drawable d, GC gc, int x, int y, unsigned int width,
                   unsigned int height) TARN_NOEXCEPT;
int XDrawRectangles(Display* display, Drawable d, GC gc, XRectangle* rectangles,
                    int nrectangles) TARN_NOEXCEPT;
int XFillRectangle(Display* display, Drawable d, GC gc, int x, int y, unsigned int width,
                   unsigned int height) TARN_NOEXCEPT;
int XFillRectangles(Display* display, Drawable d, GC gc, XRectangle* rectangles,
                    int nrectangles) TARN_NOEXCEPT;
int XDrawArc(Display* display, Drawable d, GC gc, int x, int y, unsigned int width,
             unsigned int height, int angle1, int angle2) TARN_NOEXCEPT;
int XDrawArcs(Display* display, Drawable d, GC gc, XArc* arcs, int narcs) TARN_NOEXCEPT;
int XFillArc(Display* display, Drawable d, GC gc, int x, int y, unsigned int width,
             unsigned int height, int angle1, int angle2) TARN_NOEXCEPT;
int XFillArcs(Display* display, Drawable d, GC gc, XArc* arcs, int narcs) TARN_NOEXCEPT;
int XFillPolygon(Display* display, Drawable d, GC gc, XPoint* points, int npoints, int shape,
                 int mode) TARN_NOEXCEPT;
int XDrawString(Display* display, Drawable d, GC gc, int x, int y, const char* string,
                int length) TARN_NOEXCEPT;
int XDrawImageString(Display* display, Drawable d, GC gc, int x, int y, const char* string,
                     int length) TARN_NOEXCEPT;
int XCopyArea(Display* display, Drawable src, Drawable dest, GC gc, int src_x, int src_y,
              unsigned int width, unsigned int height, int dest_x, int dest_y) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Pixmaps and images
 * --------------------------------------------------------------------- */

Pixmap XCreatePixmap(Display* display, Drawable d, unsigned int width, unsigned int height,
                     unsigned int depth) TARN_NOEXCEPT;
Pixmap XCreateBitmapFromData(Display* display, Drawable d, const char* data, unsigned int width,
                             unsigned int height) TARN_NOEXCEPT;
int XFreePixmap(Display* display, Pixmap pixmap) TARN_NOEXCEPT;
XImage* XCreateImage(Display* display, Visual* visual, unsigned int depth, int format, int offset,
                     char* data, unsigned int width, unsigned int height, int bitmap_pad,
                     int bytes_per_line) TARN_NOEXCEPT;
int XPutImage(Display* display, Drawable d, GC gc, XImage* image, int src_x, int src_y, int dest_x,
              int dest_y, unsigned int width, unsigned int height) TARN_NOEXCEPT;
XImage* XGetImage(Display* display, Drawable d, int x, int y, unsigned int width,
                  unsigned int height, uint32_t plane_mask, int format) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Colours: the pixel is the colour, 0x00RRGGBB; 16-bit channels keep their
 * high byte.
 * --------------------------------------------------------------------- */

Status XAllocColor(Display* display, Colormap colormap, XColor* screen_in_out) TARN_NOEXCEPT;
int XQueryColor(Display* display, Colormap colormap, XColor* def_in_out) TARN_NOEXCEPT;
int XQueryColors(Display* display, Colormap colormap, XColor* defs_in_out,
                 int ncolors) TARN_NOEXCEPT;
Status XAllocNamedColor(Display* display, Colormap colormap, const char* color_name,
                        XColor* screen_def_return, XColor* exact_def_return) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Fonts
 * --------------------------------------------------------------------- */

XFontStruct* XLoadQueryFont(Display* display, const char* name) TARN_NOEXCEPT;
int XFreeFont(Display* display, XFontStruct* font_struct) TARN_NOEXCEPT;
int XTextWidth(XFontStruct* font_struct, const char* string, int count) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Programs written for other Xlibs: the connection and its modes
 * --------------------------------------------------------------------- */

/* The name XOpenDisplay would use: `string` unless it is null or empty,
 * else $DISPLAY, else "". The result is `string` itself or storage the
 * program must not free. */
char* XDisplayName(const char* string) TARN_NOEXCEPT;
/* Every call holds the layer lock: threads are supported, always. Returns
 * nonzero. */
Status XInitThreads(void) TARN_NOEXCEPT;
/* Tarn has no bell: checks the percentage (-100 to 100) and returns 1, or
 * 0 for one out of range. */
int XBell(Display* display, int percent) TARN_NOEXCEPT;
/* The function Xlib calls after each request, and the switch to
 * synchronous mode; each returns the after function it replaces (null at
 * first). Tarn's requests are carried out when they are made, so neither
 * function changes what a program sees; the after function is kept, not
 * called. */
int (*XSynchronize(Display* display, Bool onoff))(Display*);
int (*XSetAfterFunction(Display* display, int (*procedure)(Display*)))(Display*);

/* ------------------------------------------------------------------------
 * Windows with attributes, and window properties
 * --------------------------------------------------------------------- */

/* A top-level window, as XCreateSimpleWindow makes, with the attributes
 * `valuemask` selects: background pixel, event mask and cursor act; the
 * other attributes are accepted and kept only as far as
 * XGetWindowAttributes reports them. Depth must be CopyFromParent or the
 * default depth, the visual CopyFromParent (null) or the default visual,
 * the class CopyFromParent or InputOutput; anything else gives 0. */
Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned int width,
                     unsigned int height, unsigned int border_width, int depth,
                     unsigned int c_class, Visual* visual, uint32_t valuemask,
                     XSetWindowAttributes* attributes) TARN_NOEXCEPT;
int XChangeWindowAttributes(Display* display, Window w, uint32_t valuemask,
                            XSetWindowAttributes* attributes) TARN_NOEXCEPT;

/* Properties as X keeps them: a type, a format of 8, 16 or 32 bits and the
 * elements. Format-32 elements are 32-bit values (Tarn's `long`). WM_NAME
 * of type STRING or UTF8_STRING is also the Win32 window's title. Returns
 * 1, or 0 for an unknown window, a bad format or mode, or a prepend or
 * append whose type or format differ from the property's. */
int XChangeProperty(Display* display, Window w, Atom property, Atom type, int format, int mode,
                    const unsigned char* data, int nelements) TARN_NOEXCEPT;
int XDeleteProperty(Display* display, Window w, Atom property) TARN_NOEXCEPT;
/* Reads the property from byte 4 * long_offset, at most 4 * long_length
 * bytes, as the Xlib manual says: a missing property gives type None,
 * format 0 and nothing; a type other than req_type (unless it is
 * AnyPropertyType) gives the property's type and format, its length in
 * bytes as bytes_after and no element. Otherwise the elements are
 * returned. The data, with one zero byte after it (and only that byte for
 * another type), is released with XFree; null for a missing property. A
 * property read to its end with `delete` set is deleted. Returns Success,
 * or BadWindow or BadValue (an offset past the end), setting nothing. */
int XGetWindowProperty(Display* display, Window w, Atom property, int32_t long_offset,
                       int32_t long_length, Bool delete_property, Atom req_type,
                       Atom* actual_type_return, int* actual_format_return, uint32_t* nitems_return,
                       uint32_t* bytes_after_return, unsigned char** prop_return) TARN_NOEXCEPT;
/* WM_COMMAND: the arguments, each with its terminating zero, as STRING. */
int XSetCommand(Display* display, Window w, char** argv, int argc) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Events chosen by the program
 * --------------------------------------------------------------------- */

/* The first queued event the predicate accepts, removed from the queue
 * (XIfEvent, XCheckIfEvent) or left there (XPeekIfEvent). XIfEvent and
 * XPeekIfEvent present every window and wait until one arrives; the
 * predicate sees each event once. XCheckIfEvent does not wait: without a
 * match it returns False, having presented every window, as X flushes its
 * output. */
int XIfEvent(Display* display, XEvent* event_return, XEventPredicate predicate,
             XPointer arg) TARN_NOEXCEPT;
Bool XCheckIfEvent(Display* display, XEvent* event_return, XEventPredicate predicate,
                   XPointer arg) TARN_NOEXCEPT;
int XPeekIfEvent(Display* display, XEvent* event_return, XEventPredicate predicate,
                 XPointer arg) TARN_NOEXCEPT;
/* The first event for window `w` that `event_mask` selects. */
int XWindowEvent(Display* display, Window w, int32_t event_mask,
                 XEvent* event_return) TARN_NOEXCEPT;
Bool XCheckWindowEvent(Display* display, Window w, int32_t event_mask,
                       XEvent* event_return) TARN_NOEXCEPT;
/* Sends a copy of the event, send_event True, to the program's own window
 * `w` or the root: with an empty mask to a window the program made (never
 * the root, which the server made), otherwise when the window selects one
 * of the mask's events; with `propagate`, an event the
 * window does not select goes to the root window if the root selects it.
 * It may be called from another thread than the one reading events: an
 * event delivered to a window wakes that window's thread waiting in
 * XNextEvent or XPeekEvent.
 * Returns 0 for a window Tarn does not know, else nonzero. */
Status XSendEvent(Display* display, Window w, Bool propagate, int32_t event_mask,
                  XEvent* event_send) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Geometry strings
 * --------------------------------------------------------------------- */

/* Parses "[=][<width>{xX}<height>][{+-}<xoffset>[{+-}<yoffset>]]";
 * returns the mask of the values found (Xutil.h: XValue, YValue,
 * WidthValue, HeightValue, XNegative, YNegative) and sets only those; 0 and
 * nothing set for a string that does not parse. */
int XParseGeometry(const char* parsestring, int* x_return, int* y_return,
                   unsigned int* width_return, unsigned int* height_return) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Colormaps and visuals: one true-colour visual, whose colormaps are all
 * read-only
 * --------------------------------------------------------------------- */

/* The exact colour of a name ("red", case ignored, among the
 * names Tarn knows) or a numeric form ("#RGB" to "#RRRRGGGGBBBB",
 * "rgb:r/g/b" with one to four hex digits each), and the closest colour
 * the screen shows. Sets no pixel. 0 for an unknown name. */
Status XLookupColor(Display* display, Colormap colormap, const char* color_name,
                    XColor* exact_def_return, XColor* screen_def_return) TARN_NOEXCEPT;
/* The exact colour of the name or numeric form, flags DoRed | DoGreen |
 * DoBlue; 0 for an unknown one. */
Status XParseColor(Display* display, Colormap colormap, const char* color,
                   XColor* exact_def_return) TARN_NOEXCEPT;
/* Read/write cells do not exist on a true-colour colormap: 0, nothing
 * returned. */
Status XAllocColorCells(Display* display, Colormap colormap, Bool contig,
                        uint32_t* plane_masks_return, unsigned int nplanes, uint32_t* pixels_return,
                        unsigned int npixels) TARN_NOEXCEPT;
/* Every cell is read-only: nothing changes (X reports BadAccess). */
int XStoreColors(Display* display, Colormap colormap, XColor* color, int ncolors) TARN_NOEXCEPT;
int XStoreColor(Display* display, Colormap colormap, XColor* color) TARN_NOEXCEPT;
/* A colormap of the true-colour visual, behaving as the default one; 0
 * for another visual or AllocAll (read-only cells cannot be allocated). */
Colormap XCreateColormap(Display* display, Window w, Visual* visual, int alloc) TARN_NOEXCEPT;
/* Frees a colormap XCreateColormap made; the default colormap stays.
 * Returns 1. */
int XFreeColormap(Display* display, Colormap colormap) TARN_NOEXCEPT;
/* A new colormap in place of `colormap`, which is freed unless it is the
 * default; 0 for a colormap that does not exist. */
Colormap XCopyColormapAndFree(Display* display, Colormap colormap) TARN_NOEXCEPT;
VisualID XVisualIDFromVisual(Visual* visual) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Plane masks, image layout
 * --------------------------------------------------------------------- */

/* Accepted, as XChangeGC accepts GCPlaneMask, and not kept: drawing
 * writes whole pixels whatever the plane mask (X leaves the planes outside
 * it alone). */
int XSetPlaneMask(Display* display, GC gc, uint32_t plane_mask) TARN_NOEXCEPT;
/* Checks an image the program built and fills in bytes_per_line when it
 * is 0. Nonzero for the layouts Tarn draws from: ZPixmap of 32 bits per
 * pixel (depth 24 or 32) and XYBitmap or 1-bit ZPixmap of depth 1, with
 * LSBFirst byte and bit order; 0 for anything else or an inconsistent
 * image, which is left as it was. */
Status XInitImage(XImage* image) TARN_NOEXCEPT;
/* Scanline padding, unit and orders of the images Tarn makes. */
int XBitmapPad(Display* display) TARN_NOEXCEPT;
int XBitmapUnit(Display* display) TARN_NOEXCEPT;
int XBitmapBitOrder(Display* display) TARN_NOEXCEPT;
int XImageByteOrder(Display* display) TARN_NOEXCEPT;
#define BitmapPad(dpy) XBitmapPad(dpy)
#define BitmapUnit(dpy) XBitmapUnit(dpy)
#define BitmapBitOrder(dpy) XBitmapBitOrder(dpy)
#define ImageByteOrder(dpy) XImageByteOrder(dpy)

/* ------------------------------------------------------------------------
 * Cursors and the pointer
 * --------------------------------------------------------------------- */

/* A cursor of the standard cursor font (X11/cursorfont.h), shown as the
 * nearest Win32 system cursor; 0 for a shape that is not an even number
 * below XC_num_glyphs. */
Cursor XCreateFontCursor(Display* display, unsigned int shape) TARN_NOEXCEPT;
/* The cursor shown while the pointer is in the window (None: the default
 * arrow). Returns 1, or 0 for an unknown window or cursor. */
int XDefineCursor(Display* display, Window w, Cursor cursor) TARN_NOEXCEPT;
int XUndefineCursor(Display* display, Window w) TARN_NOEXCEPT;
int XFreeCursor(Display* display, Cursor cursor) TARN_NOEXCEPT;
/* Where the pointer is, on the screen (root_x, root_y) and relative to
 * `w`'s inside (win_x, win_y), the top-level window it is in when `w` is
 * the root (child_return, else None), and the modifier and button state.
 * True, or False (nothing set) for an unknown window. */
Bool XQueryPointer(Display* display, Window w, Window* root_return, Window* child_return,
                   int* root_x_return, int* root_y_return, int* win_x_return, int* win_y_return,
                   unsigned int* mask_return) TARN_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

/* ------------------------------------------------------------------------
 * Layout: what C and C++ programs built on Tarn rely on.
 * --------------------------------------------------------------------- */

TARN_LAYOUT_CHECK(sizeof(XID) == 4 && sizeof(Window) == 4 && sizeof(Atom) == 4 &&
                      sizeof(KeySym) == 4 && sizeof(Time) == 4 && sizeof(VisualID) == 4,
                  "X ids are 32 bits wide");
TARN_LAYOUT_CHECK(sizeof(void*) == 8, "Tarn is built for 64-bit pointers");
TARN_LAYOUT_CHECK(sizeof(Visual) == 28, "Visual is seven 32-bit members");
TARN_LAYOUT_CHECK(offsetof(Visual, visualid) == 0 && offsetof(Visual, red_mask) == 8 &&
                      offsetof(Visual, map_entries) == 24,
                  "Visual members in Xlib order");
TARN_LAYOUT_CHECK(sizeof(XGCValues) == 92 && offsetof(XGCValues, clip_mask) == 80 &&
                      offsetof(XGCValues, dashes) == 88,
                  "XGCValues of 32-bit members and one char");
TARN_LAYOUT_CHECK(offsetof(XWindowAttributes, visual) == 24 &&
                      offsetof(XWindowAttributes, root) == 32 &&
                      offsetof(XWindowAttributes, map_state) == 72 &&
                      offsetof(XWindowAttributes, your_event_mask) == 80 &&
                      sizeof(XWindowAttributes) == 96,
                  "XWindowAttributes up to override_redirect");
TARN_LAYOUT_CHECK(sizeof(XSetWindowAttributes) == 60 &&
                      offsetof(XSetWindowAttributes, event_mask) == 40 &&
                      offsetof(XSetWindowAttributes, cursor) == 56,
                  "XSetWindowAttributes of 32-bit members in Xlib order");
TARN_LAYOUT_CHECK(sizeof(XColor) == 12 && offsetof(XColor, red) == 4 &&
                      offsetof(XColor, flags) == 10,
                  "XColor: 32-bit pixel, three 16-bit channels, flags");
TARN_LAYOUT_CHECK(sizeof(XPoint) == 4 && sizeof(XSegment) == 8 && sizeof(XRectangle) == 8 &&
                      sizeof(XArc) == 12,
                  "16-bit point and shape types");
TARN_LAYOUT_CHECK(offsetof(XImage, data) == 16 && offsetof(XImage, red_mask) == 52 &&
                      offsetof(XImage, obdata) == 64 && offsetof(XImage, f) == 72 &&
                      sizeof(XImage) == 120,
                  "XImage members in Xlib order");
TARN_LAYOUT_CHECK(sizeof(XCharStruct) == 24, "XCharStruct of 32-bit members");
TARN_LAYOUT_CHECK(offsetof(XFontStruct, properties) == 40 &&
                      offsetof(XFontStruct, min_bounds) == 48 &&
                      offsetof(XFontStruct, per_char) == 96 &&
                      offsetof(XFontStruct, ascent) == 104 && sizeof(XFontStruct) == 112,
                  "XFontStruct members in Xlib order");
TARN_LAYOUT_CHECK(offsetof(XAnyEvent, serial) == 4 && offsetof(XAnyEvent, send_event) == 8 &&
                      offsetof(XAnyEvent, display) == 16 && offsetof(XAnyEvent, window) == 24,
                  "the common head of every event");
TARN_LAYOUT_CHECK(offsetof(XKeyEvent, time) == 36 && offsetof(XKeyEvent, x) == 40 &&
                      offsetof(XKeyEvent, state) == 56 && offsetof(XKeyEvent, keycode) == 60 &&
                      offsetof(XKeyEvent, same_screen) == 64,
                  "XKeyEvent members");
TARN_LAYOUT_CHECK(offsetof(XButtonEvent, button) == 60 && offsetof(XMotionEvent, is_hint) == 60,
                  "button and motion events match key events");
TARN_LAYOUT_CHECK(offsetof(XExposeEvent, x) == 28 && offsetof(XExposeEvent, count) == 44,
                  "XExposeEvent members");
TARN_LAYOUT_CHECK(offsetof(XConfigureEvent, event) == 24 &&
                      offsetof(XConfigureEvent, window) == 28 &&
                      offsetof(XConfigureEvent, width) == 40 &&
                      offsetof(XConfigureEvent, above) == 52 &&
                      offsetof(XConfigureEvent, override_redirect) == 56,
                  "XConfigureEvent members");
TARN_LAYOUT_CHECK(offsetof(XClientMessageEvent, message_type) == 28 &&
                      offsetof(XClientMessageEvent, format) == 32 &&
                      offsetof(XClientMessageEvent, data) == 36 &&
                      sizeof(((XClientMessageEvent*)0)->data) == 20,
                  "XClientMessageEvent with 32-bit data.l");
TARN_LAYOUT_CHECK(sizeof(XEvent) == 96, "an XEvent is 24 32-bit longs");

#endif /* TARN_X11_XLIB_H */
