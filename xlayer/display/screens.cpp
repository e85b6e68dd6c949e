// The one screen as a Screen: XScreenOfDisplay and the calls that read a
// Screen. The record lives in the display; each call that hands it out
// brings it up to date (the primary screen's size, the default GC).
#include "display/boundary.h"
#include "display/display.h"
#include "display/layer_state.h"
#include "display/lock.h"

#include <windows.h>

using namespace tarn::xlayer;

namespace {

// Millimetres of `pixels` at 96 pixels an inch, Windows' default.
int millimetres(int pixels) {
    // The factor 254 / 960 is 25.4 / 96 in whole numbers, and the division drops the fraction:
    // 1920 pixels give 508, 1080 give 285 (from 285.75). The product stays within int up to about
    // 8.4 million pixels.
    return static_cast<int>(pixels * 254 / 960);
}

// Rewrites the Screen inside the display and returns its address, so repeated calls hand out the
// same pointer and earlier holders see the new values. The caller holds the layer lock, since the
// fields are shared.
Screen* refreshed_screen(Display* display) {
    if (display == nullptr) {
        return nullptr;
    }
    Depth& depth = display->screen_depths;
    // The single depth entry also lives in the display, so the pointer stored in s.depths stays
    // good as long as the Screen itself.
    depth = Depth{screen_depth, 1, &display->visual};
    Screen& s = display->screen;
    s.display = display;
    s.root = root_window_id;
    s.width = GetSystemMetrics(SM_CXSCREEN);
    s.height = GetSystemMetrics(SM_CYSCREEN);
    s.mwidth = millimetres(s.width);
    s.mheight = millimetres(s.height);
    s.ndepths = 1;
    s.depths = &depth;
    s.root_depth = screen_depth;
    s.root_visual = &display->visual;
    s.default_gc = display->default_gc;
    s.cmap = default_colormap_id;
    s.white_pixel = 0xFFFFFF;
    s.black_pixel = 0;
    s.max_maps = 1;
    s.min_maps = 1;
    s.backing_store = NotUseful;
    s.save_unders = False;
    s.root_input_mask = 0;
    return &s;
}

} // namespace

extern "C" {

Screen* XScreenOfDisplay(Display* display, int screen_number) noexcept {
    return boundary(nullptr, [&]() -> Screen* {
        // Screen 0 is the only one; another number is turned away before the lock is taken.
        if (screen_number != 0) {
            return nullptr;
        }
        LayerLock lock = lock_layer();
        return refreshed_screen(display);
    });
}

Screen* XDefaultScreenOfDisplay(Display* display) noexcept {
    return boundary(nullptr, [&]() -> Screen* { return XScreenOfDisplay(display, 0); });
}

int XScreenCount(Display* display) noexcept {
    return boundary(0, [&]() -> int { return display != nullptr ? 1 : 0; });
}

int XScreenNumberOfScreen(Screen* /*screen*/) noexcept {
    // With one screen the answer is 0 for whatever pointer is passed, null included.
    return boundary(0, [&]() -> int { return 0; });
}

Display* XDisplayOfScreen(Screen* screen) noexcept {
    return boundary(nullptr,
                    [&]() -> Display* { return screen != nullptr ? screen->display : nullptr; });
}

Window XRootWindowOfScreen(Screen* screen) noexcept {
    return boundary(None, [&]() -> Window { return screen != nullptr ? root_window_id : None; });
}

Visual* XDefaultVisualOfScreen(Screen* screen) noexcept {
    return boundary(nullptr, [&]() -> Visual* {
        return screen != nullptr && screen->display != nullptr ? &screen->display->visual : nullptr;
    });
}

int XDefaultDepthOfScreen(Screen* screen) noexcept {
    return boundary(0, [&]() -> int { return screen != nullptr ? screen_depth : 0; });
}

Colormap XDefaultColormapOfScreen(Screen* screen) noexcept {
    return boundary(0,
                    [&]() -> Colormap { return screen != nullptr ? default_colormap_id : None; });
}

GC XDefaultGCOfScreen(Screen* screen) noexcept {
    return boundary(nullptr, [&]() -> GC {
        if (screen == nullptr || screen->display == nullptr) {
            return nullptr;
        }
        // Reads the display's own field under the lock; the copy in the Screen is only as recent
        // as the last refresh.
        LayerLock lock = lock_layer();
        return screen->display->default_gc;
    });
}

uint32_t XBlackPixelOfScreen(Screen* /*screen*/) noexcept {
    return boundary(0, [&]() -> uint32_t { return 0; });
}

uint32_t XWhitePixelOfScreen(Screen* screen) noexcept {
    // All three 8-bit channels full in 0x00RRGGBB. A null screen gives 0, the same value as black.
    return boundary(0, [&]() -> uint32_t { return screen != nullptr ? 0xFFFFFFu : 0u; });
}

int XWidthOfScreen(Screen* screen) noexcept {
    // Asks the system on each call, so a changed screen size shows here even while the Screen's
    // width field still holds the older one.
    return boundary(0,
                    [&]() -> int { return screen != nullptr ? GetSystemMetrics(SM_CXSCREEN) : 0; });
}

int XHeightOfScreen(Screen* screen) noexcept {
    return boundary(0,
                    [&]() -> int { return screen != nullptr ? GetSystemMetrics(SM_CYSCREEN) : 0; });
}

} // extern "C"
