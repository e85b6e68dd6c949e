// XCreateImage calls of the component tests, counted by a link-time wrapper
// (-Wl,--wrap=XCreateImage): a picture put again is not made again.
#pragma once

namespace image_calls {
extern int created; // XCreateImage calls since the program started
} // namespace image_calls
