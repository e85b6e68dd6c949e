// Window properties and the predefined atoms, as the Xlib manual defines
// them, on both Xlibs.
#include "x_calls_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using Properties = XCallsTest;

// What XGetWindowProperty returned, with the data as bytes.
struct Read {
    // The starting values are ones that no case expects, so an output that the call did not write
    // is noticed. A missing property's None, 0 and 0 are thus known to have been set.
    int status = -1;
    Atom type = 12345;
    int format = -1;
    XULong items = 12345;
    XULong after = 12345;
    // Kept apart from bytes, which is empty both for null data and for an existing property read
    // with no elements.
    bool data_null = false;
    std::string bytes;
};

// Offset and length count units of four bytes whatever the format, so offset 1 starts at byte 4.
// By default any type matches and the property is kept.
Read read_property(Display* display, Window w, Atom property, long offset, long length,
                   Bool del = False, Atom req_type = AnyPropertyType) {
    Read r;
    // A start that is not null makes data_null true only if the call itself stored a null.
    unsigned char* data = reinterpret_cast<unsigned char*>(&r); // must be replaced
    r.status = XGetWindowProperty(display, w, property, offset, length, del, req_type, &r.type,
                                  &r.format, &r.items, &r.after, &data);
    r.data_null = data == nullptr;
    // After a failed status the pointer may still be the starting one, so it is neither read nor
    // freed.
    if (data != nullptr && r.status == Success) {
        // Format 32 arrives as one XLong per element, whatever the size of XLong, while formats 8
        // and 16 take 1 and 2 bytes.
        const size_t unit = r.format == 32 ? sizeof(XLong) : size_t(r.format / 8);
        r.bytes.assign(reinterpret_cast<char*>(data), size_t(r.items) * unit);
        EXPECT_EQ(data[size_t(r.items) * unit], 0) << "one zero byte after the data";
        // The bytes have been copied, so a Read stays valid without Xlib's buffer.
        XFree(data);
    }
    return r;
}

void set_text(Display* display, Window w, Atom property, const char* text, int mode) {
    // The length leaves out the ending zero: "hello world!" is stored as 12 bytes.
    XChangeProperty(display, w, property, XA_STRING, 8, mode,
                    reinterpret_cast<const unsigned char*>(text), int(std::strlen(text)));
}

TEST_F(Properties, ReadsFollowTheManualsOffsetsAndLengths) {
    const Window w = window();
    const Atom p = XInternAtom(display, "TARN_TEST_TEXT", False);
    set_text(display, w, p, "hello world!", PropModeReplace);
    struct Case {
        const char* name;
        // In units of four bytes over 12 bytes of text: offset 0 and length 1 give "hell" with 12
        // - 4 = 8 bytes after it. Offset 3 is byte 12, exactly the end, which is allowed and
        // yields nothing.
        long offset, length;
        Atom req_type;
        const char* bytes;
        XULong after;
    } cases[] = {
        {"whole", 0, 100, AnyPropertyType, "hello world!", 0},
        {"by its type", 0, 100, XA_STRING, "hello world!", 0},
        {"first four bytes", 0, 1, AnyPropertyType, "hell", 8},
        {"from byte 4", 1, 1, AnyPropertyType, "o wo", 4},
        {"to the end from byte 8", 2, 5, AnyPropertyType, "rld!", 0},
        {"nothing left at the end", 3, 5, AnyPropertyType, "", 0},
        {"no length", 0, 0, AnyPropertyType, "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read r = read_property(display, w, p, c.offset, c.length, False, c.req_type);
        EXPECT_EQ(r.status, Success);
        EXPECT_EQ(r.type, XA_STRING);
        EXPECT_EQ(r.format, 8);
        EXPECT_EQ(r.items, std::strlen(c.bytes));
        EXPECT_EQ(r.after, c.after);
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_FALSE(r.data_null);
    }
    // Another type: the property's type, format and length, and no
    // elements (the data is the one zero byte).
    const Read other = read_property(display, w, p, 0, 100, True, XA_INTEGER);
    EXPECT_EQ(other.type, XA_STRING);
    EXPECT_EQ(other.format, 8);
    EXPECT_EQ(other.items, 0u);
    // All 12 bytes count as remaining, although the read asked for 100 units.
    EXPECT_EQ(other.after, 12u);
    EXPECT_FALSE(other.data_null);
    // A missing property: None, format 0, nothing.
    const Read missing =
        read_property(display, w, XInternAtom(display, "TARN_TEST_NEVER_SET", False), 0, 100);
    EXPECT_EQ(missing.status, Success);
    EXPECT_EQ(missing.type, Atom(None));
    EXPECT_EQ(missing.format, 0);
    EXPECT_EQ(missing.items, 0u);
    EXPECT_EQ(missing.after, 0u);
    EXPECT_TRUE(missing.data_null);
    // An offset past the end is an error.
    EXPECT_NE(read_property(display, w, p, 4, 1).status, Success); // byte 16 of 12
    // Both Xlibs return a failing status; the other one also raises BadValue. Taking the errors
    // empties the list, as the next line confirms.
    EXPECT_EQ(take_errors(), on_tarn ? std::vector<int>{} : std::vector<int>{BadValue});
    EXPECT_TRUE(take_errors().empty());
}

TEST_F(Properties, ModesAndFormatsKeepTheElements) {
    const Window w = window();
    const Atom p = XInternAtom(display, "TARN_TEST_MODES", False);
    set_text(display, w, p, "middle", PropModeReplace);
    set_text(display, w, p, "<", PropModePrepend);
    set_text(display, w, p, ">", PropModeAppend);
    EXPECT_EQ(read_property(display, w, p, 0, 100).bytes, "<middle>");
    // Appending another format changes nothing (X: BadMatch).
    const short shorts[] = {1, -2, 3};
    XChangeProperty(display, w, p, XA_STRING, 16, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(shorts), 3);
    // Drops the BadMatch that X raises, so that the read below is the only judge.
    take_errors();
    EXPECT_EQ(read_property(display, w, p, 0, 100).bytes, "<middle>");

    // Replacing, unlike appending, may change both the type and the format.
    XChangeProperty(display, w, p, XA_INTEGER, 16, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(shorts), 3);
    const Read r16 = read_property(display, w, p, 0, 100);
    EXPECT_EQ(r16.format, 16);
    EXPECT_EQ(r16.items, 3u);
    EXPECT_EQ(r16.after, 0u);
    EXPECT_EQ(r16.bytes, std::string(reinterpret_cast<const char*>(shorts), sizeof shorts));

    // Format 32: elements of Xlib's long on the program's side, four bytes
    // each in the property's length.
    const XLong longs[] = {7, -1, 100000, 42};
    XChangeProperty(display, w, p, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(longs), 4);
    // Skips one element and reads two: of 4 * 4 = 16 bytes, 4 lie before and 8 are read, so 4
    // remain after.
    const Read r32 = read_property(display, w, p, 1, 2);
    EXPECT_EQ(r32.type, XA_CARDINAL);
    EXPECT_EQ(r32.format, 32);
    EXPECT_EQ(r32.items, 2u);
    EXPECT_EQ(r32.after, 4u);
    EXPECT_EQ(r32.bytes, std::string(reinterpret_cast<const char*>(longs + 1), 2 * sizeof(XLong)));
    EXPECT_TRUE(take_errors().empty() || !on_tarn);
}

TEST_F(Properties, DeleteGoesOnlyWithTheLastByte) {
    const Window w = window();
    const Atom p = XInternAtom(display, "TARN_TEST_DELETE", False);
    set_text(display, w, p, "12345678", PropModeReplace);
    EXPECT_EQ(read_property(display, w, p, 0, 1, True).bytes, "1234"); // bytes remain: kept
    EXPECT_EQ(read_property(display, w, p, 0, 100).bytes, "12345678");
    // What counts is that no bytes remain after the read, not that it began at the start: bytes 4
    // to 7 are the last, so the whole property goes.
    EXPECT_EQ(read_property(display, w, p, 1, 1, True).bytes, "5678"); // read to the end
    EXPECT_EQ(read_property(display, w, p, 0, 100).type, Atom(None));
    set_text(display, w, p, "again", PropModeReplace);
    XDeleteProperty(display, w, p);
    EXPECT_EQ(read_property(display, w, p, 0, 100).type, Atom(None));
}

TEST_F(Properties, PredefinedAtomsNameTheirStrings) {
    const struct {
        Atom atom;
        const char* name;
    } cases[] = {
        {XA_PRIMARY, "PRIMARY"},
        {XA_CUT_BUFFER7, "CUT_BUFFER7"},
        {XA_RGB_COLOR_MAP, "RGB_COLOR_MAP"},
        {XA_STRING, "STRING"},
        {XA_WM_COMMAND, "WM_COMMAND"},
        {XA_WM_NAME, "WM_NAME"},
        {XA_WM_NORMAL_HINTS, "WM_NORMAL_HINTS"},
        {XA_WM_SIZE_HINTS, "WM_SIZE_HINTS"},
        {XA_UNDERLINE_THICKNESS, "UNDERLINE_THICKNESS"},
        {XA_CAP_HEIGHT, "CAP_HEIGHT"},
        {XA_WM_CLASS, "WM_CLASS"},
        {XA_WM_TRANSIENT_FOR, "WM_TRANSIENT_FOR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char* name = XGetAtomName(display, c.atom);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.name);
        XFree(name);
        // With only_if_exists True the atom is not created on demand, so the name must be known
        // already.
        EXPECT_EQ(XInternAtom(display, c.name, True), c.atom);
    }
    EXPECT_EQ(XA_LAST_PREDEFINED, Atom(68));
}

TEST_F(Properties, StoreNameIsTheWmNameProperty) {
    const Window w = window();
    XStoreName(display, w, "Named");
    const Read r = read_property(display, w, XA_WM_NAME, 0, 100);
    EXPECT_EQ(r.type, XA_STRING);
    EXPECT_EQ(r.bytes, "Named");
}

TEST_F(Properties, WindowManagerPropertiesInTheirLayouts) {
    const Window w = window();
    char name[] = "ico", icon[] = "ico-icon", arg0[] = "/usr/bin/ico", arg1[] = "-r";
    char* argv[] = {arg0, arg1};
    XTextProperty window_name{}, icon_name{};
    char* name_list[] = {name};
    char* icon_list[] = {icon};
    ASSERT_NE(XStringListToTextProperty(name_list, 1, &window_name), 0);
    ASSERT_NE(XStringListToTextProperty(icon_list, 1, &icon_name), 0);
    // The three letters of "ico"; the ending zero is not counted.
    EXPECT_EQ(window_name.nitems, 3u);
    EXPECT_EQ(window_name.encoding, XA_STRING);
    EXPECT_EQ(window_name.format, 8);

    XSizeHints* size = XAllocSizeHints();
    XWMHints* wm = XAllocWMHints();
    XClassHint* klass = XAllocClassHint();
    // The XAlloc functions return null when memory runs out, and they zero what they give, so
    // members not set below are 0.
    ASSERT_TRUE(size && wm && klass);
    // The flags tell which members hold. Each pair gets numbers of its own, so a swapped element
    // would show.
    size->flags = PMinSize | PMaxSize | PBaseSize;
    size->min_width = 10;
    size->min_height = 20;
    size->max_width = 300;
    size->max_height = 400;
    size->base_width = 5;
    size->base_height = 6;
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    klass->res_name = nullptr; // from argv[0], RESOURCE_NAME being unset
    char res_class[] = "Ico";
    klass->res_class = res_class;
    const char* resource_name = std::getenv("RESOURCE_NAME");
    // Copied before unsetenv, which may invalidate the pointer. Afterwards resource_name serves
    // only to tell whether there was a value to restore.
    const std::string kept = resource_name ? resource_name : "";
    unsetenv("RESOURCE_NAME");
    // With no res_name and no RESOURCE_NAME, the name is argv[0] without its directories:
    // "/usr/bin/ico" becomes "ico", which the WM_CLASS check expects.
    XSetWMProperties(display, w, &window_name, &icon_name, argv, 2, size, wm, klass);
    if (resource_name) {
        setenv("RESOURCE_NAME", kept.c_str(), 1);
    }

    EXPECT_EQ(read_property(display, w, XA_WM_NAME, 0, 100).bytes, "ico");
    EXPECT_EQ(read_property(display, w, XA_WM_ICON_NAME, 0, 100).bytes, "ico-icon");
    // Each argument is followed by a zero byte: 12 + 1 + 2 + 1 = 16. The expected string needs its
    // length given, as it would otherwise end at the first zero.
    EXPECT_EQ(read_property(display, w, XA_WM_COMMAND, 0, 100).bytes,
              std::string("/usr/bin/ico\0-r\0", 16));
    EXPECT_EQ(read_property(display, w, XA_WM_CLASS, 0, 100).bytes, std::string("ico\0Ico\0", 8));
    char host[256] = {};
    // One byte is held back, so the zeroed array stays terminated even if the name is cut short.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(read_property(display, w, XA_WM_CLIENT_MACHINE, 0, 100).bytes, host);

    const Read normal = read_property(display, w, XA_WM_NORMAL_HINTS, 0, 100);
    EXPECT_EQ(normal.type, XA_WM_SIZE_HINTS);
    EXPECT_EQ(normal.format, 32);
    ASSERT_EQ(normal.items, 18u);
    // Points into normal.bytes, so `normal` must outlive it. Elements are XLong in memory, as
    // read_property keeps them.
    const auto* n = reinterpret_cast<const XLong*>(normal.bytes.data());
    EXPECT_EQ(n[0], PMinSize | PMaxSize | PBaseSize);
    // Element 0 is the flags and 1 to 4 are the old position and size; the minimum follows at 5
    // and 6, the maximum at 7 and 8, the base size at 15 and 16.
    EXPECT_EQ(n[5], 10);
    EXPECT_EQ(n[6], 20);
    EXPECT_EQ(n[7], 300);
    EXPECT_EQ(n[8], 400);
    EXPECT_EQ(n[15], 5);
    EXPECT_EQ(n[16], 6);

    const Read hints = read_property(display, w, XA_WM_HINTS, 0, 100);
    EXPECT_EQ(hints.type, XA_WM_HINTS);
    ASSERT_EQ(hints.items, 9u);
    const auto* h = reinterpret_cast<const XLong*>(hints.bytes.data());
    // Flags, input and initial state are the first three of the nine elements.
    EXPECT_EQ(h[0], InputHint | StateHint);
    EXPECT_EQ(h[1], True);
    EXPECT_EQ(h[2], NormalState);

    // XStringListToTextProperty allocated these values; the XTextProperty structs themselves are
    // on the stack.
    XFree(window_name.value);
    XFree(icon_name.value);
    XFree(size);
    XFree(wm);
    // Frees the struct alone: res_class points to a local array and res_name is null.
    XFree(klass);
}

TEST_F(Properties, StandardPropertiesNameIconPixmapAndCommand) {
    const Window w = window();
    char arg0[] = "prog";
    char* argv[] = {arg0};
    XSizeHints size{};
    size.flags = PSize;
    size.width = 120;
    size.height = 90;
    // The pixmap id 77 names no pixmap made here; it only has to turn up as a number in WM_HINTS.
    XSetStandardProperties(display, w, "Title", "Icon", Pixmap(77), argv, 1, &size);
    EXPECT_EQ(read_property(display, w, XA_WM_NAME, 0, 100).bytes, "Title");
    EXPECT_EQ(read_property(display, w, XA_WM_ICON_NAME, 0, 100).bytes, "Icon");
    EXPECT_EQ(read_property(display, w, XA_WM_COMMAND, 0, 100).bytes, std::string("prog\0", 5));
    const Read hints = read_property(display, w, XA_WM_HINTS, 0, 100);
    ASSERT_EQ(hints.items, 9u);
    const auto* h = reinterpret_cast<const XLong*>(hints.bytes.data());
    EXPECT_EQ(h[0], IconPixmapHint);
    // The icon pixmap is the fourth element, after flags, input and initial state.
    EXPECT_EQ(h[3], 77);
    // The size hints of X11R3, without base size and gravity.
    const Read normal = read_property(display, w, XA_WM_NORMAL_HINTS, 0, 100);
    EXPECT_EQ(normal.type, XA_WM_SIZE_HINTS);
    // The 18 elements of the newer layout less base width, base height and gravity.
    ASSERT_EQ(normal.items, 15u);
    const auto* n = reinterpret_cast<const XLong*>(normal.bytes.data());
    EXPECT_EQ(n[0], PSize);
    // Width and height are elements 3 and 4, after the flags and the position.
    EXPECT_EQ(n[3], 120);
    EXPECT_EQ(n[4], 90);
}

TEST_F(Properties, StandardColormapsReadFromTheirProperty) {
    const Window w = window();
    const Atom p = XA_RGB_DEFAULT_MAP;
    XStandardColormap* maps = nullptr;
    int count = -1;
    EXPECT_EQ(XGetRGBColormaps(display, w, &maps, &count, p), 0); // no property yet

    // Two records of ten: colormap, then maximum and multiplier for red, green and blue, base
    // pixel, visual id and kill id. The second starts at the 6, so its base pixel is the 9.
    const XLong two[20] = {5, 7, 1, 7, 8, 3, 64, 0, 33, 0, 6, 1, 1, 1, 2, 1, 4, 9, 33, 1};
    XChangeProperty(display, w, p, XA_RGB_COLOR_MAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(two), 20);
    ASSERT_NE(XGetRGBColormaps(display, w, &maps, &count, p), 0);
    // The count follows from the property's length: 20 elements at 10 a record.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(maps[0].colormap, 5u);
    EXPECT_EQ(maps[0].red_max, 7u);
    EXPECT_EQ(maps[0].blue_mult, 64u);
    EXPECT_EQ(maps[0].visualid, 33u);
    EXPECT_EQ(maps[1].colormap, 6u);
    EXPECT_EQ(maps[1].base_pixel, 9u);
    EXPECT_EQ(maps[1].killid, 1u);
    // Both records are in one block, so one XFree releases them.
    XFree(maps);

    // The old layout of eight elements: the screen's default visual, no killid.
    XChangeProperty(display, w, p, XA_RGB_COLOR_MAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(two), 8);
    ASSERT_NE(XGetRGBColormaps(display, w, &maps, &count, p), 0);
    ASSERT_EQ(count, 1);
    // The eight elements end before the visual id, so the 33 of the first record is not in the
    // property and the default has to be filled in.
    EXPECT_EQ(maps[0].visualid, XVisualIDFromVisual(DefaultVisual(display, screen)));
    EXPECT_EQ(maps[0].killid, 0u);
    XFree(maps);

    // Another type is no standard colormap.
    XChangeProperty(display, w, p, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(two), 10);
    // Ten elements would make one full record, so it is the type alone that is refused here.
    EXPECT_EQ(XGetRGBColormaps(display, w, &maps, &count, p), 0);
}

} // namespace
