#include "events/window_proc.h"

#include "display/boundary.h"
#include "display/draw_count.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "display/surface.h"
#include "display/window_dc.h"
#include "display/window_frame.h"
#include "events/atoms.h"
#include "events/crossing.h"
#include "events/event_queue.h"
#include "events/key_text.h"
#include "events/keysyms.h"
#include "events/modifiers.h"
#include "events/window_notify.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace tarn::xlayer {

namespace {

// The window a message is for: its X id (0 while it is being created) and
// its record, when the id is known and still names this Win32 window.
struct Target {
    LayerState* state = nullptr;
    Window id = None;
    DrawableRecord* record = nullptr;

    bool selects(uint32_t mask) const {
        return record != nullptr && (record->event_mask & mask) != 0;
    }
};

Target target_of(LayerState& state, HWND hwnd) {
    Target t;
    t.state = &state;
    t.id = static_cast<Window>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    DrawableRecord* r = t.id != None ? find_drawable(state, t.id) : nullptr;
    if (r != nullptr && r->hwnd == hwnd) {
        t.record = r;
    }
    return t;
}

// The members every key, button and motion event shares; x_root and
// y_root are the screen position.
XEvent input_event(int type, const Target& t, POINT client, POINT screen, unsigned int state) {
    XEvent e{};
    e.xkey.type = type;
    e.xkey.window = t.id;
    e.xkey.root = 1;
    e.xkey.subwindow = None;
    e.xkey.time = GetTickCount();
    e.xkey.x = client.x;
    e.xkey.y = client.y;
    e.xkey.x_root = screen.x;
    e.xkey.y_root = screen.y;
    e.xkey.state = state;
    e.xkey.same_screen = True;
    return e;
}

// Position changes that come inside one WM_WINDOWPOSCHANGED (its default
// handling sends WM_SIZE and WM_MOVE) make one ConfigureNotify, as one
// X request does; WM_SIZE or WM_MOVE on their own make one each.
thread_local int window_pos_changes = 0;

void report_configure(const Target& t) {
    if (t.record != nullptr && window_pos_changes == 0) {
        notify_configure(*t.state, *t.record, t.id);
    }
}

LRESULT on_size(const Target& t, LPARAM lParam) {
    const int32_t width = LOWORD(lParam);
    const int32_t height = HIWORD(lParam);
    DrawableRecord* r = t.record;
    if (r == nullptr) {
        return 0;
    }
    // The client area has new pixels: a DC taken before draws on the old.
    let_go_of_window_dc(*t.state, *r);
    if (width == 0 || height == 0) {
        return 0; // minimised
    }
    if (width != r->width || height != r->height) {
        // A failed resize keeps the old surface; the new size is still reported.
        resize_surface(*r, width, height);
    }
    report_configure(t);
    return 0;
}

LRESULT on_move(const Target& t) {
    report_configure(t);
    return 0;
}

LRESULT on_window_pos_changed(HWND hwnd, WPARAM wParam, LPARAM lParam, LayerLock& lock) {
    ++window_pos_changes;
    const LRESULT result = DefWindowProcW(hwnd, WM_WINDOWPOSCHANGED, wParam, lParam);
    --window_pos_changes;
    // The default handling ran the procedure again: find the window anew.
    const Target t = target_of(layer_state(lock), hwnd);
    report_configure(t);
    return result;
}

// The window's pixels are the system's: what needs painting is filled with
// the window's background (unless it has none), as an X server does on
// exposure, and the program is told to paint the rest.
LRESULT on_paint(HWND hwnd, const Target& t) {
    PAINTSTRUCT ps{};
    GdiFlush(); // the layer's own drawing lands before this DC's
    HDC dc = BeginPaint(hwnd, &ps);
    DrawableRecord* r = t.record;
    if (dc != nullptr && r != nullptr && r->has_background) {
        // The DC paints only the update region, whatever rectangle is filled.
        fill_dc(dc, r->background, ps.rcPaint);
        note_direct_write(*r);
    }
    EndPaint(hwnd, &ps);
    // Ending the paint presented the pixels; while the layer holds no DC of
    // its own, they are all there is to show.
    if (dc != nullptr && r != nullptr && r->hdc == nullptr) {
        r->flushed = true;
        r->flushed_count = r->draw_count;
    }
    if (t.selects(ExposureMask)) {
        XEvent e{};
        e.xexpose.type = Expose;
        e.xexpose.window = t.id;
        e.xexpose.x = ps.rcPaint.left;
        e.xexpose.y = ps.rcPaint.top;
        e.xexpose.width = std::max<LONG>(0, ps.rcPaint.right - ps.rcPaint.left);
        e.xexpose.height = std::max<LONG>(0, ps.rcPaint.bottom - ps.rcPaint.top);
        enqueue_event(*t.state, e);
    }
    return 0;
}

// X windows may be as small as 1 x 1 and as large as a surface may be:
// the default tracking sizes would keep the client area from the size the
// program asked for.
LRESULT on_get_min_max_info(LPARAM lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info != nullptr) {
        const SIZE smallest = outer_window_size(1, 1);
        const SIZE largest = outer_window_size(max_surface_side, max_surface_side);
        info->ptMinTrackSize = POINT{smallest.cx, smallest.cy};
        info->ptMaxTrackSize = POINT{largest.cx, largest.cy};
    }
    return 0;
}

// The protocol the close box speaks: WM_DELETE_WINDOW when the window takes
// part in it or named no protocol, otherwise the first one it named. Only
// the atom it answers with is interned.
Atom close_protocol(const Target& t) {
    std::vector<Atom> named;
    if (t.record != nullptr) {
        std::copy_if(t.record->wm_protocols.begin(), t.record->wm_protocols.end(),
                     std::back_inserter(named), [](Atom a) { return a != None; });
    }
    if (named.empty()) {
        return intern_atom("WM_DELETE_WINDOW", true);
    }
    const Atom delete_window = intern_atom("WM_DELETE_WINDOW", false);
    if (delete_window != None &&
        std::find(named.begin(), named.end(), delete_window) != named.end()) {
        return delete_window;
    }
    return named.front();
}

// The close box asks the application to close the window; it stays open.
LRESULT on_close(const Target& t) {
    const Atom protocol = close_protocol(t); // interned before WM_PROTOCOLS
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = t.id;
    e.xclient.message_type = intern_atom("WM_PROTOCOLS", true);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<int32_t>(protocol);
    e.xclient.data.l[1] = static_cast<int32_t>(GetTickCount());
    enqueue_event(*t.state, e);
    return 0;
}

// The UTF-8 text the key typed with the thread's keyboard layout; empty
// when it typed nothing or the keyboard state cannot be read.
std::string typed_text(UINT vk, LPARAM lParam) {
    BYTE keys[256];
    if (!GetKeyboardState(keys)) {
        return {};
    }
    WCHAR units[7];
    const UINT scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
    const int n = ToUnicodeEx(vk, scan, keys, units, 7, 0, GetKeyboardLayout(0));
    if (n <= 0) {
        return {};
    }
    char bytes[31];
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, units, n, bytes, sizeof bytes, nullptr, nullptr);
    return length > 0 ? std::string(bytes, static_cast<size_t>(length)) : std::string();
}

// Where the pointer was when the message being handled was queued.
POINT message_position() {
    const DWORD at = GetMessagePos();
    return POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

POINT client_point(HWND hwnd, POINT screen) {
    ScreenToClient(hwnd, &screen);
    return screen;
}

LRESULT on_key(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Target& t) {
    const UINT vk = static_cast<UINT>(wParam);
    KeyContext context;
    context.extended = (static_cast<DWORD>(lParam) & (1u << 24)) != 0;
    context.scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
    context.shifted = GetKeyState(VK_SHIFT) < 0;
    context.caps_lock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    const KeyLevels levels = key_levels(vk, context);
    if (levels.unshifted == NoSymbol) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    const bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (!t.selects(press ? KeyPressMask : KeyReleaseMask)) {
        return 0;
    }
    // The pointer as the key was typed, not as the event is read.
    const POINT screen = message_position();
    XEvent e = input_event(press ? KeyPress : KeyRelease, t, client_point(hwnd, screen), screen,
                           state_before_key(vk, press));
    e.xkey.keycode = vk;
    const uint32_t serial = enqueue_event(*t.state, e);
    KeyMeaning meaning;
    meaning.keysym = keysym_for_key(vk, context);
    meaning.levels = levels;
    if (!function_keysym_text(meaning.keysym, meaning.text)) {
        meaning.text = typed_text(vk, lParam);
    }
    key_text_table(*t.state).record(serial, std::move(meaning));
    return 0;
}

bool selects_motion(const Target& t, unsigned int state) {
    return t.selects(motion_masks(state));
}

XEvent pointer_event(int type, HWND hwnd, const Target& t, LPARAM lParam, unsigned int state) {
    const POINT client{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    POINT screen = client;
    ClientToScreen(hwnd, &screen);
    return input_event(type, t, client, screen, state);
}

LRESULT on_motion(HWND hwnd, LPARAM lParam, const Target& t) {
    XEvent e = pointer_event(MotionNotify, hwnd, t, lParam, modifier_state());
    // A drag that holds the capture moves outside the window too.
    const POINT client{e.xmotion.x, e.xmotion.y};
    const POINT screen{e.xmotion.x_root, e.xmotion.y_root};
    if (t.record != nullptr) {
        pointer_into(*t.state, inside_client_area(*t.record, client) ? t.id : None, screen);
    }
    if (selects_motion(t, e.xmotion.state)) {
        enqueue_event(*t.state, e);
    }
    return 0;
}

// The pointer left the client area for the desktop, another window or the
// frame, where it is outside the X window.
LRESULT on_mouse_leave(const Target& t) {
    if (t.record != nullptr && pointer_window(*t.state) == t.id) {
        pointer_into(*t.state, None, message_position());
    }
    return 0;
}

// Over the frame the pointer is outside the X window.
LRESULT on_frame_motion(HWND hwnd, WPARAM wParam, LPARAM lParam, const Target& t) {
    if (t.record != nullptr) {
        pointer_into(*t.state, None, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    }
    return DefWindowProcW(hwnd, WM_NCMOUSEMOVE, wParam, lParam);
}

LRESULT on_button_down(HWND hwnd, unsigned int button, LPARAM lParam, const Target& t) {
    // A drag that leaves the window keeps reporting to it.
    SetCapture(hwnd);
    if (t.selects(ButtonPressMask)) {
        XEvent e = pointer_event(ButtonPress, hwnd, t, lParam, state_before_button(button, true));
        e.xbutton.button = button;
        enqueue_event(*t.state, e);
    }
    return 0;
}

LRESULT on_button_up(HWND hwnd, unsigned int button, WPARAM wParam, LPARAM lParam,
                     const Target& t) {
    if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
        ReleaseCapture();
    }
    if (t.selects(ButtonReleaseMask)) {
        XEvent e =
            pointer_event(ButtonRelease, hwnd, t, lParam, state_before_button(button, false));
        e.xbutton.button = button;
        enqueue_event(*t.state, e);
    }
    return 0;
}

// The window a wheel notch is for. Win32 sends the wheel to the focus; X
// sends its buttons, like any other, to the window under the pointer (the
// root when it is over none of ours), unless a drag holds the pointer.
Target wheel_target(HWND& hwnd, POINT screen, const Target& focus) {
    if (GetCapture() == hwnd) {
        return focus;
    }
    HWND under = WindowFromPoint(screen);
    Target t = under != nullptr ? target_of(*focus.state, under) : Target{focus.state};
    POINT client = client_point(under, screen);
    if (t.record == nullptr || !t.record->mapped || !inside_client_area(*t.record, client)) {
        return Target{focus.state}; // over the desktop or a frame: the root's
    }
    hwnd = under;
    return t;
}

// Each notch is a press and a release of button 4 (up) or 5 (down).
LRESULT on_wheel(HWND hwnd, WPARAM wParam, LPARAM lParam, const Target& focus) {
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const Target t = wheel_target(hwnd, screen, focus);
    const POINT client = client_point(hwnd, screen);
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    const int magnitude = std::abs(delta);
    const int notches = magnitude > 239 ? magnitude / WHEEL_DELTA : 1;
    const unsigned int button = delta > 0 ? Button4 : Button5;
    for (int i = 0; i < notches; ++i) {
        for (int type : {ButtonPress, ButtonRelease}) {
            if (t.selects(event_mask_of_type(type))) {
                XEvent e = input_event(type, t, client, screen,
                                       state_before_button(button, type == ButtonPress));
                e.xbutton.button = button;
                enqueue_event(*t.state, e);
            }
        }
    }
    return 0;
}

// FocusIn or FocusOut: the keyboard focus moves between top-level windows.
LRESULT on_focus(int type, const Target& t) {
    if (t.selects(FocusChangeMask)) {
        XEvent e{};
        e.xfocus.type = type;
        e.xfocus.window = t.id;
        e.xfocus.mode = NotifyNormal;
        e.xfocus.detail = NotifyNonlinear;
        enqueue_event(*t.state, e);
    }
    return 0;
}

} // namespace

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // Win32 calls it as C code: nothing thrown may unwind into the pump.
    return boundary(0, [&]() -> LRESULT {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const Target t = target_of(state, hwnd);
        switch (message) {
        case WM_DESTROY:
            return 0; // destroying windows never ends the message loop
        case WM_SIZE:
            return on_size(t, lParam);
        case WM_MOVE:
            return on_move(t);
        case WM_WINDOWPOSCHANGED:
            return on_window_pos_changed(hwnd, wParam, lParam, lock);
        case WM_SETFOCUS:
            return on_focus(FocusIn, t);
        case WM_KILLFOCUS:
            on_focus(FocusOut, t);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_NCMOUSEMOVE:
            return on_frame_motion(hwnd, wParam, lParam, t);
        case WM_MOUSELEAVE:
            return on_mouse_leave(t);
        case WM_PAINT:
            return on_paint(hwnd, t);
        case WM_CLOSE:
            return on_close(t);
        case WM_SETCURSOR:
            // The cursor XDefineCursor chose, in the client area only.
            if (t.record != nullptr && t.record->cursor != nullptr && LOWORD(lParam) == HTCLIENT) {
                SetCursor(t.record->cursor);
                return TRUE;
            }
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case WM_GETMINMAXINFO:
            return on_get_min_max_info(lParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // System keys too: Alt combinations, Alt+F4 and F10 reach the
            // application and trigger no system action.
            return on_key(hwnd, message, wParam, lParam, t);
        case WM_MOUSEMOVE:
            return on_motion(hwnd, lParam, t);
        // The second press of a double click is a press like any other.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return on_button_down(hwnd, Button1, lParam, t);
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            return on_button_down(hwnd, Button2, lParam, t);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return on_button_down(hwnd, Button3, lParam, t);
        case WM_LBUTTONUP:
            return on_button_up(hwnd, Button1, wParam, lParam, t);
        case WM_MBUTTONUP:
            return on_button_up(hwnd, Button2, wParam, lParam, t);
        case WM_RBUTTONUP:
            return on_button_up(hwnd, Button3, wParam, lParam, t);
        case WM_MOUSEWHEEL:
            return on_wheel(hwnd, wParam, lParam, t);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    });
}

} // namespace tarn::xlayer
