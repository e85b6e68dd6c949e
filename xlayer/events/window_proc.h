// The window procedure of the layer's window class: where Win32 messages
// become X events.
//
// Painting presents the backing store and reports an Expose; a change of
// size or position resizes the backing store and reports a
// ConfigureNotify; keys, buttons, the wheel and motion become input events
// with X's state, positions and keysyms, the pointer entering and leaving
// becomes EnterNotify and LeaveNotify, the keyboard focus FocusIn and
// FocusOut, each for the windows whose event mask selects them; the close
// box becomes a WM_DELETE_WINDOW request.
// Nothing it throws reaches Win32: it returns 0 instead.
// Win32 calls it on the window's thread, normally inside the message pump;
// it takes the (recursive) layer lock itself, so messages sent by direct
// Win32 calls are handled safely too.
#pragma once

#include <windows.h>

namespace tarn::xlayer {

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

} // namespace tarn::xlayer
