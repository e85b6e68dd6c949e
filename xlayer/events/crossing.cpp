#include "events/crossing.h"

#include "display/layer_state.h"
#include "events/event_queue.h"
#include "events/modifiers.h"

namespace tarn::xlayer {

namespace {

// The window the pointer is in, as crossing events last reported it.
struct PointerPlace {
    Window id = None;
};

// An EnterNotify or LeaveNotify of `id` with the pointer at `screen`;
// `other` is the window the pointer comes from or goes to (None: the root).
void crossing(LayerState& state, int type, Window id, Window other, POINT screen) {
    DrawableRecord* r = id != None ? find_drawable(state, id) : nullptr;
    const uint32_t mask = type == EnterNotify ? EnterWindowMask : LeaveWindowMask;
    if (r == nullptr || r->hwnd == nullptr || (r->event_mask & mask) == 0) {
        return;
    }
    XEvent e{};
    e.xcrossing.type = type;
    e.xcrossing.window = id;
    e.xcrossing.root = 1;
    e.xcrossing.subwindow = None;
    e.xcrossing.time = GetTickCount();
    POINT client = screen;
    ScreenToClient(r->hwnd, &client);
    e.xcrossing.x = client.x;
    e.xcrossing.y = client.y;
    e.xcrossing.x_root = screen.x;
    e.xcrossing.y_root = screen.y;
    e.xcrossing.mode = NotifyNormal;
    // From or to the root, the window's parent; else between two top-level
    // windows, neither an inferior of the other.
    e.xcrossing.detail = other == None ? NotifyAncestor : NotifyNonlinear;
    e.xcrossing.same_screen = True;
    e.xcrossing.focus = GetFocus() == r->hwnd ? True : False;
    e.xcrossing.state = modifier_state();
    enqueue_event(state, e);
}

} // namespace

void pointer_into(LayerState& state, Window now, POINT screen) {
    Window& in = state.display_part<PointerPlace>().id;
    if (in == now) {
        return;
    }
    const Window before = in;
    in = now;
    crossing(state, LeaveNotify, before, now, screen);
    crossing(state, EnterNotify, now, before, screen);
    // Win32 tells a window the pointer left it only when asked, once.
    if (DrawableRecord* r = now != None ? find_drawable(state, now) : nullptr;
        r != nullptr && r->hwnd != nullptr) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, r->hwnd, 0};
        TrackMouseEvent(&track);
    }
}

Window pointer_window(LayerState& state) {
    return state.display_part<PointerPlace>().id;
}

bool inside_client_area(const DrawableRecord& r, POINT client) {
    return client.x >= 0 && client.y >= 0 && client.x < r.width && client.y < r.height;
}

void refresh_pointer_window(LayerState& state) {
    POINT cursor{};
    if (!GetCursorPos(&cursor)) {
        return;
    }
    Window now = None;
    if (HWND under = WindowFromPoint(cursor)) {
        const auto id = static_cast<Window>(GetWindowLongPtrW(under, GWLP_USERDATA));
        DrawableRecord* r = id != None ? find_drawable(state, id) : nullptr;
        POINT client = cursor;
        if (r != nullptr && r->hwnd == under && r->mapped && ScreenToClient(under, &client) &&
            inside_client_area(*r, client)) {
            now = id;
        }
    }
    pointer_into(state, now, cursor);
}

} // namespace tarn::xlayer
