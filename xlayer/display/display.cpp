/*
 * Keeps the one display in a heap-allocated slot that is never deleted, so no static destructor
 * frees it at process exit.
 */
#include "display/display.h"

#include <memory>

namespace tarn::xlayer {

namespace {

std::unique_ptr<Display>& display_slot() {
    static std::unique_ptr<Display>* slot = new std::unique_ptr<Display>;
    return *slot;
}

} // namespace

Display* current_display() {
    return display_slot().get();
}

Display* create_display() {
    auto display = std::make_unique<Display>();
    display->visual = true_color_visual;
    // Moving into the slot would destroy a display still held there.
    display_slot() = std::move(display);
    return display_slot().get();
}

void destroy_display() {
    display_slot().reset();
}

} // namespace tarn::xlayer
