/*
 * Turns one desktop event into the SendInput records that reproduce it. The event's kind picks a
 * helper; motion, button and wheel share one step that adds an absolute move to the record being
 * built and updates the caller's `cursor`. That `cursor` is the only state carried between calls,
 * so events must be passed in the order they happened, with the same variable each time.
 */
#include "host/desktop/desktop_input.h"

#include "host/desktop/scan_codes.h"

#include <algorithm>
#include <cstdint>

namespace tarn::host::desktop {

namespace {

INPUT mouse_record() {
    INPUT in{};
    in.type = INPUT_MOUSE;
    return in;
}

// Adds a move to the event's position to `in` when the pointer is not there.
void move_if_needed(INPUT& in, const DesktopEvent& event, const PointerFrame& frame,
                    std::optional<POINT>& cursor) {
    // Clamping keeps a pointer dragged off the screen at its edge. The inner max stops the upper
    // bound from falling below 0 on an empty screen, which std::clamp does not allow.
    const POINT at{
        std::clamp<LONG>(frame.client_origin.x + event.x, 0, std::max(frame.screen.width - 1, 0)),
        std::clamp<LONG>(frame.client_origin.y + event.y, 0, std::max(frame.screen.height - 1, 0))};
    if (cursor && cursor->x == at.x && cursor->y == at.y) {
        return;
    }
    in.mi.dx = absolute_coordinate(at.x, frame.screen.width);
    in.mi.dy = absolute_coordinate(at.y, frame.screen.height);
    in.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    cursor = at;
}

std::vector<INPUT> key_input(const DesktopEvent& event) {
    const KeyPosition key = scan_code_for_usage(event.usage);
    if (key.scan == 0) {
        return {};
    }
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wScan = key.scan;
    // By scan code: the subset's layout tells which virtual key it is.
    in.ki.dwFlags = KEYEVENTF_SCANCODE | (key.extended ? KEYEVENTF_EXTENDEDKEY : 0) |
                    (event.down ? 0 : KEYEVENTF_KEYUP);
    return {in};
}

std::vector<INPUT> button_input(const DesktopEvent& event, const PointerFrame& frame,
                                std::optional<POINT>& cursor) {
    struct Flags {
        DWORD down;
        DWORD up;
        DWORD data;
    };
    static constexpr Flags buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0},
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0},
        {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1},
        {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2},
    };
    // Rejected before the table is indexed and before `cursor` can change, as no record would
    // carry the move.
    if (event.button < 1 || event.button > 5) {
        return {};
    }
    const Flags& b = buttons[event.button - 1];
    INPUT in = mouse_record();
    move_if_needed(in, event, frame, cursor);
    in.mi.dwFlags |= event.down ? b.down : b.up;
    in.mi.mouseData = b.data;
    return {in};
}

std::vector<INPUT> wheel_input(const DesktopEvent& event, const PointerFrame& frame,
                               std::optional<POINT>& cursor) {
    std::vector<INPUT> out;
    INPUT in = mouse_record();
    move_if_needed(in, event, frame, cursor);
    if (event.wheel_y != 0) {
        in.mi.dwFlags |= MOUSEEVENTF_WHEEL;
        // One notch toward the user is -1 * 120, stored as the unsigned bit pattern of -120.
        in.mi.mouseData = static_cast<DWORD>(static_cast<int32_t>(event.wheel_y * WHEEL_DELTA));
        out.push_back(in);
        in = mouse_record();
    }
    if (event.wheel_x != 0) {
        in.mi.dwFlags |= MOUSEEVENTF_HWHEEL;
        in.mi.mouseData = static_cast<DWORD>(static_cast<int32_t>(event.wheel_x * WHEEL_DELTA));
    }
    // Holds the horizontal wheel, with the move if no vertical record took it, or a move alone
    // when both wheel counts are zero. Flags of zero mean there is nothing left to send.
    if (in.mi.dwFlags != 0) {
        out.push_back(in);
    }
    return out;
}

} // namespace

// Rounds up, since rounding down could land one pixel short: for x 1 on a width of 1920, 67455 /
// 1920 gives 35, and 35 * 1920 / 65536 is 1 again, while 34 would give 0. The product is taken in
// 64 bits so that it cannot overflow.
LONG absolute_coordinate(int screen_x, int width) {
    if (width <= 0) {
        return 0;
    }
    // The least value whose x * width / 65536 is screen_x.
    return static_cast<LONG>((static_cast<int64_t>(screen_x) * 65536 + width - 1) / width);
}

std::vector<INPUT> input_for(const DesktopEvent& event, const PointerFrame& frame,
                             std::optional<POINT>& cursor) {
    switch (event.kind) {
    case EventKind::key:
        return key_input(event);
    case EventKind::motion: {
        INPUT in = mouse_record();
        cursor.reset(); // every move of the device is an event, even to where it was
        move_if_needed(in, event, frame, cursor);
        return {in};
    }
    case EventKind::button:
        return button_input(event, frame, cursor);
    case EventKind::wheel:
        return wheel_input(event, frame, cursor);
    default:
        return {};
    }
}

} // namespace tarn::host::desktop
