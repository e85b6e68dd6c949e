/* The metrics of the pilot's fonts and of X's fixed cells, for both Xlibs:
 * one line per font the Xlib loads, "name ascent descent advance width",
 * the advance of "M" and the width of a status-like line. Exit status 0
 * when written, 1 without a display. */
#include <X11/Xlib.h>

#include <stdio.h>
#include <string.h>

static const char* const names[] = {
    "-misc-fixed-medium-r-normal--13-*", /* the pilot's fonts */
    "fixed",
    "-misc-fixed-bold-r-normal--13-*",
    "-misc-fixed-medium-r-normal--10-*",
    "-misc-fixed-medium-r-normal--20-*",
    "6x13",
    "7x14",
    "9x15",
    "10x20",
};

int main(void) {
    static const char line[] = "Size 120 px, 24 of 1000 shown, 96 cached";
    Display* dpy = XOpenDisplay(NULL);
    size_t i;
    if (!dpy) {
        return 1;
    }
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        XFontStruct* font = XLoadQueryFont(dpy, names[i]);
        if (!font) {
            continue;
        }
        printf("%s %d %d %d %d\n", names[i], font->ascent, font->descent, XTextWidth(font, "M", 1),
               XTextWidth(font, line, (int)strlen(line)));
        XFreeFont(dpy, font);
    }
    XCloseDisplay(dpy);
    return 0;
}
