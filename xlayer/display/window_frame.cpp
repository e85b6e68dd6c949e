#include "display/window_frame.h"

namespace tarn::xlayer {

SIZE outer_window_size(int32_t width, int32_t height) {
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, window_style, FALSE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace tarn::xlayer
