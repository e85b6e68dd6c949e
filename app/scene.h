// The pilot scene: the style set and the three media components with their
// fixed layout and sample data, and the routing of presses and zoom keys.
#pragma once

#include "app/loop_wake.h"
#include "components/framework/style_set.h"
#include "components/grid/thumbnail_grid.h"
#include "components/pictures/disk_thumbnails.h"
#include "components/pictures/picture_list.h"
#include "components/pictures/preview_decoder.h"
#include "components/pictures/thumbnail_workers.h"
#include "components/player/video_player.h"
#include "components/preview/image_preview.h"

#include <X11/Xlib.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace orrery {

// The pictures the command line names, and how their thumbnails are kept.
struct ScenePictures {
    bool named = false; // false: the sample set
    PictureList list;
    uint64_t cache_bytes = ThumbnailCache::default_budget_bytes;
    bool disk_cache = true; // the shared on-disk thumbnails (disk_thumbnails.h)
};

class PilotScene {
public:
    // Builds the "default" style (printing a line when no font loads) and
    // the components. Does not move: the components point at its style set.
    // With named pictures the grid shows them, the first selected, and a
    // pool of workers (one per processor) makes their thumbnails and a
    // thread of the preview's own its picture, waking the loop through
    // `wake` when some are done.
    PilotScene(Display* display, int screen, Window window, GC gc,
               const ScenePictures& pictures = ScenePictures{});
    ~PilotScene();
    PilotScene(const PilotScene&) = delete;
    PilotScene& operator=(const PilotScene&) = delete;

    // Whether the preview's picture will cover the whole window, hiding what
    // is painted before it: the background and the grid.
    bool hides_window() const;

    // The parts of `window` where the background shows: none of the panels
    // painted this frame paints them over. Nothing when hides_window.
    std::vector<Box> background_parts(const Box& window) const;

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

    // Takes the finished thumbnails into the grid and the preview's picture
    // into the preview; true when the window must be repainted.
    bool take_pictures();

    // Paints the grid and the preview and waits for the workers until every
    // thumbnail shown and the preview's picture are made, so a capture is
    // the same on every run.
    void settle_pictures();

    // Stops the workers (before the display closes: they may wake it).
    void stop_workers();

    StyleSet styles;
    XThumbnailGrid grid;
    XImagePreview preview;
    XVideoPlayer player;
    std::unique_ptr<LoopWake> wake; // with workers only
    std::unique_ptr<DiskThumbnails> disk;
    std::unique_ptr<ThumbnailWorkers> workers;
    std::unique_ptr<PreviewDecoder> preview_decoder;
};

// The names tried for the default style's font, in order.
inline constexpr const char* scene_font_names[] = {"-misc-fixed-medium-r-normal--13-*", "fixed",
                                                   "helvetica"};

// The process-wide scene the main loop drives.
void build_scene(Display* display, int screen, Window window, GC gc,
                 const ScenePictures& pictures = ScenePictures{});
// The scene's wake-up, or null when it has no workers.
LoopWake* scene_wake();
bool scene_take_pictures();
void scene_settle_pictures();
void scene_stop_workers();
// PilotScene::background_parts of the scene; the whole window without one.
std::vector<Box> scene_background_parts(const Box& window);
void paint_scene();
void paint_scene_into(Drawable target);
bool scene_press(int x, int y, unsigned button);
void scene_zoom(double factor);
// Destroys the player, the preview, the grid and the style set, in this order.
void destroy_scene();
// The process-wide scene, or null before build_scene and after destroy_scene.
const PilotScene* current_scene();

} // namespace orrery
