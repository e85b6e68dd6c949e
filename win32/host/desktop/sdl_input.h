// SDL's input events as the desktop module hands them on: keys by their USB
// HID usage (SDL's scan codes are those), the pointer in the window's client
// coordinates, buttons numbered as DesktopEvent numbers them, wheel notches
// with the sign SDL reports once a flipped direction is undone.
#pragma once

#include "host/desktop/desktop_module.h"

#include <SDL.h>

#include <optional>

namespace tarn::host::desktop {

struct SdlInput {
    DesktopEvent event; // its window left 0
    Uint32 sdl_window = 0;
};

// None for events that are not input, and for buttons past the second X
// button.
std::optional<SdlInput> input_of(const SDL_Event& e);

} // namespace tarn::host::desktop
