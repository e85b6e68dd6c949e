// The pilot scene: the style set and the three media components with their
// fixed layout and sample data, and the routing of presses and zoom keys.
#pragma once

#include "components/framework/style_set.h"
#include "components/grid/thumbnail_grid.h"
#include "components/player/video_player.h"
#include "components/preview/image_preview.h"

#include <X11/Xlib.h>
#include <cstdint>

namespace orrery {

class PilotScene {
public:
    // Builds the "default" style (printing a line when no font loads) and
    // the components. Does not move: the components point at its style set.
    PilotScene(Display* display, int screen, Window window, GC gc);
    PilotScene(const PilotScene&) = delete;
    PilotScene& operator=(const PilotScene&) = delete;

    // Whether the preview's picture will cover the whole window, hiding what
    // is painted before it: the background and the grid.
    bool hides_window() const;

    // Grid, then preview, then player, into the window; the grid is left
    // out while it would be hidden.
    void paint();
    // The same into `target`, a drawable of the window's size and depth
    // (an off-screen copy of the window); the components draw into the
    // window again afterwards.
    void paint_into(Drawable target);

    // Offers the press to the grid, then to the player's seek bar and play
    // button; copies the grid's selection into the preview. True when the
    // window must be repainted.
    bool press(int32_t x, int32_t y, uint32_t button);

    // Multiplies the preview zoom by `factor`, kept within [0.1, 8.0].
    void zoom(double factor);

    StyleSet styles;
    XThumbnailGrid grid;
    XImagePreview preview;
    XVideoPlayer player;
};

// The names tried for the default style's font, in order.
inline constexpr const char* scene_font_names[] = {"-misc-fixed-medium-r-normal--13-*", "fixed",
                                                   "helvetica"};

// The process-wide scene the main loop drives.
void build_scene(Display* display, int screen, Window window, GC gc);
// PilotScene::hides_window of the scene; false without one.
bool scene_hides_window();
void paint_scene();
void paint_scene_into(Drawable target);
bool scene_press(int x, int y, unsigned button);
void scene_zoom(double factor);
// Destroys the player, the preview, the grid and the style set, in this order.
void destroy_scene();
// The process-wide scene, or null before build_scene and after destroy_scene.
const PilotScene* current_scene();

} // namespace orrery
