/* One drawing sequence for both Xlibs: built once against the system's
 * libX11 (run on an X server) and once against Tarn (headless). It draws
 * into a mapped window and writes the window's pixels as a binary PPM to
 * the file named by its argument. Exit status 0 when written, 1 without a
 * display, 2 on any other failure. */
#include "agreement_cells.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Draws a fixed series of shapes, each group in the cell that agreement_cells gives it, and saves
   the finished window. main() opens the display, maps the window, waits until it is exposed, makes
   the shared gc, calls the drawing functions one after another and ends with write_ppm(). The
   functions share dpy, win and gc, and those that change the gc's raster function, line attributes
   or arc mode put them back, because later ones count on plain copying and thin solid lines.
   Foreground, background, font and fill rule stay as last set. Clip settings go into separate GCs,
   so the shared one stays unclipped. */
static Display* dpy;
static Window win;
static GC gc;

/* Colours are written as 0xRRGGBB, the layout write_ppm() takes apart again. The colour holds for
   the shared gc until the next call; GCs made inside a function need their own XSetForeground. */
static void ink(unsigned long pixel) {
    XSetForeground(dpy, gc, pixel);
}

/* Drawing into a window that is not yet viewable is lost, so main() waits here first. It polls up
   to 300 times with 10 ms between, about 3 seconds, and then returns all the same, so a missing
   Expose does not stop the run. XCheckTypedEvent also flushes the output buffer when it finds
   nothing, which sends the pending map request. */
static void wait_for_expose(void) {
    XEvent e;
    int tries;
    struct timespec pause = {0, 10 * 1000 * 1000};
    for (tries = 0; tries < 300; ++tries) {
        if (XCheckTypedEvent(dpy, Expose, &e)) {
            return;
        }
        nanosleep(&pause, NULL);
    }
}

/* No range check: the argument must be one of the cell_ constants below cell_count. */
static const struct AgreementCell* at(int cell) {
    return &agreement_cells[cell];
}

/* One ordinary box, one without width and one of a single pixel go out as separate requests, then
   three more in one request, so both entry points are compared. */
static void fills(void) {
    int x = at(cell_fills)->x, y = at(cell_fills)->y;
    ink(0xFF8000);
    XFillRectangle(dpy, win, gc, x + 5, y + 5, 20, 10);
    XFillRectangle(dpy, win, gc, x + 30, y + 5, 0, 10); /* width 0: nothing */
    XFillRectangle(dpy, win, gc, x + 40, y + 5, 1, 1);
    {
        XRectangle many[3] = {{5, 30, 3, 40}, {12, 30, 9, 9}, {30, 30, 60, 2}};
        int i;
        for (i = 0; i < 3; ++i) {
            /* The boxes are written relative to the cell and moved here; XRectangle holds 16-bit
               fields, hence the casts. */
            many[i].x = (short)(many[i].x + x);
            many[i].y = (short)(many[i].y + y);
        }
        ink(0x20C040);
        XFillRectangles(dpy, win, gc, many, 3);
    }
}

/* An outline reaches one pixel further than its size says: 20 x 10 at (5, 5) touches columns 5 to
   25 and rows 5 to 15. Width 0 and width 1 are both tried, since X treats 0 as a thin line with
   rules of its own, yet upright and level edges have to come out alike. */
static void outlines(void) {
    int x = at(cell_outlines)->x, y = at(cell_outlines)->y;
    ink(0x4080FF);
    XSetLineAttributes(dpy, gc, 0, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(dpy, win, gc, x + 5, y + 5, 20, 10);
    XDrawRectangle(dpy, win, gc, x + 40, y + 5, 1, 5);
    XSetLineAttributes(dpy, gc, 1, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(dpy, win, gc, x + 5, y + 30, 30, 20);
    /* Covers 3 x 3 pixels and leaves a hole of one pixel in the middle. */
    XDrawRectangle(dpy, win, gc, x + 50, y + 30, 2, 2);
    XSetLineAttributes(dpy, gc, 0, LineSolid, CapButt, JoinMiter);
    /* Goes to a cell of its own, so that a difference here is counted without failing the exact
       cell beside it. */
    XDrawRectangle(dpy, win, gc, at(cell_empty_outline)->x + 2, at(cell_empty_outline)->y + 2, 0,
                   0);
}

/* Relies on the thin solid lines that outlines() leaves in the gc. Both ends belong to such a
   line, so columns 5 to 60 make 56 pixels. Each direction is drawn both ways, because a line
   walked backwards must cover the same pixels, and one line has equal ends. */
static void lines(void) {
    int x = at(cell_lines)->x, y = at(cell_lines)->y;
    XSegment segments[2];
    ink(0xFFFFFF);
    XDrawLine(dpy, win, gc, x + 5, y + 5, x + 60, y + 5);
    XDrawLine(dpy, win, gc, x + 60, y + 10, x + 5, y + 10);
    XDrawLine(dpy, win, gc, x + 5, y + 15, x + 5, y + 60);
    XDrawLine(dpy, win, gc, x + 10, y + 60, x + 10, y + 15);
    XDrawLine(dpy, win, gc, x + 20, y + 20, x + 20, y + 20);
    segments[0].x1 = (short)(x + 30), segments[0].y1 = (short)(y + 30);
    segments[0].x2 = (short)(x + 80), segments[0].y2 = (short)(y + 30);
    segments[1].x1 = (short)(x + 90), segments[1].y1 = (short)(y + 20);
    segments[1].x2 = (short)(x + 90), segments[1].y2 = (short)(y + 70);
    XDrawSegments(dpy, win, gc, segments, 2);
}

static void points(void) {
    int x = at(cell_points)->x, y = at(cell_points)->y;
    XPoint list[5] = {{10, 10}, {3, 0}, {0, 4}, {-7, 2}, {20, 20}};
    ink(0xFF00FF);
    XDrawPoint(dpy, win, gc, x + 1, y + 1);
    /* Only the first point is moved to the cell, since with CoordModePrevious the others are steps
       from the point before. The five land at (10, 10), (13, 10), (13, 14), (6, 16) and (26, 36)
       of the cell. */
    list[0].x = (short)(list[0].x + x);
    list[0].y = (short)(list[0].y + y);
    XDrawPoints(dpy, win, gc, list, 5, CoordModePrevious);
    /* With CoordModeOrigin the points stand alone, so each one needs the cell's offset. */
    list[0].x = (short)(x + 60), list[0].y = (short)(y + 60);
    list[1].x = (short)(x + 61), list[1].y = (short)(y + 62);
    XDrawPoints(dpy, win, gc, list, 2, CoordModeOrigin);
}

/* Gives each pixel a colour that tells its place, so an image shifted by one pixel shows up:
   column 3, row 2 is 0xFF181040. Width and height must not exceed 32, as 31 * 8 = 248 is the last
   value that fits its colour byte. The malloc'd data passes to the image and XDestroyImage frees
   both; the result may be NULL, which callers check. */
static XImage* gradient(int width, int height) {
    unsigned int* data = malloc((size_t)width * (size_t)height * 4);
    int i, j;
    for (j = 0; j < height; ++j) {
        for (i = 0; i < width; ++i) {
            data[j * width + i] =
                0xFF000000u | (unsigned)(i * 8) << 16 | (unsigned)(j * 8) << 8 | 0x40;
        }
    }
    return XCreateImage(dpy, DefaultVisual(dpy, 0), (unsigned)DefaultDepth(dpy, 0), ZPixmap, 0,
                        (char*)data, (unsigned)width, (unsigned)height, 32, 0);
}

static void images(void) {
    int x = at(cell_images)->x, y = at(cell_images)->y;
    XImage* image = gradient(20, 20);
    if (!image) {
        return;
    }
    XPutImage(dpy, win, gc, image, 0, 0, x + 5, y + 5, 20, 20);
    /* Offset and size end exactly at the image's edge, 5 + 15 = 20, so nothing is cut off; the
       next call does the same with 10 + 10. */
    XPutImage(dpy, win, gc, image, 5, 5, x + 30, y + 5, 15, 15);   /* from inside */
    XPutImage(dpy, win, gc, image, 10, 10, x + 50, y + 5, 10, 10); /* the last corner */
    /* The cell starts at window column 0, so the destination begins at -10 and only image columns
       10 to 19 appear, in window columns 0 to 9. */
    XPutImage(dpy, win, gc, image, 0, 0, x - 10, y + 40, 20, 20);  /* into the cell to the left */
    XDestroyImage(image);
}

static void pixmap_copies(void) {
    int x = at(cell_pixmap_copies)->x, y = at(cell_pixmap_copies)->y;
    Pixmap p = XCreatePixmap(dpy, win, 40, 30, (unsigned)DefaultDepth(dpy, 0));
    /* A GC of its own paints the pixmap, so the shared gc keeps its settings for the copies. */
    GC pgc = XCreateGC(dpy, p, 0, NULL);
    XSetForeground(dpy, pgc, 0x102030);
    XFillRectangle(dpy, p, pgc, 0, 0, 40, 30);
    XSetForeground(dpy, pgc, 0xC0A080);
    XFillRectangle(dpy, p, pgc, 5, 5, 10, 20);
    XFillRectangle(dpy, p, pgc, 30, 0, 10, 10);
    XCopyArea(dpy, p, win, gc, 0, 0, 40, 30, x + 5, y + 5);
    /* Asks for 30 x 30 pixels from (20, 10) of a 40 x 30 pixmap, where only 20 x 20 exist. */
    XCopyArea(dpy, p, win, gc, 20, 10, 30, 30, x + 50, y + 40); /* partly past the pixmap */
    XFreeGC(dpy, pgc);
    XFreePixmap(dpy, p);
}

/* Forty columns of different colours make any mistake in the copying order visible: pixels
   overwritten before they were read would repeat as a smear. */
static void overlapping_copy(void) {
    int x = at(cell_overlapping_copy)->x, y = at(cell_overlapping_copy)->y;
    int i;
    for (i = 0; i < 40; ++i) {
        ink((unsigned long)(0x010203 * (unsigned)(i + 10)));
        XFillRectangle(dpy, win, gc, x + 5 + i, y + 5, 1, 40);
    }
    /* Source columns 5 to 44 and destination columns 12 to 51 share 12 to 44, so the copy has to
       behave as if the whole source were read first. */
    XCopyArea(dpy, win, win, gc, x + 5, y + 5, 40, 40, x + 12, y + 9);    /* down and right */
    /* Reads what the copy above has just written, so these two calls cannot change places. */
    XCopyArea(dpy, win, win, gc, x + 20, y + 20, 30, 30, x + 15, y + 14); /* up and left */
}

/* A disk of radius 15 in a 32 x 32 bitmap, exact on both sides. */
static Pixmap disk_mask(void) {
    /* Four bytes hold a row of 32 pixels. The caller owns the returned bitmap and frees it. */
    unsigned char bits[32 * 4];
    int i, j;
    memset(bits, 0, sizeof bits);
    for (j = 0; j < 32; ++j) {
        for (i = 0; i < 32; ++i) {
            /* The centre lies between pixels at 15.5, so distances are doubled to stay in whole
               numbers and compared with twice the radius, 30. Column 0 gives dx = -31 and is
               outside in all rows; column 1 gives -29, which leaves 900 - 841 = 59 for dy squared,
               so rows 12 to 19 are set. */
            int dx = 2 * i - 31, dy = 2 * j - 31;
            if (dx * dx + dy * dy <= 30 * 30) {
                /* XCreateBitmapFromData expects the lowest bit of a byte to be the leftmost pixel:
                   column 10 is bit 2 of the row's second byte. */
                bits[j * 4 + i / 8] |= (unsigned char)(1u << (i % 8));
            }
        }
    }
    return XCreateBitmapFromData(dpy, win, (const char*)bits, 32, 32);
}

static void mask(void) {
    int x = at(cell_mask)->x, y = at(cell_mask)->y;
    Pixmap disk = disk_mask();
    Pixmap source = XCreatePixmap(dpy, win, 40, 40, (unsigned)DefaultDepth(dpy, 0));
    GC clipped = XCreateGC(dpy, win, 0, NULL);
    GC pgc = XCreateGC(dpy, source, 0, NULL);
    XSetForeground(dpy, pgc, 0x3060C0);
    XFillRectangle(dpy, source, pgc, 0, 0, 40, 40);
    XSetForeground(dpy, pgc, 0xE0E020);
    XFillRectangle(dpy, source, pgc, 0, 0, 20, 20);

    XSetClipMask(dpy, clipped, disk);
    /* The clip origin is in window coordinates and does not follow the shape drawn. The fill below
       covers 50 x 50 pixels, but only those under the disk change. */
    XSetClipOrigin(dpy, clipped, x + 5, y + 5);
    XSetForeground(dpy, clipped, 0xF04040);
    XFillRectangle(dpy, win, clipped, x, y, 50, 50);
    /* Moves the origin and keeps the mask. The copy starts 5 pixels further left and higher than
       the disk's bitmap, so mask pixel (0, 0) lies over source pixel (5, 5) and the yellow
       quarter's edge runs through the disk. */
    XSetClipOrigin(dpy, clipped, x + 50, y + 30);
    XCopyArea(dpy, source, win, clipped, 0, 0, 40, 40, x + 45, y + 25);
    XFreeGC(dpy, pgc);
    XFreeGC(dpy, clipped);
    XFreePixmap(dpy, source);
    XFreePixmap(dpy, disk);
}

static void clip_rectangles(void) {
    int x = at(cell_clip_rectangles)->x, y = at(cell_clip_rectangles)->y;
    XRectangle parts[2] = {{0, 0, 20, 10}, {25, 5, 10, 30}};
    GC clipped = XCreateGC(dpy, win, 0, NULL);
    Pixmap source = XCreatePixmap(dpy, win, 50, 50, (unsigned)DefaultDepth(dpy, 0));
    GC pgc = XCreateGC(dpy, source, 0, NULL);
    XSetForeground(dpy, pgc, 0x80FF80);
    XFillRectangle(dpy, source, pgc, 0, 0, 50, 50);
    /* The rectangles count from the clip origin: the first lets through columns x + 5 to x + 24
       and rows y + 5 to y + 14. Unsorted promises nothing about their order. */
    XSetClipRectangles(dpy, clipped, x + 5, y + 5, parts, 2, Unsorted);
    XSetForeground(dpy, clipped, 0x8080FF);
    XFillRectangle(dpy, win, clipped, x, y, 100, 75);
    /* Replaces the earlier clip list. As in mask(), the copy starts 5 pixels before the origin, so
       the first rectangle shows the source from (5, 5) on. */
    XSetClipRectangles(dpy, clipped, x + 50, y + 30, parts, 2, Unsorted);
    XCopyArea(dpy, source, win, clipped, 0, 0, 50, 50, x + 45, y + 25);
    XFreeGC(dpy, pgc);
    XFreeGC(dpy, clipped);
    XFreePixmap(dpy, source);
}

/* The cell's right side is also the window's, 300 + 100 = 400. The first fill asks for columns 380
   to 419 and gets 380 to 399; in a cell further left it would no longer meet that edge. */
static void window_edge(void) {
    int x = at(cell_window_edge)->x, y = at(cell_window_edge)->y;
    ink(0x00FFFF);
    XFillRectangle(dpy, win, gc, x + 80, y + 10, 40, 10); /* past the right edge */
    XFillRectangle(dpy, win, gc, x + 10, y + 60, 10, 40); /* past the bottom */
    XFillRectangle(dpy, win, gc, x + 90, y + 65, 50, 50); /* past the corner */
}

/* A pixmap of the cell's size filled with `background`, and a GC for it. */
static Pixmap cell_pixmap(int cell, unsigned long background, GC* pgc) {
    /* On return the GC still has the background colour, so callers set their own before drawing.
       Pixmap and GC belong to the caller until show_cell_pixmap() takes them. */
    Pixmap p = XCreatePixmap(dpy, win, (unsigned)at(cell)->width, (unsigned)at(cell)->height,
                             (unsigned)DefaultDepth(dpy, 0));
    *pgc = XCreateGC(dpy, p, 0, NULL);
    XSetForeground(dpy, *pgc, background);
    XFillRectangle(dpy, p, *pgc, 0, 0, (unsigned)at(cell)->width, (unsigned)at(cell)->height);
    return p;
}

/* Ends what cell_pixmap() began and frees both handles, which must not be used afterwards. The
   copy goes through the shared gc, so a clip left in pgc has no effect on it. */
static void show_cell_pixmap(int cell, Pixmap p, GC pgc) {
    XCopyArea(dpy, p, win, gc, 0, 0, (unsigned)at(cell)->width, (unsigned)at(cell)->height,
              at(cell)->x, at(cell)->y);
    XFreeGC(dpy, pgc);
    XFreePixmap(dpy, p);
}

/* Draws in a pixmap because a negative coordinate there passes the drawable's own edge, whereas in
   the window it would run into the neighbouring cell. */
static void negative_coordinates(void) {
    GC pgc;
    Pixmap p = cell_pixmap(cell_negative_coordinates, 0x202020, &pgc);
    XRectangle band = {-20, 50, 30, 5};
    XRectangle inside = {5, 0, 30, 10};
    GC clipped = XCreateGC(dpy, p, 0, NULL);
    XSetForeground(dpy, pgc, 0xFF4080);
    /* Columns -5 to 14 and rows -5 to 4 are asked for; 0 to 14 and 0 to 4 remain. The band below
       keeps 10 of its 30 columns in the same way. */
    XFillRectangle(dpy, p, pgc, -5, -5, 20, 10);
    XFillRectangles(dpy, p, pgc, &band, 1);
    XDrawRectangle(dpy, p, pgc, -3, 12, 20, 10);
    /* The left and top edges lie at -1, outside the pixmap, so only the right edge in column 97
       and the bottom edge in row 72 can show. */
    XDrawRectangle(dpy, p, pgc, -1, -1, 98, 73);
    XDrawLine(dpy, p, pgc, -10, 40, 50, 40);
    XDrawLine(dpy, p, pgc, 60, 30, 60, -10);
    /* Lies wholly outside and must leave no pixel. */
    XDrawPoint(dpy, p, pgc, -1, 45);
    /* Clip rectangles whose origin lies left of the pixmap. */
    XSetForeground(dpy, clipped, 0x40FF80);
    /* The rectangle starts at -10 + 5 = -5 and ends at column 24, in rows 60 to 69. Of the fill
       below, columns 0 to 24 of those rows remain. */
    XSetClipRectangles(dpy, clipped, -10, 60, &inside, 1, Unsorted);
    XFillRectangle(dpy, p, clipped, 0, 55, 50, 20);
    XFreeGC(dpy, clipped);
    show_cell_pixmap(cell_negative_coordinates, p, pgc);
}

static void many_fills(void) {
    int x = at(cell_many_fills)->x, y = at(cell_many_fills)->y;
    XRectangle parts[3] = {{-5, 0, 40, 30}, {50, 20, 30, 40}, {10, 50, 20, 30}};
    XRectangle boxes[12 * 9];
    GC clipped = XCreateGC(dpy, win, 0, NULL);
    int i, j, n = 0;
    for (j = 0; j < 9; ++j) {
        for (i = 0; i < 12; ++i) {
            boxes[n].x = (short)(x + 2 + i * 8);
            boxes[n].y = (short)(y + 2 + j * 8);
            boxes[n].width = 6;
            /* Heights run from 2 to 6 in steps of 8 pixels, so boxes never touch and each one is
               clipped on its own. */
            boxes[n].height = (unsigned short)(2 + (i + j) % 5);
            ++n;
        }
    }
    /* The first rectangle begins at x + 7 - 5 = x + 2, the left side of the first column of boxes,
       and at y + 3, one row below the top of the first row of boxes. The clip edges thus cut
       through boxes as well as passing between them. */
    XSetClipRectangles(dpy, clipped, x + 7, y + 3, parts, 3, Unsorted);
    XSetForeground(dpy, clipped, 0xA0E0FF);
    XFillRectangles(dpy, win, clipped, boxes, n);
    XFreeGC(dpy, clipped);
}

static void copies_from_outside(void) {
    int x = at(cell_copies_from_outside)->x, y = at(cell_copies_from_outside)->y;
    Pixmap source = XCreatePixmap(dpy, win, 30, 30, (unsigned)DefaultDepth(dpy, 0));
    GC pgc = XCreateGC(dpy, source, 0, NULL);
    XRectangle rows[2] = {{0, 2, 20, 4}, {3, 10, 5, 15}};
    int i;
    XSetForeground(dpy, pgc, 0xE0C000);
    XFillRectangle(dpy, source, pgc, 0, 0, 30, 30);
    XSetForeground(dpy, pgc, 0x8000E0);
    XFillRectangle(dpy, source, pgc, 0, 10, 30, 5);
    ink(0x406080);
    XFillRectangle(dpy, win, gc, x, y, 100, 75);
    /* Source parts outside the pixmap or the window are not copied: the
     * destination keeps its pixels there. */
    XCopyArea(dpy, source, win, gc, -10, -10, 30, 30, x + 5, y + 5);
    XCopyArea(dpy, source, win, gc, 20, 20, 30, 30, x + 40, y + 5);
    /* Window columns 390 to 399 exist and the other 20 do not. The source lies in the cell that
       clipped_images() fills later, so the order of calls in main() decides what is copied; the
       next copy likewise reads the window's last ten rows, which are drawn on at the end. */
    XCopyArea(dpy, win, win, gc, agreement_width - 10, y + 10, 30, 20, x + 5, y + 45);
    XCopyArea(dpy, win, win, gc, x - 5, agreement_height - 10, 30, 30, x + 50, y + 45);
    /* The same through clip rectangles. The X server clips the background
     * with the rectangles as if their origin were (0, 0), so the
     * rectangles are given in window coordinates. */
    for (i = 0; i < 2; ++i) {
        rows[i].x = (short)(rows[i].x + x + 80);
        rows[i].y = (short)(rows[i].y + y + 40);
    }
    XSetClipRectangles(dpy, pgc, 0, 0, rows, 2, Unsorted);
    /* Source columns 0 to 9 land at x + 90 to x + 99. The first rectangle spans x + 80 to x + 99
       and shows them in its right half; the second covers x + 83 to x + 87, where the source has
       no pixels. */
    XCopyArea(dpy, source, win, pgc, -10, 10, 20, 30, x + 80, y + 40);
    XFreeGC(dpy, pgc);
    XFreePixmap(dpy, source);
}

/* Four upright stripes of different colours lie under six level bars, one for each raster
   function, so each function meets four destination values. Exclusive or of 0x3C5A78 with the
   first stripe, 0x123456, gives 0x2E6E2E. */
static void fill_functions(void) {
    int x = at(cell_fill_functions)->x, y = at(cell_fill_functions)->y;
    static const int functions[6] = {GXcopy, GXxor, GXinvert, GXclear, GXset, GXnoop};
    XRectangle twice[2];
    int i;
    for (i = 0; i < 4; ++i) {
        ink(0x123456u * (unsigned)(i + 1) & 0xFFFFFFu);
        XFillRectangle(dpy, win, gc, x + i * 25, y, 25, 75);
    }
    ink(0x3C5A78);
    for (i = 0; i < 6; ++i) {
        XSetFunction(dpy, gc, functions[i]);
        XFillRectangle(dpy, win, gc, x + 5, y + 3 + i * 10, 90, 7);
    }
    /* Overlapping boxes under exclusive or: the overlap comes back. */
    twice[0].x = (short)(x + 10), twice[0].y = (short)(y + 63), twice[0].width = 40,
    twice[0].height = 10;
    twice[1].x = (short)(x + 30), twice[1].y = (short)(y + 65), twice[1].width = 40,
    twice[1].height = 8;
    XSetFunction(dpy, gc, GXxor);
    /* The boxes share columns x + 30 to x + 49 and rows y + 65 to y + 72. Each has to be applied
       separately there; filling their union once would leave the overlap changed. */
    XFillRectangles(dpy, win, gc, twice, 2);
    /* The shared gc has to go back to plain copying, or the next functions would combine their
       colours with what is already there. */
    XSetFunction(dpy, gc, GXcopy);
}

static void clipped_images(void) {
    int x = at(cell_clipped_images)->x, y = at(cell_clipped_images)->y;
    XImage* image = gradient(20, 20);
    Pixmap disk = disk_mask();
    XRectangle parts[2] = {{0, 0, 12, 6}, {4, 10, 6, 12}};
    GC clipped = XCreateGC(dpy, win, 0, NULL);
    if (!image) {
        return;
    }
    ink(0x804020);
    XFillRectangle(dpy, win, gc, x, y, 100, 75);
    XSetClipMask(dpy, clipped, disk);
    /* The disk's bitmap begins 8 columns left of the cell and 6 rows above it, so its pixel (8, 6)
       falls on the image's first pixel. */
    XSetClipOrigin(dpy, clipped, x - 8, y - 6);
    XPutImage(dpy, win, clipped, image, 0, 0, x, y, 20, 20);
    XPutImage(dpy, win, clipped, image, 4, 2, x + 12, y + 10, 16, 18);
    /* Setting rectangles replaces the mask in this GC. The second one covers rows y + 40 to y +
       51: the first image below supplies rows up to y + 44 and the second, put at y + 45, the
       rest. */
    XSetClipRectangles(dpy, clipped, x + 50, y + 30, parts, 2, Unsorted);
    XPutImage(dpy, win, clipped, image, 0, 0, x + 45, y + 25, 20, 20);
    XPutImage(dpy, win, clipped, image, 10, 10, x + 50, y + 45, 10, 10);
    XFreeGC(dpy, clipped);
    XFreePixmap(dpy, disk);
    XDestroyImage(image);
}

/* An outline without width or height shrinks to a single line: 0 x 20 is one column of 21 pixels.
   As in lines(), the gc's thin line setting is taken for granted. */
static void thin_outlines(void) {
    int x = at(cell_thin_outlines)->x, y = at(cell_thin_outlines)->y;
    XPoint steps[6] = {{0, 0}, {5, 0}, {0, 5}, {5, 0}, {0, 5}, {-12, 0}};
    XPoint closed[5] = {{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}};
    XRectangle thin[3] = {{70, 5, 0, 0}, {75, 5, 3, 0}, {85, 5, 0, 30}};
    int i;
    ink(0xC0FFC0);
    XDrawRectangle(dpy, win, gc, x + 5, y + 5, 0, 20);
    XDrawRectangle(dpy, win, gc, x + 10, y + 5, 20, 0);
    /* The remaining entries are steps and stay as they are. The path visits (40, 5), (45, 5), (45,
       10), (50, 10), (50, 15) and (38, 15) of the cell. */
    steps[0].x = (short)(x + 40), steps[0].y = (short)(y + 5);
    XDrawLines(dpy, win, gc, steps, 6, CoordModePrevious);
    for (i = 0; i < 5; ++i) {
        closed[i].x = (short)(closed[i].x + x);
        closed[i].y = (short)(closed[i].y + y);
    }
    /* The last point repeats the first, which closes the square. */
    XDrawLines(dpy, win, gc, closed, 5, CoordModeOrigin);
    for (i = 1; i < 3; ++i) { /* the 0 x 0 one is left out: see its own cell */
        thin[i].x = (short)(thin[i].x + x);
        thin[i].y = (short)(thin[i].y + y);
    }
    XDrawRectangles(dpy, win, gc, thin + 1, 2);
}

static void mask_at_negative_origin(void) {
    GC pgc;
    Pixmap p = cell_pixmap(cell_mask_at_negative_origin, 0x102040, &pgc);
    Pixmap disk = disk_mask();
    Pixmap source = XCreatePixmap(dpy, win, 40, 40, (unsigned)DefaultDepth(dpy, 0));
    XPoint dots[3] = {{1, 1}, {20, 2}, {2, 20}};
    int i;
    XSetForeground(dpy, pgc, 0x60A0E0);
    /* The source is filled before pgc gets its clip mask; afterwards the mask would cut this fill
       too. */
    XFillRectangle(dpy, source, pgc, 0, 0, 40, 40);
    XSetClipMask(dpy, pgc, disk);
    /* Mask pixel (10, 12) falls on pixmap pixel (0, 0), and the bitmap ends at column 21 and row
       19. */
    XSetClipOrigin(dpy, pgc, -10, -12);
    XSetForeground(dpy, pgc, 0xFFE0A0);
    for (i = 0; i < 24; i += 3) {
        XDrawLine(dpy, p, pgc, 0, i, 40, i);
        XDrawLine(dpy, p, pgc, i + 1, 0, i + 1, 30);
    }
    /* The third dot, (2, 20), would need mask row 32, one past the bitmap's last, so it stays
       undrawn. The other two fall on mask pixels (11, 13) and (30, 14), both within the disk. */
    XDrawPoints(dpy, p, pgc, dots, 3, CoordModeOrigin);
    /* Now the mask's rows 20 to 31 cover pixmap rows 0 to 11, so only the lower part of the disk
       is cut from the copied source. */
    XSetClipOrigin(dpy, pgc, 50, -20);
    XCopyArea(dpy, source, p, pgc, 0, 0, 40, 40, 45, 0);
    XSetClipMask(dpy, pgc, None);
    XFreePixmap(dpy, source);
    XFreePixmap(dpy, disk);
    show_cell_pixmap(cell_mask_at_negative_origin, p, pgc);
}

static void line_functions(void) {
    int x = at(cell_line_functions)->x, y = at(cell_line_functions)->y;
    int i;
    ink(0x305070);
    XFillRectangle(dpy, win, gc, x, y, 100, 75);
    ink(0x00FF0F);
    XSetFunction(dpy, gc, GXxor);
    for (i = 0; i < 2; ++i) { /* drawn twice: gone again */
        XDrawLine(dpy, win, gc, x + 5, y + 5, x + 60, y + 5);
        XDrawPoint(dpy, win, gc, x + 70, y + 5);
    }
    /* Drawn once, so it stays: 0x305070 combined with 0x00FF0F gives 0x30AF7F. */
    XDrawLine(dpy, win, gc, x + 5, y + 15, x + 60, y + 15);
    /* Under exclusive or each corner must be drawn once only; a corner touched by two edges would
       turn back to the background colour. */
    XDrawRectangle(dpy, win, gc, x + 5, y + 25, 30, 20);
    XSetFunction(dpy, gc, GXinvert);
    XDrawLine(dpy, win, gc, x + 5, y + 55, x + 60, y + 55);
    XSetFunction(dpy, gc, GXcopy);
}

static void images_from_outside(void) {
    int x = at(cell_images_from_outside)->x, y = at(cell_images_from_outside)->y;
    XImage* image = gradient(20, 20);
    if (!image) {
        return;
    }
    ink(0x808080);
    XFillRectangle(dpy, win, gc, x, y, 100, 75);
    /* Five columns are cut from the width and the destination stays: image columns 0 to 14 go to x
       + 5 to x + 19. XCopyArea differs, as copies_from_outside() shows, since there the remaining
       pixels keep their distance from the requested corner. */
    XPutImage(dpy, win, gc, image, -5, 0, x + 5, y + 5, 20, 20);
    /* Cut on two sides: 10 columns remain to the right of column 10, and 15 rows once the negative
       part is gone. */
    XPutImage(dpy, win, gc, image, 10, -5, x + 35, y + 5, 20, 20);
    XPutImage(dpy, win, gc, image, 15, 15, x + 65, y + 5, 20, 20);
    XDestroyImage(image);
}

/* Covers odd and even widths, as an even width cannot lie evenly about a pixel's centre, and
   rounded corners besides mitred ones. The last call restores the thin lines that diagonals() and
   others expect. */
static void wide_outlines(void) {
    int x = at(cell_wide_outlines)->x, y = at(cell_wide_outlines)->y;
    ink(0x80C0FF);
    XSetLineAttributes(dpy, gc, 3, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(dpy, win, gc, x + 5, y + 5, 30, 20);
    XSetLineAttributes(dpy, gc, 4, LineSolid, CapButt, JoinMiter);
    XDrawRectangle(dpy, win, gc, x + 50, y + 5, 30, 20);
    XSetLineAttributes(dpy, gc, 5, LineSolid, CapRound, JoinRound);
    XDrawRectangle(dpy, win, gc, x + 10, y + 40, 60, 25);
    XSetLineAttributes(dpy, gc, 0, LineSolid, CapButt, JoinMiter);
}

/* One shallow line each way and one steep line, 5 columns over 65 rows, so that both the
   column-by-column and the row-by-row case occur. */
static void diagonals(void) {
    int x = at(cell_diagonals)->x, y = at(cell_diagonals)->y;
    ink(0xFFFFFF);
    XDrawLine(dpy, win, gc, x + 5, y + 5, x + 90, y + 70);
    XDrawLine(dpy, win, gc, x + 90, y + 5, x + 5, y + 40);
    XDrawLine(dpy, win, gc, x + 50, y + 5, x + 55, y + 70);
}

/* Two level and upright lines with butt ends, then a slanting one with round ends; the line
   attributes are put back at the end. */
static void wide_lines(void) {
    int x = at(cell_wide_lines)->x, y = at(cell_wide_lines)->y;
    ink(0xFFC000);
    XSetLineAttributes(dpy, gc, 5, LineSolid, CapButt, JoinMiter);
    XDrawLine(dpy, win, gc, x + 10, y + 10, x + 90, y + 10);
    XDrawLine(dpy, win, gc, x + 10, y + 20, x + 10, y + 70);
    XSetLineAttributes(dpy, gc, 3, LineSolid, CapRound, JoinRound);
    XDrawLine(dpy, win, gc, x + 25, y + 30, x + 85, y + 65);
    XSetLineAttributes(dpy, gc, 0, LineSolid, CapButt, JoinMiter);
}

/* X counts angles in 64ths of a degree, anticlockwise from three o'clock, and the second angle is
   an extent, not an end: 30 and 120 run from 30 to 150 degrees. The filled arc from 45 over 270
   degrees leaves its gap on the right. */
static void arcs(void) {
    int x = at(cell_arcs)->x, y = at(cell_arcs)->y;
    ink(0x40FF40);
    XDrawArc(dpy, win, gc, x + 5, y + 5, 40, 30, 0, 360 * 64);
    XDrawArc(dpy, win, gc, x + 50, y + 5, 40, 40, 30 * 64, 120 * 64);
    XFillArc(dpy, win, gc, x + 5, y + 40, 30, 30, 45 * 64, 270 * 64);
    XFillArc(dpy, win, gc, x + 50, y + 45, 40, 25, 0, 360 * 64);
}

static void polygons(void) {
    int x = at(cell_polygons)->x, y = at(cell_polygons)->y;
    XPoint triangle[3] = {{10, 10}, {60, 15}, {20, 60}};
    int i;
    for (i = 0; i < 3; ++i) {
        triangle[i].x = (short)(triangle[i].x + x);
        triangle[i].y = (short)(triangle[i].y + y);
    }
    ink(0xC040C0);
    /* Convex is the caller's promise about the shape and lets the server take a simpler path; a
       triangle keeps it whatever its corners. */
    XFillPolygon(dpy, win, gc, triangle, 3, Convex, CoordModeOrigin);
}

static void text(void) {
    int x = at(cell_text)->x, y = at(cell_text)->y;
    XFontStruct* font = XLoadQueryFont(dpy, "fixed");
    /* Without the font the cell stays black. It is a counted cell, so this alone fails nothing. */
    if (!font) {
        return;
    }
    XSetFont(dpy, gc, font->fid);
    ink(0xFFFFFF);
    XDrawString(dpy, win, gc, x + 5, y + 20, "Orrery on Tarn", 14);
    /* Unlike XDrawString this also paints the box behind the characters, in the gc's background
       colour. That is still the default here because bitmaps() sets another one only later. */
    XDrawImageString(dpy, win, gc, x + 5, y + 45, "0123456789", 10);
    XFreeFont(dpy, font);
}

/* Fills `points` (cell-relative, moved by dx, dy) under `rule`. */
static void fill_at(const XPoint* points, int n, int dx, int dy, int rule, int mode) {
    /* Room for 16 points, and n is not checked; the longest list passed here has 10. */
    XPoint moved[16];
    XGCValues v;
    int i;
    for (i = 0; i < n; ++i) {
        /* With CoordModePrevious only the first point takes the offset, or it would be added again
           at each step. The list `relative` placed at (10, 45) becomes (10, 45), (30, 50), (25,
           65), (5, 62) and (8, 53). */
        moved[i].x = (short)(points[i].x + (mode == CoordModeOrigin || i == 0 ? dx : 0));
        moved[i].y = (short)(points[i].y + (mode == CoordModeOrigin || i == 0 ? dy : 0));
    }
    v.fill_rule = rule;
    XChangeGC(dpy, gc, GCFillRule, &v);
    /* Complex claims nothing about the outline, so the same call is valid for convex, concave and
       self-crossing lists. The fill rule set above stays in the gc, and each call sets its own. */
    XFillPolygon(dpy, win, gc, moved, n, Complex, mode);
}

static void polygon_table(void) {
    int x = at(cell_polygon_table)->x, y = at(cell_polygon_table)->y;
    static const XPoint pentagon[5] = {{15, 2}, {28, 12}, {23, 28}, {7, 28}, {2, 12}};
    static const XPoint arrow[7] = {{0, 10},  {15, 0},  {15, 6}, {30, 6},
                                    {30, 14}, {15, 14}, {15, 20}};
    static const XPoint notch[8] = {{0, 0},  {25, 0}, {25, 25}, {17, 25},
                                    {17, 8}, {8, 8},  {8, 25},  {0, 25}};
    /* A long flat triangle and a steep one, thinner than a pixel over much of their length, where
       rounding of the edges decides which pixels are filled. */
    static const XPoint sliver[3] = {{0, 0}, {40, 3}, {0, 1}};
    static const XPoint steep[3] = {{0, 0}, {2, 30}, {1, 0}};
    /* In shapes this small nearly every candidate pixel lies on an edge or corner, so the rule for
       pixels on the boundary decides the result. */
    static const XPoint tiny1[3] = {{0, 0}, {1, 0}, {0, 1}};
    static const XPoint tiny2[3] = {{0, 0}, {2, 0}, {1, 2}};
    static const XPoint tiny3[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    /* Three points on one slope enclose no area at all. */
    static const XPoint line[3] = {{0, 0}, {10, 10}, {20, 20}};
    static const XPoint relative[5] = {{0, 0}, {20, 5}, {-5, 15}, {-20, -3}, {3, -9}};
    static const XPoint halves[4] = {{0, 0}, {7, 3}, {3, 17}, {-4, 9}};
    ink(0xE0A040);
    fill_at(pentagon, 5, x + 2, y + 2, EvenOddRule, CoordModeOrigin);
    fill_at(arrow, 7, x + 35, y + 5, EvenOddRule, CoordModeOrigin);
    fill_at(notch, 8, x + 70, y + 3, WindingRule, CoordModeOrigin);
    fill_at(sliver, 3, x + 100, y + 5, EvenOddRule, CoordModeOrigin);
    fill_at(steep, 3, x + 145, y + 3, EvenOddRule, CoordModeOrigin);
    ink(0x40A0E0);
    fill_at(tiny1, 3, x + 155, y + 5, EvenOddRule, CoordModeOrigin);
    fill_at(tiny2, 3, x + 160, y + 5, EvenOddRule, CoordModeOrigin);
    fill_at(tiny3, 4, x + 165, y + 5, EvenOddRule, CoordModeOrigin);
    fill_at(line, 3, x + 170, y + 5, EvenOddRule, CoordModeOrigin);
    fill_at(relative, 5, x + 10, y + 45, EvenOddRule, CoordModePrevious);
    /* One list is used in two ways: here as positions, below as steps, where it becomes (0, 0),
       (7, 3), (10, 20) and (6, 29). */
    fill_at(halves, 4, x + 50, y + 40, EvenOddRule, CoordModeOrigin);
    fill_at(halves, 4, x + 70, y + 40, WindingRule, CoordModePrevious);
    {
        /* Vertices off the pixel grid's halves: edges of every slope. */
        XPoint fan[8];
        int i;
        for (i = 0; i < 8; ++i) {
            static const int dx[8] = {0, 13, 30, 17, 30, 11, 0, 5};
            static const int dy[8] = {0, 5, 0, 14, 31, 19, 29, 13};
            fan[i].x = (short)dx[i], fan[i].y = (short)dy[i];
        }
        /* This outline goes round without crossing itself, so the two fill rules must give the
           same shape in both calls. */
        fill_at(fan, 8, x + 100, y + 35, EvenOddRule, CoordModeOrigin);
        fill_at(fan, 8, x + 140, y + 35, WindingRule, CoordModeOrigin);
    }
}

/* The even-odd shapes are in the upper row and the winding ones 38 pixels lower. The rules part
   where the path goes round an area twice the same way: the middle of the star is a hole above and
   filled below, and the square `twice` vanishes above. In `opposed` the turns cancel, 1 - 1 = 0,
   so the overlap is empty in both rows; the link between its squares is walked there and back and
   adds no area. */
static void crossing_polygons(void) {
    int x = at(cell_crossing_polygons)->x, y = at(cell_crossing_polygons)->y;
    static const XPoint star[5] = {{15, 0}, {24, 29}, {0, 11}, {30, 11}, {6, 29}};
    static const XPoint bowtie[4] = {{0, 0}, {25, 20}, {25, 0}, {0, 20}};
    /* A square walked round twice: winding number 2 inside. */
    static const XPoint twice[8] = {{0, 0}, {20, 0}, {20, 20}, {0, 20},
                                    {0, 0}, {20, 0}, {20, 20}, {0, 20}};
    /* Two squares walked opposite ways, overlapping. */
    static const XPoint opposed[10] = {{0, 0},   {20, 0},  {20, 20}, {0, 20},  {0, 0},
                                       {10, 10}, {10, 30}, {30, 30}, {30, 10}, {10, 10}};
    static const XPoint spiral[9] = {{0, 0},  {30, 0},  {30, 30}, {5, 30}, {5, 5},
                                     {25, 5}, {25, 25}, {10, 25}, {10, 0}};
    int rule;
    for (rule = 0; rule < 2; ++rule) {
        int r = rule ? WindingRule : EvenOddRule, oy = y + rule * 38;
        ink(rule ? 0x80E060 : 0x6080E0);
        fill_at(star, 5, x + 2, oy + 2, r, CoordModeOrigin);
        fill_at(bowtie, 4, x + 37, oy + 5, r, CoordModeOrigin);
        fill_at(twice, 8, x + 70, oy + 5, r, CoordModeOrigin);
        fill_at(opposed, 10, x + 100, oy + 2, r, CoordModeOrigin);
        fill_at(spiral, 9, x + 140, oy + 2, r, CoordModeOrigin);
    }
}

/* A table of filled arcs, eight to a row of 25 x 37 pixels. */
static void arc_table(int cell, int mode) {
    /* The shared table lets pie slices and chords be compared on equal shapes. A negative extent
       runs clockwise, and an arc such as 300 with extent 135 passes through zero degrees. */
    int x = at(cell)->x, y = at(cell)->y;
    static const int arcs[16][4] = {
        /* width, height, angle1, angle2 (degrees) */
        {20, 20, 0, 90},   {20, 20, 90, 90},   {20, 20, 180, 90},  {20, 20, 270, 90},
        {21, 21, 45, 30},  {21, 15, 30, 200},  {15, 30, 300, 135}, {20, 20, 10, 359},
        {22, 12, 0, -120}, {12, 22, 200, -45}, {19, 27, 80, 280},  {20, 20, 45, 180},
        {3, 3, 0, 270},    {1, 5, 90, 180},    {21, 31, -30, 60},  {24, 24, 0, 360}};
    XGCValues v;
    int i;
    v.arc_mode = mode;
    XChangeGC(dpy, gc, GCArcMode, &v);
    for (i = 0; i < 16; ++i) {
        ink(i % 2 ? 0xF06080 : 0x60F0C0);
        /* Entry 11 goes to column 3 of the second row, at (x + 76, y + 39). Degrees become X's
           64ths here. */
        XFillArc(dpy, win, gc, x + 1 + (i % 8) * 25, y + 2 + (i / 8) * 37, (unsigned)arcs[i][0],
                 (unsigned)arcs[i][1], arcs[i][2] * 64, arcs[i][3] * 64);
    }
    /* Pie slices are a GC's default, so the shared gc does not keep the chord setting. */
    v.arc_mode = ArcPieSlice;
    XChangeGC(dpy, gc, GCArcMode, &v);
}

/* Pie slices are closed by two lines through the centre, chords by one line between the arc's
   ends; chords() draws the same table for comparison. */
static void pie_slices(void) {
    arc_table(cell_pie_slices, ArcPieSlice);
}

static void chords(void) {
    arc_table(cell_chords, ArcChord);
}

/* Line width, dashes, caps and joins must have no influence on fills. They are set in a GC of this
   function's own, so nothing has to be put back, and they change halfway together with the arc
   mode. */
static void fills_with_line_attributes(void) {
    int x = at(cell_fills_with_line_attributes)->x, y = at(cell_fills_with_line_attributes)->y;
    XPoint triangle[3] = {{10, 5}, {40, 10}, {15, 35}};
    XArc arcs[2] = {{0, 0, 25, 25, 30 * 64, 250 * 64}, {0, 0, 20, 14, 0, 360 * 64}};
    GC wide = XCreateGC(dpy, win, 0, NULL);
    XGCValues v;
    int i;
    for (i = 0; i < 3; ++i) {
        triangle[i].x = (short)(triangle[i].x + x);
        triangle[i].y = (short)(triangle[i].y + y);
    }
    arcs[0].x = (short)(x + 50), arcs[0].y = (short)(y + 5);
    arcs[1].x = (short)(x + 50), arcs[1].y = (short)(y + 40);
    XSetForeground(dpy, wide, 0xA0C0FF);
    XSetLineAttributes(dpy, wide, 5, LineOnOffDash, CapRound, JoinRound);
    XFillPolygon(dpy, win, wide, triangle, 3, Convex, CoordModeOrigin);
    XFillArcs(dpy, win, wide, arcs, 2);
    v.arc_mode = ArcChord;
    XChangeGC(dpy, wide, GCArcMode, &v);
    XSetLineAttributes(dpy, wide, 3, LineDoubleDash, CapProjecting, JoinBevel);
    XFillArc(dpy, win, wide, x + 10, y + 45, 30, 25, 100 * 64, 200 * 64);
    XFillRectangle(dpy, win, wide, x + 80, y + 10, 10, 20);
    XFreeGC(dpy, wide);
}

static void huge_fills(void) {
    GC pgc;
    Pixmap p = cell_pixmap(cell_huge_fills, 0x181818, &pgc);
    /* The first edge spans 60000 columns, more than a signed 16-bit number holds although its ends
       fit. Only the 100 x 75 pixels of the pixmap can show. */
    XPoint big[4] = {{-30000, -20000}, {30000, 40}, {60, 30000}, {-20000, 30000}};
    XPoint negative[4] = {{-20, -10}, {30, -5}, {10, 20}, {-5, 15}};
    XGCValues v;
    XSetForeground(dpy, pgc, 0x4060A0);
    XFillPolygon(dpy, p, pgc, big, 4, Convex, CoordModeOrigin);
    XSetForeground(dpy, pgc, 0xE0E060);
    XFillPolygon(dpy, p, pgc, negative, 4, Nonconvex, CoordModeOrigin);
    XSetForeground(dpy, pgc, 0xC03030);
    /* The circle's centre is (0, 2040) and its radius 2000, so its top is at row 40 and within the
       pixmap the edge drops only two or three rows: a nearly flat curve from very large numbers. */
    XFillArc(dpy, p, pgc, -2000, 40, 4000, 4000, 60 * 64, 60 * 64);
    /* The centre is the pixmap's corner, and 270 to 360 degrees is the lower right quarter, the
       one that lies inside. */
    XFillArc(dpy, p, pgc, -15, -15, 30, 30, 270 * 64, 90 * 64);
    XSetForeground(dpy, pgc, 0x30C0C0);
    v.arc_mode = ArcChord;
    XChangeGC(dpy, pgc, GCArcMode, &v);
    XFillArc(dpy, p, pgc, 60, -20, 60, 50, 180 * 64, 120 * 64);
    /* The corner of the arc's box is in the pixmap, but the circle itself passes some 6200 pixels
       away from it, so this call should add nothing. */
    XFillArc(dpy, p, pgc, 40, 50, 30000, 30000, 100 * 64, 60 * 64);
    show_cell_pixmap(cell_huge_fills, p, pgc);
}

/* 1-bit images put on the window in the GC's colours, and a depth-1 mask
 * drawn with raster operations before it clips a fill. */
static void bitmaps(void) {
    int x = at(cell_bitmaps)->x, y = at(cell_bitmaps)->y;
    /* The image only points to these bytes, 16 rows of two. */
    static unsigned char bits[16 * 2];
    XImage* image;
    Pixmap mask = XCreatePixmap(dpy, win, 40, 40, 1);
    /* A GC fits drawables of one depth, so the depth-1 mask needs its own. */
    GC mgc = XCreateGC(dpy, mask, 0, NULL);
    GC clipped = XCreateGC(dpy, win, 0, NULL);
    int i;
    for (i = 0; i < 32; ++i) {
        bits[i] = (unsigned char)(0x5A ^ (i * 37));
    }
    image = XCreateImage(dpy, DefaultVisual(dpy, 0), 1, XYBitmap, 0, (char*)bits, 16, 16, 8, 2);
    if (image) {
        /* Fixes both orders, which XCreateImage takes from the display, so the bytes mean the same
           picture in both builds. */
        image->byte_order = LSBFirst;
        image->bitmap_bit_order = LSBFirst;
        XSetForeground(dpy, gc, 0xFFD040);
        XSetBackground(dpy, gc, 0x2040A0);
        XPutImage(dpy, win, gc, image, 0, 0, x + 5, y + 5, 16, 16);
        /* Starts in the middle of a byte, at bit 4, and ends at the image's last column and row, 4
           + 12 and 2 + 14. */
        XPutImage(dpy, win, gc, image, 4, 2, x + 30, y + 5, 12, 14);
        /* XDestroyImage frees the data it finds, which must not happen to a static array. */
        image->data = NULL; /* the bits are static */
        XDestroyImage(image);
    }
    /* A new pixmap's contents are undefined, so the mask is cleared before anything is added. */
    XSetForeground(dpy, mgc, 0);
    XFillRectangle(dpy, mask, mgc, 0, 0, 40, 40);
    XSetForeground(dpy, mgc, 1);
    XFillRectangle(dpy, mask, mgc, 5, 5, 20, 20);
    XSetFunction(dpy, mgc, GXinvert);
    /* Where this square meets the first, in columns and rows 15 to 24, the ones turn to zeros; the
       rest of it turns to ones. */
    XFillRectangle(dpy, mask, mgc, 15, 15, 20, 20);
    XSetFunction(dpy, mgc, GXxor);
    /* Flips rows 30 to 34 across the full width: columns 15 to 34, just set, are cleared and the
       others are set. */
    XFillRectangle(dpy, mask, mgc, 0, 30, 40, 5);
    XSetClipMask(dpy, clipped, mask);
    XSetClipOrigin(dpy, clipped, x + 50, y + 30);
    XSetForeground(dpy, clipped, 0xF0F0F0);
    XFillRectangle(dpy, win, clipped, x + 50, y + 30, 40, 40);
    XFreeGC(dpy, clipped);
    XFreeGC(dpy, mgc);
    XFreePixmap(dpy, mask);
}

/* Wide segments and polylines in each cap and join style. */
static void caps_and_joins(void) {
    /* Cap and join styles advance together, giving three pairs: butt with mitre, round with round,
       projecting with bevel. The groups start 65 pixels apart, and the last zigzag ends at column
       190 of 200. */
    int x = at(cell_caps_and_joins)->x, y = at(cell_caps_and_joins)->y;
    static const int caps[3] = {CapButt, CapRound, CapProjecting};
    static const int joins[3] = {JoinMiter, JoinRound, JoinBevel};
    int i;
    ink(0xFFA0A0);
    for (i = 0; i < 3; ++i) {
        XPoint zigzag[4];
        int ox = x + 5 + i * 65;
        XSetLineAttributes(dpy, gc, 6, LineSolid, caps[i], joins[i]);
        XDrawLine(dpy, win, gc, ox + 5, y + 8, ox + 50, y + 8);
        XDrawLine(dpy, win, gc, ox + 5, y + 20, ox + 45, y + 32);
        zigzag[0].x = (short)(ox + 5), zigzag[0].y = (short)(y + 68);
        zigzag[1].x = (short)(ox + 20), zigzag[1].y = (short)(y + 42);
        zigzag[2].x = (short)(ox + 35), zigzag[2].y = (short)(y + 68);
        zigzag[3].x = (short)(ox + 55), zigzag[3].y = (short)(y + 45);
        /* The points go out in one request because joins are made only within a polyline; separate
           lines would get caps at the inner corners. */
        XDrawLines(dpy, win, gc, zigzag, 4, CoordModeOrigin);
    }
    XSetLineAttributes(dpy, gc, 0, LineSolid, CapButt, JoinMiter);
}

/* Arc outlines: the quarters and odd extents, thin, and 3 to 5 pixels wide
 * with butt and round caps. */
static void arc_outlines(void) {
    int x = at(cell_arc_outlines)->x, y = at(cell_arc_outlines)->y;
    static const int arcs[8][4] = {{20, 20, 0, 90},   {20, 20, 90, 90},  {20, 20, 180, 90},
                                   {20, 20, 270, 90}, {21, 15, 30, 200}, {15, 30, 300, 135},
                                   {22, 12, 0, -120}, {24, 24, 0, 360}};
    int i, wide;
    ink(0xA0FFA0);
    for (wide = 0; wide < 2; ++wide) {
        for (i = 0; i < 8; ++i) {
            /* The upper row is thin. In the lower row the widths run 3, 4, 5 and start again, and
               odd entries get round caps. Attributes are set for each arc, as both can change from
               one to the next. */
            XSetLineAttributes(dpy, gc, wide ? (unsigned)(3 + i % 3) : 0, LineSolid,
                               wide && i % 2 ? CapRound : CapButt, JoinMiter);
            XDrawArc(dpy, win, gc, x + 3 + i * 24, y + 3 + wide * 37, (unsigned)arcs[i][0],
                     (unsigned)arcs[i][1], arcs[i][2] * 64, arcs[i][3] * 64);
        }
    }
    XSetLineAttributes(dpy, gc, 0, LineSolid, CapButt, JoinMiter);
}

/* Returns 1 once the file is written and closed, 0 otherwise; main() turns that into the exit
   status. XGetImage needs the window to be viewable and wholly on the screen. */
static int write_ppm(const char* path) {
    XImage* image =
        XGetImage(dpy, win, 0, 0, agreement_width, agreement_height, AllPlanes, ZPixmap);
    FILE* out;
    int i, j;
    if (!image) {
        return 0;
    }
    out = fopen(path, "wb");
    if (!out) {
        XDestroyImage(image);
        return 0;
    }
    fprintf(out, "P6\n%d %d\n255\n", agreement_width, agreement_height);
    for (j = 0; j < agreement_height; ++j) {
        for (i = 0; i < agreement_width; ++i) {
            unsigned long p = XGetPixel(image, i, j);
            unsigned char rgb[3];
            /* Takes the pixel as 0xRRGGBB, as ink() set it, without asking the visual for its
               colour masks: 0xFF8000 becomes 255, 128, 0. Bits above the lowest 24 are dropped. */
            rgb[0] = (unsigned char)(p >> 16);
            rgb[1] = (unsigned char)(p >> 8);
            rgb[2] = (unsigned char)p;
            fwrite(rgb, 1, 3, out);
        }
    }
    XDestroyImage(image);
    /* Buffered bytes may reach the disk only now, so a failing fclose also counts as a failed
       write. */
    return fclose(out) == 0;
}

int main(int argc, char** argv) {
    int ok;
    if (argc != 2) {
        return 2;
    }
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        return 1;
    }
    /* The background is pixel 0, so places that nothing draws on read back as black, which the
       test counts as not drawn. */
    win = XCreateSimpleWindow(dpy, RootWindow(dpy, 0), 0, 0, agreement_width, agreement_height, 0,
                              0, 0);
    /* Must come before the mapping, or the Expose event that wait_for_expose() looks for would not
       be delivered. */
    XSelectInput(dpy, win, ExposureMask);
    XMapWindow(dpy, win);
    wait_for_expose();
    gc = XCreateGC(dpy, win, 0, NULL);

    /* The order is part of the picture: some copies read areas that later functions draw on, and
       settings such as the gc's background carry over. Both builds run the same list. */
    fills();
    outlines();
    lines();
    points();
    images();
    pixmap_copies();
    overlapping_copy();
    mask();
    clip_rectangles();
    window_edge();
    negative_coordinates();
    many_fills();
    copies_from_outside();
    fill_functions();
    clipped_images();
    thin_outlines();
    mask_at_negative_origin();
    line_functions();
    images_from_outside();
    wide_outlines();
    diagonals();
    wide_lines();
    arcs();
    polygons();
    text();
    polygon_table();
    crossing_polygons();
    pie_slices();
    chords();
    fills_with_line_attributes();
    huge_fills();
    bitmaps();
    caps_and_joins();
    arc_outlines();

    /* Waits until the server has dealt with all the drawing, so an error in a request comes up
       before the window is read. */
    XSync(dpy, False);
    ok = write_ppm(argv[1]);
    XFreeGC(dpy, gc);
    XCloseDisplay(dpy);
    return ok ? 0 : 2;
}
