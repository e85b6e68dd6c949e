#include "events/event_queue.h"

#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"

#include <windows.h>

#include <algorithm>

namespace tarn::xlayer {

namespace {

// The last serial handed out; kept for the process.
struct EventSerials {
    uint32_t last = 0;
};

} // namespace

uint32_t enqueue_event(LayerState& state, XEvent event) {
    const uint32_t serial = ++state.process_part<EventSerials>().last;
    Display* display = state.display();
    event.xany.serial = serial;
    event.xany.send_event = False;
    event.xany.display = display;
    if (display != nullptr) {
        display->events.push_back(event);
    }
    return serial;
}

uint32_t last_serial(LayerState& state) {
    return state.process_part<EventSerials>().last;
}

uint32_t event_mask_of_type(int type) {
    switch (type) {
    case KeyPress:
        return KeyPressMask;
    case KeyRelease:
        return KeyReleaseMask;
    case ButtonPress:
        return ButtonPressMask;
    case ButtonRelease:
        return ButtonReleaseMask;
    case MotionNotify:
        return PointerMotionMask;
    case EnterNotify:
        return EnterWindowMask;
    case LeaveNotify:
        return LeaveWindowMask;
    case FocusIn:
    case FocusOut:
        return FocusChangeMask;
    case Expose:
        return ExposureMask;
    case MapNotify:
    case UnmapNotify:
    case DestroyNotify:
    case ConfigureNotify:
        return StructureNotifyMask;
    default:
        return 0;
    }
}

uint32_t motion_masks(unsigned int state) {
    uint32_t mask = PointerMotionMask;
    constexpr unsigned int any_button =
        Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    if (state & any_button) {
        mask |= ButtonMotionMask;
    }
    const struct {
        unsigned int button;
        uint32_t motion;
    } buttons[] = {{Button1Mask, Button1MotionMask},
                   {Button2Mask, Button2MotionMask},
                   {Button3Mask, Button3MotionMask},
                   {Button4Mask, Button4MotionMask},
                   {Button5Mask, Button5MotionMask}};
    for (const auto& b : buttons) {
        if (state & b.button) {
            mask |= b.motion;
        }
    }
    return mask;
}

bool event_matches_mask(const XEvent& event, uint32_t event_mask) {
    if (event.type == MotionNotify) {
        constexpr uint32_t any_motion =
            PointerMotionMask | PointerMotionHintMask | ButtonMotionMask;
        constexpr uint32_t button_motion = Button1MotionMask | Button2MotionMask |
                                           Button3MotionMask | Button4MotionMask |
                                           Button5MotionMask;
        return (event_mask & any_motion) != 0 ||
               (motion_masks(event.xmotion.state) & event_mask & button_motion) != 0;
    }
    return (event_mask_of_type(event.type) & event_mask) != 0;
}

namespace {

// A quit is a close request for every window that takes part in
// WM_DELETE_WINDOW, as a window manager asks each window to close; when no
// window does, for window 0.
void queue_quit_request(LayerState& state) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.message_type = XInternAtom(state.display(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    const Atom delete_window = XInternAtom(state.display(), "WM_DELETE_WINDOW", False);
    event.xclient.data.l[0] = static_cast<int32_t>(delete_window);
    bool asked = false;
    for (const auto& [id, record] : state.drawables().records()) {
        const auto& protocols = record->wm_protocols;
        if (record->hwnd != nullptr &&
            std::find(protocols.begin(), protocols.end(), delete_window) != protocols.end()) {
            event.xclient.window = id;
            enqueue_event(state, event);
            asked = true;
        }
    }
    if (!asked) {
        event.xclient.window = None;
        enqueue_event(state, event);
    }
}

} // namespace

void pump_messages(LayerState& state) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            queue_quit_request(state);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace tarn::xlayer
