// The pilot scene: what the pilot shows inside its window. The main loop
// reaches it only through these five operations.
#pragma once

#include <X11/Xlib.h>

// Builds the style set and the components; called once after the main window
// is mapped.
void build_scene(Display* display, int screen, Window window, GC gc);

// Paints the components in their order.
void paint_scene();

// Routes one button press; true when the window must be repainted.
bool scene_press(int x, int y, unsigned button);

// Multiplies the preview zoom by `factor`, kept within [0.1, 8.0].
void scene_zoom(double factor);

// The preview zoom as it stands.
double scene_zoom_level();

// Destroys the components and the style set.
void destroy_scene();
