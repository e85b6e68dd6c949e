// The fixed geometry of window frames: what AdjustWindowRectEx adds around a
// client area, where the caption buttons are, and what a point hits.
#pragma once

#include <windows.h>

namespace tarn::user {

// System metrics of the frame, in pixels.
constexpr int caption_height = 23;       // SM_CYCAPTION
constexpr int size_frame = 4;            // SM_CXFRAME, SM_CYFRAME
constexpr int padded_border = 4;         // SM_CXPADDEDBORDER
constexpr int fixed_frame = 3;           // SM_CXDLGFRAME
constexpr int thin_border = 1;           // SM_CXBORDER
constexpr int client_edge = 2;           // SM_CXEDGE
constexpr int menu_height = 20;          // SM_CYMENU
constexpr int caption_button_width = 36; // SM_CXSIZE
constexpr int double_click_width = 4;    // SM_CXDOUBLECLK, SM_CYDOUBLECLK
constexpr UINT double_click_time = 500;  // milliseconds

// The thickness of each side of the non-client area.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

FrameInsets frame_insets(DWORD style, DWORD ex_style, bool menu);
// The client rectangle inside `window_rect` (both in the same coordinates).
RECT client_from_window(const RECT& window_rect, DWORD style, DWORD ex_style);
// HTCLIENT, HTCAPTION, HTCLOSE ... for a screen point.
int hit_test(const RECT& window_rect, const RECT& client_rect, DWORD style, POINT screen);

// What WM_GETMINMAXINFO offers before the window answers: maximised to the
// primary screen, tracking from SM_CXMIN x SM_CYMIN up to the maximised size.
MINMAXINFO default_min_max_info();
// Whether the tracking sizes limit a window's size: overlapped windows and
// windows with a sizing border (WS_THICKFRAME) have them, other pop-ups not.
bool size_is_tracked(DWORD style);
// `size` kept within [min, max]; the minimum wins when the two cross.
int track_limit(int size, int min, int max);

} // namespace tarn::user
