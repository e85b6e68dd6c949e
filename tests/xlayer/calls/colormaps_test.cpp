// Colour strings, read-only colormaps and visuals of a true-colour
// screen, on both Xlibs.
#include "x_calls_fixture.h"

#include <X11/Xutil.h>

#include <string>

namespace {

using Colormaps = XCallsTest;

// Checks how colour strings become 16-bit channel values, that cells of a true-colour colormap can
// be shared but not written, and that XGetVisualInfo describes the default visual. Channel values
// travel from XColor through rgb_of into Rgb and are compared as the text show makes of them, so a
// failure prints them in hex. Tests that rely on 8 bits a channel ask true_color first and skip on
// other screens. Where the two Xlibs report a refusal differently, on_tarn chooses between a
// returned value and the list of X errors.
struct Rgb {
    unsigned short red, green, blue;
    bool operator==(const Rgb&) const = default;
};

std::string show(const Rgb& c) {
    // Three groups of four digits, two slashes and the ending zero take 15 of the 32 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%04x/%04x/%04x", c.red, c.green, c.blue);
    return text;
}

// Drops the low byte of each channel: 0xF0F0 and 0xF000 both become 0xF0 and so compare equal.
Rgb high_bytes(const Rgb& c) {
    return Rgb{static_cast<unsigned short>(c.red >> 8), static_cast<unsigned short>(c.green >> 8),
               static_cast<unsigned short>(c.blue >> 8)};
}

Rgb rgb_of(const XColor& c) {
    return Rgb{c.red, c.green, c.blue};
}

bool true_color(Display* display, int screen) {
    // Xlib's headers name this member c_class for C++, where class is a keyword.
    return DefaultVisual(display, screen)->c_class == TrueColor &&
           DefaultDepth(display, screen) >= 24;
}

TEST_F(Colormaps, LookupAndParseColourStrings) {
    if (!true_color(display, screen)) {
        GTEST_SKIP() << "the screen is not of 24-bit true colour";
    }
    const struct {
        const char* text;
        // `exact` is what the string spells, `shown` what an 8-bit channel makes of it. After "#"
        // the digits are the high bits, so f is 0xF000; after "rgb:" they are scaled to the full
        // range, so f is 0xFFFF and 8 is 0x8888. "#123456789" has three digits a channel: 0x1230
        // is exact, and its high byte 0x12 is shown as 0x1212.
        Rgb exact, shown;
    } known[] = {
        {"red", {0xFFFF, 0, 0}, {0xFFFF, 0, 0}},
        {"RED", {0xFFFF, 0, 0}, {0xFFFF, 0, 0}},
        {"Blue", {0, 0, 0xFFFF}, {0, 0, 0xFFFF}},
        {"white", {0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}},
        {"black", {0, 0, 0}, {0, 0, 0}},
        {"yellow", {0xFFFF, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0}},
        {"orange", {0xFFFF, 0xA5A5, 0}, {0xFFFF, 0xA5A5, 0}},
        {"#f00", {0xF000, 0, 0}, {0xF0F0, 0, 0}},
        {"#00ff80", {0, 0xFF00, 0x8000}, {0, 0xFFFF, 0x8080}},
        {"#123456789", {0x1230, 0x4560, 0x7890}, {0x1212, 0x4545, 0x7878}},
        {"#0000ffff1234", {0, 0xFFFF, 0x1234}, {0, 0xFFFF, 0x1212}},
        {"rgb:f/0/8", {0xFFFF, 0, 0x8888}, {0xFFFF, 0, 0x8888}},
        {"rgb:ff/80/00", {0xFFFF, 0x8080, 0}, {0xFFFF, 0x8080, 0}},
        {"rgb:ffff/0/1234", {0xFFFF, 0, 0x1234}, {0xFFFF, 0, 0x1212}},
    };
    const Colormap cmap = DefaultColormap(display, screen);
    for (const auto& c : known) {
        SCOPED_TRACE(c.text);
        XColor exact{}, shown{};
        ASSERT_NE(XLookupColor(display, cmap, c.text, &exact, &shown), 0);
        EXPECT_EQ(show(rgb_of(exact)), show(c.exact));
        // The screen shows 8 bits a channel; how the 16-bit value fills
        // its low byte is the Xlib's own.
        EXPECT_EQ(show(high_bytes(rgb_of(shown))), show(high_bytes(c.shown)));
        XColor parsed{};
        ASSERT_NE(XParseColor(display, cmap, c.text, &parsed), 0);
        EXPECT_EQ(show(rgb_of(parsed)), show(c.exact));
        // A parsed colour must have all three flags, so that it can go straight to XStoreColor.
        EXPECT_EQ(parsed.flags, DoRed | DoGreen | DoBlue);
    }
    // In turn: a name not known, two digits that do not divide into three channels, digits that
    // are not hex, a channel missing, and thirteen digits where twelve are the most.
    for (const char* unknown : {"nosuchcolour", "#12", "#ggg", "rgb:1/2", "#1234567890abc"}) {
        SCOPED_TRACE(unknown);
        XColor exact{}, shown{};
        EXPECT_EQ(XLookupColor(display, cmap, unknown, &exact, &shown), 0);
        EXPECT_EQ(XParseColor(display, cmap, unknown, &exact), 0);
    }
    // Errors from the refused strings are taken without a check; the zero results above are what
    // counts.
    take_errors();
}

// ico's double buffering asks for read/write cells; on true colour there
// are none and it takes its other path.
TEST_F(Colormaps, TrueColourCellsAreReadOnly) {
    if (!true_color(display, screen)) {
        GTEST_SKIP() << "the screen is not of 24-bit true colour";
    }
    const Colormap cmap = DefaultColormap(display, screen);
    // The numbers are markers: pixels[0] must still be 13 after the refused call, which shows that
    // it was not written.
    XULong planes[2] = {11, 12}, pixels[1] = {13};
    EXPECT_EQ(XAllocColorCells(display, cmap, False, planes, 2, pixels, 1), 0);
    EXPECT_EQ(pixels[0], 13u);
    EXPECT_EQ(take_errors(), std::vector<int>{}); // a failed status, no X error

    XColor colour{};
    colour.red = 0x3333;
    colour.green = 0x6666;
    colour.blue = 0x9999;
    // XAllocColor fills in the pixel and overwrites the channels with what the screen really
    // shows; the last comparison of this test relies on both.
    ASSERT_NE(XAllocColor(display, cmap, &colour), 0);
    // The copy keeps the allocated pixel, so both store calls aim red at that very cell.
    XColor store = colour;
    store.red = 0xFFFF;
    store.green = store.blue = 0;
    store.flags = DoRed | DoGreen | DoBlue;
    XStoreColors(display, cmap, &store, 1);
    XStoreColor(display, cmap, &store);
    // One BadAccess for each of the two store calls, while Tarn reports no error; on both, the
    // colour must stay as it was.
    EXPECT_EQ(take_errors(),
              on_tarn ? std::vector<int>{} : std::vector<int>({BadAccess, BadAccess}));
    XColor after{};
    // XQueryColor looks up by pixel and fills in the channels, which start at zero here.
    after.pixel = colour.pixel;
    XQueryColor(display, cmap, &after);
    EXPECT_EQ(show(rgb_of(after)), show(rgb_of(colour)));
}

TEST_F(Colormaps, ColormapsOfTheDefaultVisual) {
    if (!true_color(display, screen)) {
        GTEST_SKIP() << "the screen is not of 24-bit true colour";
    }
    Visual* visual = DefaultVisual(display, screen);
    const Colormap made = XCreateColormap(display, root(), visual, AllocNone);
    ASSERT_NE(made, Colormap(None));
    EXPECT_NE(made, DefaultColormap(display, screen));
    XColor in_made{}, in_default{};
    in_made.red = in_default.red = 0x8000;
    in_made.blue = in_default.blue = 0x4000;
    ASSERT_NE(XAllocColor(display, made, &in_made), 0);
    ASSERT_NE(XAllocColor(display, DefaultColormap(display, screen), &in_default), 0);
    // On true colour the pixel is composed from the visual's channel masks, so equal colours give
    // equal pixels in different colormaps.
    EXPECT_EQ(in_made.pixel, in_default.pixel);

    // The call makes a new colormap and moves this client's allocations into it, hence an id
    // different from `made`.
    const Colormap copy = XCopyColormapAndFree(display, made);
    EXPECT_NE(copy, Colormap(None));
    EXPECT_NE(copy, made);
    XFreeColormap(display, copy);
    EXPECT_TRUE(take_errors().empty());

    // Every cell of a true-colour colormap is read-only: none to allocate.
    const Colormap all = XCreateColormap(display, root(), visual, AllocAll);
    const std::vector<int> errors = take_errors();
    // Xlib hands out an id before the server has judged the request, so there only the error tells
    // of the refusal; Tarn returns None.
    EXPECT_TRUE(on_tarn ? all == None : errors == std::vector<int>{BadMatch});
}

TEST_F(Colormaps, VisualInfoDescribesTheDefaultVisual) {
    Visual* visual = DefaultVisual(display, screen);
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(visual);
    EXPECT_EQ(wanted.visualid, visual->visualid);
    int n = -1;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &n);
    ASSERT_NE(info, nullptr);
    // An id names a single visual, so the template must match exactly once. The -1 in n shows
    // whether the count was written.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(info->visual, visual);
    EXPECT_EQ(info->screen, screen);
    EXPECT_EQ(info->depth, DefaultDepth(display, screen));
    EXPECT_EQ(info->c_class, visual->c_class);
    EXPECT_EQ(info->red_mask, visual->red_mask);
    EXPECT_EQ(info->green_mask, visual->green_mask);
    EXPECT_EQ(info->blue_mask, visual->blue_mask);
    EXPECT_EQ(info->colormap_size, visual->map_entries);
    EXPECT_EQ(info->bits_per_rgb, visual->bits_per_rgb);
    XFree(info);

    // Lets a template be filled in within the table's initialiser: it starts zeroed, and `set`
    // assigns the members that the case's mask names.
    auto wanted_with = [](auto set) {
        XVisualInfo t{};
        set(t);
        return t;
    };
    const int depth = DefaultDepth(display, screen);
    const struct {
        const char* name;
        long mask;
        XVisualInfo wanted;
        bool default_found;
    } cases[] = {
        {"any", VisualNoMask, XVisualInfo{}, true},
        {"the default class and depth", VisualClassMask | VisualDepthMask | VisualScreenMask,
         wanted_with([&](XVisualInfo& t) {
             t.screen = screen;
             t.depth = depth;
             t.c_class = visual->c_class;
         }),
         true},
        {"a depth no screen has", VisualDepthMask, wanted_with([](XVisualInfo& t) { t.depth = 3; }),
         false},
        {"an id no visual has", VisualIDMask,
         wanted_with([](XVisualInfo& t) { t.visualid = 0x7FFFFFF; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // XGetVisualInfo takes a pointer to a non-const template, and the table is const.
        XVisualInfo t = c.wanted;
        info = XGetVisualInfo(display, c.mask, &t, &n);
        bool found = false;
        for (int i = 0; info != nullptr && i < n; ++i) {
            found = found || info[i].visualid == visual->visualid;
        }
        EXPECT_EQ(found, c.default_found);
        // No match is reported both ways at once, as a null list and a count of zero.
        EXPECT_EQ(info == nullptr, n == 0);
        XFree(info);
    }
}

} // namespace
