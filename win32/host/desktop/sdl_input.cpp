/*
 * Translates SDL's key and mouse events into desktop events, leaving the window as SDL's own id
 * for the caller to map. Anything else gives an empty result, which lets the caller handle it as
 * another type of event.
 */
#include "host/desktop/sdl_input.h"

namespace tarn::host::desktop {

namespace {

int button_number(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_RIGHT:
        return 3;
    case SDL_BUTTON_X1:
        return 4;
    case SDL_BUTTON_X2:
        return 5;
    default:
        return 0;
    }
}

} // namespace

std::optional<SdlInput> input_of(const SDL_Event& e) {
    SdlInput in;
    DesktopEvent& event = in.event;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.kind = EventKind::key;
        // SDL numbers its keyboard scancodes by USB HID usage, so the value passes through without
        // a table. Repeats of a held key arrive as further downs.
        event.usage = static_cast<int>(e.key.keysym.scancode);
        event.down = e.type == SDL_KEYDOWN;
        in.sdl_window = e.key.windowID;
        return in;
    case SDL_MOUSEMOTION:
        event.kind = EventKind::motion;
        event.x = e.motion.x;
        event.y = e.motion.y;
        in.sdl_window = e.motion.windowID;
        return in;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.kind = EventKind::button;
        event.x = e.button.x;
        event.y = e.button.y;
        event.button = button_number(e.button.button);
        event.down = e.type == SDL_MOUSEBUTTONDOWN;
        in.sdl_window = e.button.windowID;
        // A button without a number is dropped whole, press and release alike.
        if (event.button == 0) {
            return std::nullopt;
        }
        return in;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports both axes negated, so a y of 1 becomes -1 here.
        const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        event.kind = EventKind::wheel;
        event.x = e.wheel.mouseX;
        event.y = e.wheel.mouseY;
        event.wheel_x = sign * e.wheel.x;
        event.wheel_y = sign * e.wheel.y;
        in.sdl_window = e.wheel.windowID;
        return in;
    }
    default:
        return std::nullopt;
    }
}

} // namespace tarn::host::desktop
