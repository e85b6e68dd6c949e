/* An ordinary C Xlib program, built against an installed Tarn with
 * pkg-config: a window with two filled rectangles and a word of text, read
 * back with XGetImage and checked. Prints what it found; exit status 0 when
 * every pixel is as drawn. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>

/* Draws a red and a blue rectangle and the word "Tarn" into a white window, reads the whole window
   back as one image and judges it by regions. box_is() demands one exact colour throughout a box,
   while inked() counts pixels that differ from the background, because the shape of the letters is
   not known in advance. The exit status is 0 only if the sampled regions hold what was drawn. */
enum { width = 200, height = 100 };

static const unsigned long background = 0xFFFFFF;
static const unsigned long red = 0xCC3300;
static const unsigned long blue = 0x3366CC;
static const unsigned long ink = 0x000000;

/* Whether every pixel of the box x0..x1, y0..y1 (exclusive) is `colour`. */
static int box_is(XImage* image, int x0, int y0, int x1, int y1, unsigned long colour) {
    int x, y;
    for (y = y0; y < y1; ++y) {
        for (x = x0; x < x1; ++x) {
            /* Only the 24 colour bits are compared; whatever an image holds above them does not
               matter. */
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != colour) {
                return 0;
            }
        }
    }
    return 1;
}

/* Pixels other than the background within the box. */
static int inked(XImage* image, int x0, int y0, int x1, int y1) {
    int x, y, count = 0;
    for (y = y0; y < y1; ++y) {
        for (x = x0; x < x1; ++x) {
            count += (XGetPixel(image, x, y) & 0xFFFFFF) != background;
        }
    }
    return count;
}

int main(void) {
    Display* display = XOpenDisplay(NULL);
    Window window;
    GC gc;
    XFontStruct* font;
    XImage* image;
    int screen, baseline = 80, text_ink, stray_ink, ok;
    if (display == NULL) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    screen = DefaultScreen(display);
    /* The window's background comes from WhitePixel, so the checks against `background` rely on
       that being 0xFFFFFF. */
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 1,
                                 BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Tarn from C");
    XMapWindow(display, window);
    gc = XCreateGC(display, window, 0, NULL);
    XSetForeground(display, gc, red);
    XFillRectangle(display, window, gc, 10, 10, 80, 40);
    XSetForeground(display, gc, blue);
    XFillRectangle(display, window, gc, 110, 10, 80, 40);
    font = XLoadQueryFont(display, "fixed");
    if (font != NULL) {
        XSetFont(display, gc, font->fid);
        XSetForeground(display, gc, ink);
        XDrawString(display, window, gc, 10, baseline, "Tarn", 4);
    }
    XFlush(display);

    image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    /* The font is needed from here on as well: its metrics mark out where text may be. */
    if (image == NULL || font == NULL) {
        fprintf(stderr, "cannot read the window back or load a font\n");
        XCloseDisplay(display);
        return 1;
    }
    /* The text's box: four cells of the widest character from x = 10, and from the ascent above
       the baseline to the descent below it. */
    text_ink = inked(image, 10, baseline - font->ascent, 10 + 4 * font->max_bounds.width,
                     baseline + font->descent);
    /* The rectangles end at row 50. Below that, no ink may lie above the text's box across the
       full width, nor anywhere to its right. */
    stray_ink = inked(image, 0, 50, width, baseline - font->ascent) +
                inked(image, 10 + 4 * font->max_bounds.width, 50, width, height);
    /* The edges follow from the fills: 10 + 80 = 90 and 110 + 80 = 190 across, 10 + 40 = 50 down.
       The strip from 90 to 110 must have stayed background. */
    ok = box_is(image, 10, 10, 90, 50, red) && box_is(image, 110, 10, 190, 50, blue) &&
         box_is(image, 0, 0, width, 10, background) && box_is(image, 90, 10, 110, 50, background) &&
         text_ink > 0 && stray_ink == 0;
    printf("red %06lx, blue %06lx, background %06lx, text %d pixels, elsewhere %d: %s\n",
           (unsigned long)(XGetPixel(image, 50, 30) & 0xFFFFFF),
           (unsigned long)(XGetPixel(image, 150, 30) & 0xFFFFFF),
           (unsigned long)(XGetPixel(image, 100, 5) & 0xFFFFFF), text_ink, stray_ink,
           ok ? "as drawn" : "NOT as drawn");
    XDestroyImage(image);
    XFreeFont(display, font);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return ok ? 0 : 1;
}
