// XQueryPointer: where the Win32 cursor is, in screen and window
// coordinates, and the modifier and button state.
#include "display/boundary.h"
#include "display/display.h"
#include "display/drawables.h"
#include "display/layer_state.h"
#include "display/lock.h"
#include "events/modifiers.h"

#include <windows.h>

using namespace tarn::xlayer;

extern "C" Bool XQueryPointer(Display* /*display*/, Window w, Window* root_return,
                              Window* child_return, int* root_x_return, int* root_y_return,
                              int* win_x_return, int* win_y_return,
                              unsigned int* mask_return) noexcept {
    return boundary(False, [&]() -> Bool {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        const DrawableRecord* r = find_drawable(state, w);
        if (r == nullptr || (!r->is_window && !r->is_root)) {
            return False; // X: BadWindow
        }
        POINT screen{};
        GetCursorPos(&screen);
        POINT inside = screen;
        if (!r->is_root && r->hwnd != nullptr) {
            ScreenToClient(r->hwnd, &inside);
        }
        Window child = None;
        if (r->is_root) {
            // The top-level window the pointer is in, when it is one of ours.
            if (HWND under = WindowFromPoint(screen)) {
                const Window id = static_cast<Window>(GetWindowLongPtrW(under, GWLP_USERDATA));
                const DrawableRecord* hit = id != None ? find_drawable(state, id) : nullptr;
                if (hit != nullptr && hit->hwnd == under && hit->mapped) {
                    child = id;
                }
            }
        }
        if (root_return) {
            *root_return = root_window_id;
        }
        if (child_return) {
            *child_return = child;
        }
        if (root_x_return) {
            *root_x_return = screen.x;
        }
        if (root_y_return) {
            *root_y_return = screen.y;
        }
        if (win_x_return) {
            *win_x_return = inside.x;
        }
        if (win_y_return) {
            *win_y_return = inside.y;
        }
        if (mask_return) {
            *mask_return = modifier_state();
        }
        return True;
    });
}
