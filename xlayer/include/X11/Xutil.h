/* Tarn's Xlib utilities: key lookup, the image pixel functions, visual
 * information, standard colormaps, geometry masks and the properties the
 * window manager reads.
 *
 * Written for Tarn, the X layer on Win32. XGetPixel, XPutPixel and
 * XDestroyImage are plain functions here, not macros dispatching through the
 * image's function table. The header is valid C99 and C++. */
#ifndef TARN_X11_XUTIL_H
#define TARN_X11_XUTIL_H

#include <X11/Xlib.h>
#include <X11/keysym.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Compose state of XLookupString; Tarn neither reads nor writes it. */
typedef struct _XComposeStatus {
    XPointer compose_ptr;
    int chars_matched;
} XComposeStatus;

/* The text the key press typed (UTF-8, cut to bytes_buffer bytes, no NUL
 * added) and its keysym. Returns the number of bytes copied; a release and
 * any other event give 0 bytes. */
int XLookupString(XKeyEvent* event_struct, char* buffer_return, int bytes_buffer,
                  KeySym* keysym_return, XComposeStatus* status_in_out) TARN_NOEXCEPT;

/* Releases the image and its data (with free). */
int XDestroyImage(XImage* ximage) TARN_NOEXCEPT;
/* 0 outside the image or for an image without data. */
uint32_t XGetPixel(XImage* ximage, int x, int y) TARN_NOEXCEPT;
int XPutPixel(XImage* ximage, int x, int y, uint32_t pixel) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Geometry masks of XParseGeometry
 * --------------------------------------------------------------------- */

#define NoValue 0x0000
#define XValue 0x0001
#define YValue 0x0002
#define WidthValue 0x0004
#define HeightValue 0x0008
#define AllValues 0x000F
#define XNegative 0x0010
#define YNegative 0x0020

/* ------------------------------------------------------------------------
 * Visual information
 * --------------------------------------------------------------------- */

typedef struct {
    Visual* visual;
    VisualID visualid;
    int screen;
    int depth;
#if defined(__cplusplus) || defined(c_plusplus)
    int c_class;
#else
    int class;
#endif
    uint32_t red_mask;
    uint32_t green_mask;
    uint32_t blue_mask;
    int colormap_size;
    int bits_per_rgb;
} XVisualInfo;

#define VisualNoMask 0x0
#define VisualIDMask 0x1
#define VisualScreenMask 0x2
#define VisualDepthMask 0x4
#define VisualClassMask 0x8
#define VisualRedMaskMask 0x10
#define VisualGreenMaskMask 0x20
#define VisualBlueMaskMask 0x40
#define VisualColormapSizeMask 0x80
#define VisualBitsPerRGBMask 0x100
#define VisualAllMask 0x1FF

/* The visuals whose members selected by `vinfo_mask` equal the template's:
 * an array of *nitems_return entries, released with XFree, or null (and
 * 0) when none matches. */
XVisualInfo* XGetVisualInfo(Display* display, int32_t vinfo_mask, XVisualInfo* vinfo_template,
                            int* nitems_return) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Standard colormaps
 * --------------------------------------------------------------------- */

typedef struct {
    Colormap colormap;
    uint32_t red_max;
    uint32_t red_mult;
    uint32_t green_max;
    uint32_t green_mult;
    uint32_t blue_max;
    uint32_t blue_mult;
    uint32_t base_pixel;
    VisualID visualid;
    XID killid;
} XStandardColormap;

#define ReleaseByFreeingColormap ((XID)1)

/* The standard colormaps stored in the window's property (RGB_COLOR_MAP,
 * format 32, ten elements each; an old eight-element entry has visual
 * and killid 0): an array released with XFree. 0 when the property is
 * missing or malformed. */
Status XGetRGBColormaps(Display* display, Window w, XStandardColormap** std_colormap_return,
                        int* count_return, Atom property) TARN_NOEXCEPT;

/* ------------------------------------------------------------------------
 * Window manager properties
 * --------------------------------------------------------------------- */

/* WM_NORMAL_HINTS (type WM_SIZE_HINTS, 18 elements of format 32). */
typedef struct {
    int32_t flags;
    int x, y;
    int width, height;
    int min_width, min_height;
    int max_width, max_height;
    int width_inc, height_inc;
    struct {
        int x;
        int y;
    } min_aspect, max_aspect;
    int base_width, base_height;
    int win_gravity;
} XSizeHints;

#define USPosition (1 << 0)
#define USSize (1 << 1)
#define PPosition (1 << 2)
#define PSize (1 << 3)
#define PMinSize (1 << 4)
#define PMaxSize (1 << 5)
#define PResizeInc (1 << 6)
#define PAspect (1 << 7)
#define PBaseSize (1 << 8)
#define PWinGravity (1 << 9)
#define PAllHints (PPosition | PSize | PMinSize | PMaxSize | PResizeInc | PAspect)

/* WM_HINTS (type WM_HINTS, 9 elements of format 32). */
typedef struct {
    int32_t flags;
    Bool input;
    int initial_state;
    Pixmap icon_pixmap;
    Window icon_window;
    int icon_x, icon_y;
    Pixmap icon_mask;
    XID window_group;
} XWMHints;

#define InputHint (1 << 0)
#define StateHint (1 << 1)
#define IconPixmapHint (1 << 2)
#define IconWindowHint (1 << 3)
#define IconPositionHint (1 << 4)
#define IconMaskHint (1 << 5)
#define WindowGroupHint (1 << 6)
#define AllHints                                                                                   \
    (InputHint | StateHint | IconPixmapHint | IconWindowHint | IconPositionHint | IconMaskHint |   \
     WindowGroupHint)
#define XUrgencyHint (1 << 8)

#define WithdrawnState 0
#define NormalState 1
#define IconicState 3

/* WM_CLASS: the instance and class names. */
typedef struct {
    char* res_name;
    char* res_class;
} XClassHint;

/* A text property's value, its encoding (type) and format. */
typedef struct {
    unsigned char* value;
    Atom encoding;
    int format;
    uint32_t nitems;
} XTextProperty;

/* Zeroed structures, released with XFree; null when memory runs out. */
XSizeHints* XAllocSizeHints(void) TARN_NOEXCEPT;
XWMHints* XAllocWMHints(void) TARN_NOEXCEPT;
XClassHint* XAllocClassHint(void) TARN_NOEXCEPT;

/* The strings joined, each with its terminating zero but the last, as a
 * STRING property of format 8; value released with XFree. 0 when memory
 * runs out. */
Status XStringListToTextProperty(char** list, int count,
                                 XTextProperty* text_prop_return) TARN_NOEXCEPT;

void XSetWMName(Display* display, Window w, XTextProperty* text_prop) TARN_NOEXCEPT;
void XSetWMIconName(Display* display, Window w, XTextProperty* text_prop) TARN_NOEXCEPT;
void XSetWMNormalHints(Display* display, Window w, XSizeHints* hints) TARN_NOEXCEPT;
int XSetWMHints(Display* display, Window w, XWMHints* wm_hints) TARN_NOEXCEPT;
int XSetClassHint(Display* display, Window w, XClassHint* class_hints) TARN_NOEXCEPT;

/* Each property whose argument is not null: WM_NAME, WM_ICON_NAME,
 * WM_COMMAND with WM_CLIENT_MACHINE (the host's name), WM_NORMAL_HINTS,
 * WM_HINTS and WM_CLASS, whose missing res_name is $RESOURCE_NAME or
 * argv[0] without its directories. */
void XSetWMProperties(Display* display, Window w, XTextProperty* window_name,
                      XTextProperty* icon_name, char** argv, int argc, XSizeHints* normal_hints,
                      XWMHints* wm_hints, XClassHint* class_hints) TARN_NOEXCEPT;
/* WM_NAME and WM_ICON_NAME (STRING), WM_HINTS with the icon pixmap when
 * there is one, WM_COMMAND, and WM_NORMAL_HINTS in the old form of 15
 * elements (no base size, no gravity). Returns 1. */
int XSetStandardProperties(Display* display, Window w, const char* window_name,
                           const char* icon_name, Pixmap icon_pixmap, char** argv, int argc,
                           XSizeHints* hints) TARN_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

TARN_LAYOUT_CHECK(sizeof(XSizeHints) == 72 && sizeof(XWMHints) == 36,
                  "the hints are their properties' 32-bit elements");
TARN_LAYOUT_CHECK(sizeof(XVisualInfo) == 48 && offsetof(XVisualInfo, red_mask) == 24 &&
                      sizeof(XStandardColormap) == 40,
                  "XVisualInfo and XStandardColormap in Xlib order");

#endif /* TARN_X11_XUTIL_H */
