#include "windows/cursors.h"
#include "display/boundary.h"

#include "display/drawables.h"
#include "display/lock.h"

#include <X11/cursorfont.h>

#include <map>

using namespace tarn::xlayer;

namespace {

struct CursorTable {
    std::map<Cursor, HCURSOR> cursors;
    Cursor next = 1;
};

// The system cursor closest to a shape of the cursor font.
LPCWSTR system_cursor_of(unsigned int shape) {
    switch (shape) {
    case XC_xterm:
        return IDC_IBEAM;
    case XC_watch:
    case XC_clock:
        return IDC_WAIT;
    case XC_crosshair:
    case XC_cross:
    case XC_tcross:
    case XC_plus:
    case XC_diamond_cross:
    case XC_cross_reverse:
        return IDC_CROSS;
    case XC_hand1:
    case XC_hand2:
        return IDC_HAND;
    case XC_fleur:
        return IDC_SIZEALL;
    case XC_sb_h_double_arrow:
    case XC_left_side:
    case XC_right_side:
        return IDC_SIZEWE;
    case XC_sb_v_double_arrow:
    case XC_top_side:
    case XC_bottom_side:
    case XC_double_arrow:
        return IDC_SIZENS;
    case XC_top_left_corner:
    case XC_bottom_right_corner:
        return IDC_SIZENWSE;
    case XC_top_right_corner:
    case XC_bottom_left_corner:
        return IDC_SIZENESW;
    case XC_question_arrow:
        return IDC_HELP;
    case XC_X_cursor:
    case XC_pirate:
        return IDC_NO;
    case XC_sb_up_arrow:
    case XC_center_ptr:
        return IDC_UPARROW;
    default:
        return IDC_ARROW;
    }
}

} // namespace

namespace tarn::xlayer {

std::optional<HCURSOR> cursor_handle(LayerState& state, Cursor cursor) {
    if (cursor == None) {
        return HCURSOR{};
    }
    const auto& cursors = state.display_part<CursorTable>().cursors;
    const auto it = cursors.find(cursor);
    if (it == cursors.end()) {
        return std::nullopt;
    }
    return it->second;
}

void define_cursor(DrawableRecord& record, HCURSOR cursor) {
    record.cursor = cursor;
    if (record.hwnd == nullptr) {
        return;
    }
    // The pointer may be in the window already: show the cursor now when
    // it is, as Win32 would at the next WM_SETCURSOR.
    POINT at{};
    if (GetCursorPos(&at) && WindowFromPoint(at) == record.hwnd) {
        SetCursor(cursor != nullptr ? cursor : LoadCursorW(nullptr, IDC_ARROW));
    }
}

} // namespace tarn::xlayer

extern "C" {

Cursor XCreateFontCursor(Display* /*display*/, unsigned int shape) noexcept {
    return boundary(None, [&]() -> Cursor {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        if (state.display() == nullptr || shape >= XC_num_glyphs || shape % 2 != 0) {
            return None; // X: BadValue
        }
        CursorTable& table = state.display_part<CursorTable>();
        const HCURSOR handle = LoadCursorW(nullptr, system_cursor_of(shape));
        if (handle == nullptr || table.next == 0) {
            return None;
        }
        const Cursor id = table.next++;
        table.cursors.emplace(id, handle);
        return id;
    });
}

int XFreeCursor(Display* /*display*/, Cursor cursor) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        // System cursors are shared and never destroyed; windows showing this
        // one keep it, as X keeps a freed cursor while windows use it.
        return state.display_part<CursorTable>().cursors.erase(cursor) == 1 ? 1 : 0;
    });
}

int XDefineCursor(Display* /*display*/, Window w, Cursor cursor) noexcept {
    return boundary(0, [&]() -> int {
        LayerLock lock = lock_layer();
        LayerState& state = layer_state(lock);
        DrawableRecord* r = find_drawable(state, w);
        const std::optional<HCURSOR> handle = cursor_handle(state, cursor);
        if (r == nullptr || (!r->is_window && !r->is_root) || !handle) {
            return 0;
        }
        define_cursor(*r, *handle);
        return 1;
    });
}

int XUndefineCursor(Display* display, Window w) noexcept {
    return boundary(0, [&]() -> int { return XDefineCursor(display, w, None); });
}

} // extern "C"
