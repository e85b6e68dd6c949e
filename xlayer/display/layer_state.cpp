#include "display/layer_state.h"

namespace tarn::xlayer {

LayerState& layer_state(const LayerLock& /*lock*/) {
    static LayerState* state = new LayerState;
    return *state;
}

} // namespace tarn::xlayer
