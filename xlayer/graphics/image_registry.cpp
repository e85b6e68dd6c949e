/*
 * Tracks live images as a set of addresses, so a lookup compares pointers and never reads the
 * image itself.
 */
#include "graphics/image_registry.h"

#include "display/layer_state.h"

#include <new>
#include <unordered_set>

namespace tarn::xlayer {

namespace {

struct ImageRegistry {
    std::unordered_set<const XImage*> live;
};

std::unordered_set<const XImage*>& live_images(LayerState& state) {
    return state.process_part<ImageRegistry>().live;
}

} // namespace

bool register_image(LayerState& state, XImage* image) {
    if (image == nullptr) {
        return false;
    }
    try {
        // An address already in the set gives false too, the same answer as running out of memory.
        return live_images(state).insert(image).second;
    } catch (const std::bad_alloc&) {
        return false; // no memory to record it: the caller frees the image
    }
}

bool is_live_image(LayerState& state, const XImage* image) {
    return image != nullptr && live_images(state).count(image) != 0;
}

bool unregister_image(LayerState& state, const XImage* image) {
    // A set erases 0 or 1 entries, so a repeated XDestroyImage gets false and frees nothing.
    return image != nullptr && live_images(state).erase(image) != 0;
}

} // namespace tarn::xlayer
