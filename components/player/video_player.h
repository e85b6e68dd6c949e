// The transport panel for one clip: video area with a play symbol, progress
// bar, time and volume line, and the playback backend found at start-up. It
// decodes nothing and never starts a process.
#pragma once

#include "components/framework/component.h"
#include "components/pictures/media_item.h"

#include <string>

namespace orrery {

// The owner fills backend_name and backend_path once from find_backend()
// (playback_backend.h), writes `position` and `playing` and repaints;
// nothing advances the position over time.
struct XVideoPlayer : XComponent {
    MediaItem item;           // the clip; its duration and path are used
    std::string backend_name; // empty when none was found
    std::string backend_path;
    bool playing = false;  // hides the play triangle and shows "||"
    double position = 0.0; // seconds
    double volume = 0.8;   // 0 to 1

    // Panel, title, video area, play triangle, progress track and fill, time
    // line, backend line. Nothing while not visible.
    void paint();
};

} // namespace orrery
