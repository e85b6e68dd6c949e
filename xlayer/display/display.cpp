#include "display/display.h"

#include "display/layer_state.h"

#include <memory>

namespace tarn::xlayer {

Display* create_display(LayerState& state) {
    auto display = std::make_unique<Display>();
    display->visual = true_color_visual;
    return state.open_display(std::move(display));
}

} // namespace tarn::xlayer
