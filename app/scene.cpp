#include "app/scene.h"

namespace {

struct Scene {
    Display* display = nullptr;
    int screen = 0;
    Window window = 0;
    GC gc = nullptr;
    double zoom = 1.0;
};

Scene scene;

} // namespace

void build_scene(Display* display, int screen, Window window, GC gc) {
    scene = Scene{display, screen, window, gc, 1.0};
}

// The components arrive with the media components; until then the scene
// paints nothing over the background.
void paint_scene() {}

bool scene_press(int /*x*/, int /*y*/, unsigned /*button*/) {
    return false;
}

void scene_zoom(double factor) {
    double zoom = factor * scene.zoom;
    if (!(zoom < 8.0)) {
        zoom = 8.0;
    }
    if (!(zoom > 0.1)) {
        zoom = 0.1;
    }
    scene.zoom = zoom;
}

double scene_zoom_level() {
    return scene.zoom;
}

void destroy_scene() {
    scene = Scene{};
}
