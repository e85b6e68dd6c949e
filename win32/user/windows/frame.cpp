/*
 * Derives the thickness of a window's frame from its style bits, and from that the client
 * rectangle, hit-test codes, default size limits and the metrics programs ask for. frame_insets is
 * the common source: AdjustWindowRectEx adds its result and client_from_window takes it off, so
 * the two undo each other when there is no menu and the window is not smaller than its frame. No
 * state is kept here; the screen size is asked of the host on each call.
 */
#include "user/windows/frame.h"
#include "kernel/boundary.h"

#include "host/host.h"

#include <algorithm>

using tarn::win32::boundary;

namespace tarn::user {

// WS_OVERLAPPEDWINDOW gives 4 + 4 = 8 on each side and 8 + 23 = 31 on top, or 51 with a menu.
FrameInsets frame_insets(DWORD style, DWORD ex_style, bool menu) {
    int edge = 0;
    // The widest frame wins, so the order of the tests matters: a caption style also contains the
    // WS_DLGFRAME and WS_BORDER bits and would otherwise hide the sizing frame.
    if (style & WS_THICKFRAME) {
        edge = size_frame + padded_border;
    } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
        edge = fixed_frame;
    } else if (style & WS_BORDER) {
        edge = thin_border;
    }
    if (ex_style & WS_EX_CLIENTEDGE) {
        edge += client_edge;
    }
    FrameInsets f{edge, edge, edge, edge};
    // WS_CAPTION is two bits, one of them WS_BORDER. Testing for a non-zero result would give a
    // caption to windows that have just a thin border.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        f.top += caption_height;
    }
    if (menu) {
        f.top += menu_height;
    }
    return f;
}

RECT client_from_window(const RECT& w, DWORD style, DWORD ex_style) {
    const FrameInsets f = frame_insets(style, ex_style, false);
    RECT c{w.left + f.left, w.top + f.top, w.right - f.right, w.bottom - f.bottom};
    // A window smaller than its frame has an empty client area.
    if (c.right < c.left) {
        // A window 10 wide at x = 0 with edges of 8 would get left 8 and right 2; it gets 8 and 8
        // instead, a width of zero.
        c.right = c.left;
    }
    if (c.bottom < c.top) {
        c.bottom = c.top;
    }
    return c;
}

namespace {

// The right and bottom edges lie outside, so a point on the line between two adjoining rectangles
// belongs to one of them.
bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

int hit_test(const RECT& w, const RECT& c, DWORD style, POINT p) {
    if (!inside(w, p)) {
        return HTNOWHERE;
    }
    if (inside(c, p)) {
        return HTCLIENT;
    }
    const FrameInsets f = frame_insets(style, 0, false);
    // The left inset is the bare edge; the top one may include the caption as well.
    const int edge = f.left;
    const bool has_caption = (style & WS_CAPTION) == WS_CAPTION;
    const int caption_top = w.top + edge;
    if (has_caption && p.y >= caption_top && p.y < caption_top + caption_height &&
        p.x >= w.left + edge && p.x < w.right - edge) {
        // Buttons from the right: close, maximise, minimise.
        int right = w.right - edge;
        // For an overlapped window spanning x = 0 to 300, `right` starts at 292: close covers 256
        // to 291, maximise 220 to 255 and minimise 184 to 219. A missing maximise button takes no
        // room, so minimise then moves to 220. Without WS_SYSMENU there are no buttons, and the
        // whole strip is caption.
        if (style & WS_SYSMENU) {
            if (p.x >= right - caption_button_width) {
                return HTCLOSE;
            }
            right -= caption_button_width;
            if (style & WS_MAXIMIZEBOX) {
                if (p.x >= right - caption_button_width) {
                    return HTMAXBUTTON;
                }
                right -= caption_button_width;
            }
            if (style & WS_MINIMIZEBOX) {
                if (p.x >= right - caption_button_width) {
                    return HTMINBUTTON;
                }
            }
        }
        return HTCAPTION;
    }
    if (!(style & WS_THICKFRAME)) {
        return HTBORDER;
    }
    const bool left = p.x < w.left + edge;
    const bool right = p.x >= w.right - edge;
    const bool top = p.y < w.top + edge;
    const bool bottom = p.y >= w.bottom - edge;
    // Top and bottom are tested before the sides so that the corners, squares as wide as the edge,
    // get their diagonal codes.
    if (top) {
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    }
    if (bottom) {
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    // HTBORDER remains for points inside the sizing edge that are in neither caption nor client
    // area, as when the window procedure chose a smaller client area.
    return left ? HTLEFT : right ? HTRIGHT : HTBORDER;
}

MINMAXINFO default_min_max_info() {
    const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
    const FrameInsets f = frame_insets(WS_OVERLAPPEDWINDOW, 0, false);
    MINMAXINFO info{};
    // The height also uses the left and right insets, because the top one includes the caption. On
    // a 1920x1080 screen this gives 1936x1096 at (-8,-8), which puts the sizing edges just off the
    // screen.
    info.ptMaxSize = POINT{screen.width + f.left + f.right, screen.height + f.left + f.right};
    info.ptMaxPosition = POINT{-f.left, -f.left};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    info.ptMaxTrackSize = info.ptMaxSize;
    return info;
}

bool size_is_tracked(DWORD style) {
    return !(style & WS_POPUP) || (style & WS_THICKFRAME);
}

int track_limit(int size, int min, int max) {
    return std::max(std::min(size, max), min);
}

} // namespace tarn::user

using namespace tarn::user;

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) noexcept {
    return boundary(FALSE, [&]() -> BOOL {
        if (!lpRect) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The rectangle is read as the wanted client area: (0,0,100,100) with WS_OVERLAPPEDWINDOW
        // and no menu becomes (-8,-31,108,108).
        const FrameInsets f = frame_insets(dwStyle, dwExStyle, bMenu != FALSE);
        lpRect->left -= f.left;
        lpRect->top -= f.top;
        lpRect->right += f.right;
        lpRect->bottom += f.bottom;
        return TRUE;
    });
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) noexcept {
    return boundary(FALSE, [&]() -> BOOL { return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0); });
}

int WINAPI GetSystemMetrics(int nIndex) noexcept {
    return boundary(0, [&]() -> int {
        const tarn::host::Screen screen = tarn::host::current_host().primary_screen();
        // An index that is not listed gives 0, which callers cannot tell from a metric whose value
        // is 0.
        switch (nIndex) {
        case SM_CXSCREEN:
        case SM_CXVIRTUALSCREEN:
        case SM_CXFULLSCREEN:
            return screen.width;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
            return screen.height;
        case SM_CYFULLSCREEN:
            return screen.height - caption_height;
        case SM_XVIRTUALSCREEN:
        case SM_YVIRTUALSCREEN:
        case SM_SWAPBUTTON:
            return 0;
        case SM_CMONITORS:
        case SM_MOUSEPRESENT:
            return 1;
        case SM_CMOUSEBUTTONS:
            return 5;
        case SM_CYCAPTION:
            return caption_height;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return thin_border;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return fixed_frame;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return size_frame;
        case SM_CXPADDEDBORDER:
            return padded_border;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return client_edge;
        case SM_CYMENU:
            return menu_height;
        case SM_CXSIZE:
            return caption_button_width;
        case SM_CYSIZE:
            return caption_height - 1;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return double_click_width;
        case SM_CXMIN:
            return 136;
        case SM_CYMIN:
            return 39;
        default:
            return 0;
        }
    });
}

UINT WINAPI GetDoubleClickTime(void) noexcept {
    return boundary(0, [&]() -> UINT { return double_click_time; });
}
