/*
 * Builds the pilot's single scene and drives it through free functions that do nothing, or return
 * a neutral answer, while no scene exists. The constructor fills the style set first, then places
 * the grid, preview and player, which keep pointers to it. With named pictures, background threads
 * produce images and wake the main loop, take_pictures() collects the results, and the next paint
 * shows them. The threads must stop before the display closes, which stop_workers() and the
 * destructor see to.
 */
#include "app/scene.h"

#include "app/sample_data.h"
#include "app/window_size.h"
#include "components/framework/font_cache.h"
#include "components/framework/painting.h"
#include "components/framework/pixel_cache.h"
#include "components/framework/theme.h"
#include "components/player/playback_backend.h"
#include "components/player/player_layout.h"
#include "render/uncovered.h"

#include <cstdio>
#include <memory>

namespace orrery {

namespace {

// The scene's one style, or nothing when no font loads.
void add_default_style(StyleSet& styles) {
    Style style;
    style.fill_rgb = theme_color(ThemeSlot::surface, {225, 225, 225});
    style.border_rgb = theme_color(ThemeSlot::border);
    style.stroke_rgb = theme_color(ThemeSlot::fg, {60, 60, 60});
    style.text_rgb = theme_color(ThemeSlot::fg);
    auto pixel = [&](Rgb rgb) {
        return alloc_pixel(styles.display, styles.screen, rgb.red, rgb.green, rgb.blue);
    };
    style.fill_pixel = pixel(style.fill_rgb);
    style.border_pixel = pixel(style.border_rgb);
    style.stroke_pixel = pixel(style.stroke_rgb);
    style.text_pixel = pixel(style.text_rgb);
    style.smooth = true;
    style.radius = 18;
    style.line_width = 1;
    style.name = "default";

    // The first font that loads wins, and the style is stored only then. When all three names fail
    // the style list stays empty, although the colours above were already allocated.
    for (const char* name : scene_font_names) {
        style.font = load_font(styles.display, name);
        if (style.font != nullptr) {
            styles.styles.push_back(style);
            return;
        }
    }
    std::printf("Failed to load any font (tried: %s, %s, %s)\n", scene_font_names[0],
                scene_font_names[1], scene_font_names[2]);
}

// Falls back to 0 when no name matches, even for an empty list, so the result does not prove that
// such a style exists.
int32_t index_of_style(const StyleSet& styles, const char* name) {
    for (size_t i = 0; i < styles.styles.size(); ++i) {
        if (styles.styles[i].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

// The drawing handles are copied into the component, while the style set is kept by pointer and
// has to outlive it. Because of the copies, a later change to styles.window does not reach a
// component; paint_into() therefore updates each one.
void place(XComponent& component, const StyleSet& styles, StyleSet* shared, const Box& bounds,
           const char* name) {
    component.display = styles.display;
    component.screen = styles.screen;
    component.window = styles.window;
    component.gc = styles.gc;
    component.styles = shared;
    component.bounds = bounds;
    component.visible = true;
    component.name = name;
}

std::unique_ptr<PilotScene> scene;

} // namespace

PilotScene::PilotScene(Display* display, int screen, Window window, GC gc,
                       const ScenePictures& pictures) {
    // These handles come before add_default_style(), which allocates colours and loads fonts
    // through them, and before place(), which copies them.
    styles.display = display;
    styles.window = window;
    styles.screen = screen;
    styles.gc = gc;
    styles.current = 0;
    add_default_style(styles);
    styles.current = index_of_style(styles, "default");

    place(grid, styles, &styles, {12, 12, 724, 748}, "XThumbnailGrid");
    grid.items = pictures.named ? pictures.list.items : sample_photos();
    grid.thumb_size = 128;
    grid.scroll = 0;
    // An empty named list selects -1, meaning no picture. The sample set starts on index 3, its
    // fourth photograph.
    grid.selected = pictures.named ? (grid.items.empty() ? -1 : 0) : 3;
    grid.skipped = pictures.list.skipped;
    grid.cache = ThumbnailCache(pictures.cache_bytes);

    place(preview, styles, &styles, {740, 12, 1188, 430}, "XImagePreview");
    // The test keeps a selection of -1 from being cast to a huge index; the preview then gets an
    // empty item.
    preview.item =
        grid.selected >= 0 ? grid.items[static_cast<size_t>(grid.selected)] : MediaItem{};
    preview.zoom = 1.0;

    if (pictures.named) {
        const Rgb background = theme_color(ThemeSlot::bg, white_background);
        wake = std::make_unique<LoopWake>(display, window);
        if (pictures.disk_cache) {
            disk = std::make_unique<DiskThumbnails>(DiskThumbnails::default_root(), background);
        }
        // The callbacks capture this plain pointer, so the LoopWake must outlive both kinds of
        // thread. Its place in the class ensures that: wake is declared before workers and
        // preview_decoder and is therefore destroyed after them.
        LoopWake* loop = wake.get();
        workers =
            std::make_unique<ThumbnailWorkers>(ThumbnailWorkers::default_threads(), background,
                                               disk.get(), [loop] { loop->notify(); });
        grid.workers = workers.get();
        preview_decoder = std::make_unique<PreviewDecoder>([loop] { loop->notify(); });
        preview.decoder = preview_decoder.get();
    }

    place(player, styles, &styles, {740, 446, 1188, 748}, "XVideoPlayer");
    const Backend backend = find_backend();
    player.backend_name = backend.name;
    player.backend_path = backend.path;
    player.item = sample_clip();
    // For the 95 second clip this starts the player at 33.25 seconds.
    player.position = 0.35 * player.item.duration;
    player.volume = 0.8;
    player.playing = false;
}

PilotScene::~PilotScene() {
    // Clears the raw pointers in the grid and the preview before any member is destroyed. It does
    // no harm if the workers were stopped earlier, since resetting an empty unique_ptr does
    // nothing.
    stop_workers();
}

bool PilotScene::take_pictures() {
    // Both results are fetched before they are combined. Written as one || expression, a finished
    // thumbnail would leave the preview's picture untaken.
    const bool thumbnails = grid.take_finished();
    const bool picture = preview.take_finished();
    return thumbnails || picture;
}

void PilotScene::settle_pictures() {
    if (!workers) {
        return;
    }
    // Each round paints, waits for the threads to go idle and takes what they made. Only a round
    // that yields nothing ends the loop, so work requested by a repaint with new pictures is
    // waited for too.
    for (;;) {
        grid.paint();
        preview.paint();
        workers->wait_idle();
        if (preview_decoder) {
            preview_decoder->wait_idle();
        }
        if (!take_pictures()) {
            return;
        }
    }
}

void PilotScene::stop_workers() {
    // Each borrowed pointer is cleared before its owner is reset, so neither component is left
    // pointing at a destroyed object.
    grid.workers = nullptr;
    workers.reset();
    preview.decoder = nullptr;
    preview_decoder.reset();
}

bool PilotScene::hides_window() const {
    return preview.picture_covers(Box{0, 0, pilot_window_width, pilot_window_height});
}

std::vector<Box> PilotScene::background_parts(const Box& window) const {
    if (hides_window()) {
        return {};
    }
    std::vector<Box> covers;
    // The casts give the three different component types one pointer type, which the braced list
    // needs. Hidden components are skipped, so the background is painted where they would have
    // been.
    for (const XComponent* c :
         {static_cast<const XComponent*>(&grid), static_cast<const XComponent*>(&preview),
          static_cast<const XComponent*>(&player)}) {
        if (c->visible) {
            for (const Box& part : panel_cover(*c, c->bounds)) {
                covers.push_back(part);
            }
        }
    }
    return uncovered_parts(window, covers);
}

void PilotScene::paint() {
    // Under a picture that covers the whole window the grid cannot be seen.
    if (!hides_window()) {
        grid.paint();
    } else {
        grid.release_pictures();
    }
    preview.paint();
    player.paint();
}

void PilotScene::paint_into(Drawable target) {
    // The style set and the three components each hold their own copy of the window, so all four
    // are switched together and switched back after painting.
    const Window window = styles.window;
    auto retarget = [&](Drawable drawable) {
        styles.window = drawable;
        grid.window = drawable;
        preview.window = drawable;
        player.window = drawable;
    };
    retarget(target);
    paint();
    retarget(window);
}

bool PilotScene::press(int32_t x, int32_t y, uint32_t button) {
    const bool grid_used = grid.hit(x, y, button);
    bool player_used = false;
    if (!grid_used) {
        const PlayerLayout controls = player_layout(player.bounds);
        if (controls.seek_zone.contains(x, y)) {
            // The fraction is scaled by the clip's length: 0.5 of a 95 second clip gives 47.5
            // seconds.
            player.position = seek_fraction(controls, x) * player.item.duration;
            player_used = true;
        } else if (controls.play_zone.contains(x, y)) {
            player.playing = !player.playing;
            player_used = true;
        }
    }
    // Runs whether or not the grid used the press. A selection outside the list leaves the
    // preview's item as it was.
    if (grid.selected >= 0 && static_cast<size_t>(grid.selected) < grid.items.size()) {
        preview.item = grid.items[static_cast<size_t>(grid.selected)];
    }
    return grid_used || player_used;
}

void PilotScene::zoom(double factor) {
    double z = factor * preview.zoom;
    // The comparisons are negated so that a NaN fails the first one and becomes 8.0 instead of
    // passing through both limits. An ordinary case is 7.5 times 2, which is 15 and is cut to 8.0.
    if (!(z < 8.0)) {
        z = 8.0;
    }
    if (!(z > 0.1)) {
        z = 0.1;
    }
    preview.zoom = z;
}

void build_scene(Display* display, int screen, Window window, GC gc,
                 const ScenePictures& pictures) {
    // The new scene is fully constructed before the assignment destroys a previous one, so on a
    // second call both exist for a moment.
    scene = std::make_unique<PilotScene>(display, screen, window, gc, pictures);
}

LoopWake* scene_wake() {
    return scene ? scene->wake.get() : nullptr;
}

bool scene_take_pictures() {
    return scene && scene->take_pictures();
}

void scene_settle_pictures() {
    if (scene) {
        scene->settle_pictures();
    }
}

void scene_stop_workers() {
    if (scene) {
        scene->stop_workers();
    }
}

std::vector<Box> scene_background_parts(const Box& window) {
    if (!scene) {
        return {window};
    }
    return scene->background_parts(window);
}

void paint_scene() {
    if (scene) {
        scene->paint();
    }
}

void paint_scene_into(Drawable target) {
    if (scene) {
        scene->paint_into(target);
    }
}

bool scene_press(int x, int y, unsigned button) {
    return scene && scene->press(x, y, button);
}

void scene_zoom(double factor) {
    if (scene) {
        scene->zoom(factor);
    }
}

void destroy_scene() {
    if (!scene) {
        return;
    }
    // Members go in reverse order of declaration: player, preview, grid, styles.
    scene.reset();
}

const PilotScene* current_scene() {
    // The scene stays owned here. The pointer dangles after destroy_scene() or another
    // build_scene(), so callers should fetch it again rather than keep it.
    return scene.get();
}

} // namespace orrery
