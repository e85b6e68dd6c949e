// The client images the layer made (XCreateImage, XGetImage) and not yet
// destroyed.
//
// An image belongs to its caller and outlives the display, so the registry
// is kept for the process. Every call that takes an XImage finds it here
// first and never reads a destroyed one. Callers hold the layer lock.
#pragma once

#include <X11/Xlib.h>

namespace tarn::xlayer {

class LayerState;

// Records a new image; false when it could not be recorded (the caller
// then frees it and fails).
bool register_image(LayerState& state, XImage* image);

// True when `image` is an image the layer made and has not destroyed.
bool is_live_image(LayerState& state, const XImage* image);

// Forgets `image`; false when it was not a live image.
bool unregister_image(LayerState& state, const XImage* image);

} // namespace tarn::xlayer
