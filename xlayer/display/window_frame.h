// The Win32 side of X windows: their class, style and frame.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarn::xlayer {

inline constexpr const char16_t* window_class_name = u"TarnXWin32";
inline constexpr const char16_t* default_window_title = u"Tarn";
inline constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;
inline constexpr UINT window_class_style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

// The outer size of a window whose client area is `width` x `height`.
SIZE outer_window_size(int32_t width, int32_t height);

} // namespace tarn::xlayer
