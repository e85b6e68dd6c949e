// One program, built on both Xlibs, that plays a table of input scenarios
// into its own window and writes every event it reads, one line each, to
// the file named on its command line. On the system's Xlib the input is
// XTest's; on Tarn it is SendInput's, with the same keys, buttons and
// pointer positions. The two logs are compared line by line.
//
// Lines hold only what a program can rely on across X servers: no serials,
// times or keycodes, and screen positions relative to the window's own
// position on the screen (the window managers and frames of the two
// platforms place it differently).
#ifdef EVENT_LOG_TARN
#include <windows.h>
#endif

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#ifndef EVENT_LOG_TARN
#include <X11/extensions/XTest.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

Display* display = nullptr;
Window window = 0;
FILE* out = nullptr;

constexpr int window_width = 200;
constexpr int window_height = 150;
constexpr long all_masks = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                           EnterWindowMask | LeaveWindowMask | PointerMotionMask | ExposureMask |
                           StructureNotifyMask | FocusChangeMask;

void line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fputc('\n', out);
}

struct Point {
    int x, y;
};

// ---- the platform: the window's place on the screen, and input ----

#ifdef EVENT_LOG_TARN

// The program's only window, active once first mapped.
HWND window_handle() {
    static HWND handle = nullptr;
    if (handle == nullptr) {
        handle = GetActiveWindow();
    }
    return handle;
}

bool window_destroyed = false;

// The last place known once the window is gone.
Point origin() {
    static Point last{0, 0};
    if (!window_destroyed) {
        POINT p{0, 0};
        ClientToScreen(window_handle(), &p);
        last = Point{int(p.x), int(p.y)};
    }
    return last;
}

void send(const INPUT& in) {
    INPUT copy = in;
    SendInput(1, &copy, sizeof copy);
}

void pointer_to_screen(int x, int y) {
    POINT at{};
    GetCursorPos(&at);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_MOVE;
    in.mi.dx = x - at.x;
    in.mi.dy = y - at.y;
    send(in);
}

void button(int n, bool down) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    const DWORD flags[][2] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
                              {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
                              {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP}};
    in.mi.dwFlags = flags[n - 1][down ? 0 : 1];
    send(in);
}

void wheel(bool up) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(up ? WHEEL_DELTA : -WHEEL_DELTA);
    send(in);
}

// The virtual key of each key the scenarios type.
WORD virtual_key(KeySym keysym) {
    if (keysym >= XK_a && keysym <= XK_z) {
        return WORD('A' + (keysym - XK_a));
    }
    if (keysym >= XK_0 && keysym <= XK_9) {
        return WORD(keysym);
    }
    const struct {
        KeySym keysym;
        WORD vk;
    } keys[] = {{XK_Shift_L, VK_SHIFT},     {XK_Control_L, VK_CONTROL}, {XK_Alt_L, VK_MENU},
                {XK_Tab, VK_TAB},           {XK_Return, VK_RETURN},     {XK_BackSpace, VK_BACK},
                {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},       {XK_F1, VK_F1},
                {XK_minus, VK_OEM_MINUS},   {XK_Left, VK_LEFT},         {XK_Prior, VK_PRIOR},
                {XK_Caps_Lock, VK_CAPITAL}, {XK_Delete, VK_DELETE},     {XK_slash, VK_OEM_2}};
    for (const auto& k : keys) {
        if (k.keysym == keysym) {
            return k.vk;
        }
    }
    return 0;
}

void key(KeySym keysym, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = virtual_key(keysym);
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (keysym == XK_Delete || keysym == XK_Left || keysym == XK_Prior) {
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    send(in);
}

void input_done() {}

#else

bool window_destroyed = false;

// The last place known once the window is gone.
Point origin() {
    static Point last{0, 0};
    if (!window_destroyed) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        last = Point{x, y};
    }
    return last;
}

void pointer_to_screen(int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
}

void button(int n, bool down) {
    XTestFakeButtonEvent(display, unsigned(n), down ? True : False, CurrentTime);
}

void wheel(bool up) {
    for (Bool down : {True, False}) {
        XTestFakeButtonEvent(display, up ? 4 : 5, down, CurrentTime);
    }
}

void key(KeySym keysym, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
}

// The server has handled the input and sent its events.
void input_done() {
    XSync(display, False);
}

#endif

void pointer_to(int x, int y) {
    const Point o = origin();
    pointer_to_screen(o.x + x, o.y + y);
}

void tap(KeySym keysym) {
    key(keysym, true);
    key(keysym, false);
}

void click(int n) {
    button(n, true);
    button(n, false);
}

// ---- writing events ----

const char* name_of(KeySym keysym) {
    const char* name = XKeysymToString(keysym);
    return name != nullptr ? name : "(none)";
}

std::string hex_text(const char* bytes, int n) {
    std::string text;
    char unit[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(unit, sizeof unit, "%02x", static_cast<unsigned char>(bytes[i]));
        text += unit;
    }
    return text.empty() ? "-" : text;
}

const char* whose(Window w) {
    return w == window ? "self" : "other";
}

// Root coordinates as the offset from the window's position on the screen:
// the same as x and y when they are right.
void root_offset(char* buffer, size_t size, int x_root, int y_root) {
    const Point o = origin();
    std::snprintf(buffer, size, "root-origin=%d,%d", x_root - o.x, y_root - o.y);
}

void write_event(const char* how, XEvent& e) {
    char root[48];
    switch (e.type) {
    case KeyPress:
    case KeyRelease: {
        char text[16];
        KeySym keysym = NoSymbol;
        const int n = XLookupString(&e.xkey, text, sizeof text, &keysym, nullptr);
        root_offset(root, sizeof root, e.xkey.x_root, e.xkey.y_root);
        line("%s%s %s keysym=%s text=%s index0=%s index1=%s state=0x%x x=%d y=%d %s", how,
             e.type == KeyPress ? "KeyPress" : "KeyRelease", whose(e.xkey.window), name_of(keysym),
             hex_text(text, n).c_str(), name_of(XLookupKeysym(&e.xkey, 0)),
             name_of(XLookupKeysym(&e.xkey, 1)), e.xkey.state, e.xkey.x, e.xkey.y, root);
        break;
    }
    case ButtonPress:
    case ButtonRelease:
        root_offset(root, sizeof root, e.xbutton.x_root, e.xbutton.y_root);
        line("%s%s %s button=%u state=0x%x x=%d y=%d %s", how,
             e.type == ButtonPress ? "ButtonPress" : "ButtonRelease", whose(e.xbutton.window),
             e.xbutton.button, e.xbutton.state, e.xbutton.x, e.xbutton.y, root);
        break;
    case MotionNotify:
        root_offset(root, sizeof root, e.xmotion.x_root, e.xmotion.y_root);
        line("%sMotionNotify %s state=0x%x x=%d y=%d %s hint=%d", how, whose(e.xmotion.window),
             e.xmotion.state, e.xmotion.x, e.xmotion.y, root, int(e.xmotion.is_hint));
        break;
    case EnterNotify:
    case LeaveNotify:
        root_offset(root, sizeof root, e.xcrossing.x_root, e.xcrossing.y_root);
        line("%s%s %s x=%d y=%d %s mode=%d detail=%d focus=%d state=0x%x", how,
             e.type == EnterNotify ? "EnterNotify" : "LeaveNotify", whose(e.xcrossing.window),
             e.xcrossing.x, e.xcrossing.y, root, e.xcrossing.mode, e.xcrossing.detail,
             int(e.xcrossing.focus), e.xcrossing.state);
        break;
    case FocusIn:
    case FocusOut:
        line("%s%s %s mode=%d detail=%d", how, e.type == FocusIn ? "FocusIn" : "FocusOut",
             whose(e.xfocus.window), e.xfocus.mode, e.xfocus.detail);
        break;
    case Expose:
        line("%sExpose %s x=%d y=%d width=%d height=%d count=%d", how, whose(e.xexpose.window),
             e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height, e.xexpose.count);
        break;
    case MapNotify:
        line("%sMapNotify %s event=%s override_redirect=%d", how, whose(e.xmap.window),
             whose(e.xmap.event), int(e.xmap.override_redirect));
        break;
    case UnmapNotify:
        line("%sUnmapNotify %s event=%s from_configure=%d", how, whose(e.xunmap.window),
             whose(e.xunmap.event), int(e.xunmap.from_configure));
        break;
    case DestroyNotify:
        line("%sDestroyNotify %s event=%s", how, whose(e.xdestroywindow.window),
             whose(e.xdestroywindow.event));
        break;
    case ConfigureNotify: {
        const Point o = origin();
        line("%sConfigureNotify %s x-origin=%d,%d width=%d height=%d border=%d above=%lu "
             "override_redirect=%d",
             how, whose(e.xconfigure.window), e.xconfigure.x - o.x, e.xconfigure.y - o.y,
             e.xconfigure.width, e.xconfigure.height, e.xconfigure.border_width,
             static_cast<unsigned long>(e.xconfigure.above), int(e.xconfigure.override_redirect));
        break;
    }
    default:
        line("%sevent type %d", how, e.type);
        break;
    }
}

// Reads and writes everything queued once the input has been handled.
void drain() {
    input_done();
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        write_event("", e);
    }
}

// ---- the scenarios ----

void open_window() {
    pointer_to_screen(5, 5); // away from where the window will be
    input_done();
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, window_width,
                                 window_height, 0, BlackPixel(display, DefaultScreen(display)),
                                 WhitePixel(display, DefaultScreen(display)));
    XSelectInput(display, window, all_masks);
    XMapWindow(display, window);
    // The common pattern: wait for MapNotify before drawing.
    XEvent e;
    XWindowEvent(display, window, StructureNotifyMask, &e);
    write_event("waited ", e);
    drain();
}

void keys() {
    pointer_to(20, 30);
    drain();
    for (KeySym k : {XK_a, XK_1, XK_Tab, XK_Return, XK_BackSpace, XK_Escape, XK_space, XK_F1,
                     XK_minus, XK_Left, XK_Prior, XK_Delete, XK_slash}) {
        tap(k);
    }
    drain();
}

void modifiers() {
    key(XK_Shift_L, true);
    tap(XK_a);
    tap(XK_1);
    tap(XK_Tab);
    key(XK_Shift_L, false);
    key(XK_Control_L, true);
    tap(XK_c);
    key(XK_Control_L, false);
    drain();
}

// The pointer moves while a key is down: each event has the pointer as it
// was when the key was typed.
void key_position() {
    key(XK_q, true);
    pointer_to(60, 70);
    key(XK_q, false);
    pointer_to(20, 30);
    drain();
}

void buttons() {
    for (int n : {1, 2, 3}) {
        click(n);
    }
    key(XK_Shift_L, true);
    click(1);
    key(XK_Shift_L, false);
    drain();
}

void wheel_notches() {
    wheel(true);
    wheel(false);
    wheel(false);
    drain();
}

void double_click() {
    click(1);
    click(1);
    drain();
}

void drag() {
    button(1, true);
    pointer_to(60, 40);
    pointer_to(260, -20); // outside, right of and above the window
    button(3, true);      // a second press during the drag
    button(3, false);
    pointer_to(50, 50); // back in
    button(1, false);
    drain();
}

// The queue read by mask: the drag's motion with Button1MotionMask first.
void motion_by_mask() {
    pointer_to(30, 30);
    button(1, true);
    pointer_to(40, 35);
    pointer_to(45, 36);
    button(1, false);
    pointer_to(50, 37);
    input_done();
    XSync(display, False);
    XEvent e;
    while (XCheckMaskEvent(display, Button1MotionMask, &e)) {
        write_event("Button1MotionMask ", e);
    }
    while (XCheckMaskEvent(display, ButtonMotionMask, &e)) {
        write_event("ButtonMotionMask ", e);
    }
    drain();
}

void leave_and_enter() {
    pointer_to(-30, 40); // left of the window
    pointer_to(10, 40);
    drain();
}

void clear_area() {
    XClearArea(display, window, 150, 100, 500, 500, True); // reaches beyond the window
    XClearArea(display, window, 300, 0, 5, 5, True);       // outside it
    XClearArea(display, window, 0, 0, 10, 10, False);
    drain();
}

void configure() {
    const Point before = origin();
    XMoveWindow(display, window, 150, 120);
    drain();
    const Point after = origin();
    line("moved by %d,%d", after.x - before.x, after.y - before.y);
    XResizeWindow(display, window, 220, 160);
    drain();
    XMoveResizeWindow(display, window, 100, 100, 200, 150);
    drain();
}

// Many events at once, none lost: counts by type.
void burst() {
    pointer_to(20, 30);
    drain();
    for (int i = 0; i < 500; ++i) {
        click(1);
        tap(XK_b);
    }
    input_done();
    XSync(display, False);
    int counts[LASTEvent] = {};
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type > 0 && e.type < LASTEvent) {
            ++counts[e.type];
        }
    }
    line("burst: ButtonPress=%d ButtonRelease=%d KeyPress=%d KeyRelease=%d", counts[ButtonPress],
         counts[ButtonRelease], counts[KeyPress], counts[KeyRelease]);
}

void unmap_and_map() {
    for (const Point at : {Point{-30, 40}, Point{20, 30}}) { // outside, then inside
        line("pointer at %d,%d", at.x, at.y);
        pointer_to(at.x, at.y);
        drain();
        XUnmapWindow(display, window);
        drain();
        XMapWindow(display, window);
        XEvent e;
        XWindowEvent(display, window, StructureNotifyMask, &e);
        write_event("waited ", e);
        drain();
    }
}

// Destroyed with the pointer inside it.
void destroy() {
    origin();
    window_destroyed = true;
    XDestroyWindow(display, window);
    drain();
}

struct Scenario {
    const char* name;
    std::function<void()> run;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LOG\n", argv[0]);
        return 2;
    }
    out = std::fopen(argv[1], "w");
    display = XOpenDisplay(nullptr);
    if (out == nullptr || display == nullptr) {
        std::fprintf(stderr, "cannot open %s or the display\n", argv[1]);
        return 1;
    }
#ifndef EVENT_LOG_TARN
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "the X server has no XTest\n");
        return 1;
    }
    // The server's state without a window manager, whatever a program that
    // ran before on the same server left: the keyboard follows the pointer.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
#endif
    const Scenario scenarios[] = {
        {"map", open_window},
        {"keys", keys},
        {"modifiers", modifiers},
        {"key_position", key_position},
        {"buttons", buttons},
        {"wheel", wheel_notches},
        {"double_click", double_click},
        {"drag", drag},
        {"motion_by_mask", motion_by_mask},
        {"leave_and_enter", leave_and_enter},
        {"clear_area", clear_area},
        {"configure", configure},
        {"burst", burst},
        {"unmap_and_map", unmap_and_map},
        {"destroy", destroy},
    };
    for (const Scenario& s : scenarios) {
        line("== %s", s.name);
        s.run();
    }
    XCloseDisplay(display);
    return std::fclose(out) == 0 ? 0 : 1;
}
