// One thread that makes the preview's picture off the event loop.
//
// The preview asks for the picture of one item at one width; a newer
// request replaces the older one, so a change of selection or zoom drops
// what was asked before, and a picture finished for a request that is no
// longer wanted is thrown away instead of being handed over. A finished
// picture calls `wake`, from the decoding thread, so the loop learns of it
// without polling. Its own thread rather than the thumbnail pool: the pool's
// waiting list is replaced by the grid on every paint, which would drop the
// preview's request, and the preview never needs more than one decode.
#pragma once

#include "components/pictures/decoded_picture.h"
#include "components/pictures/media_item.h"
#include "render/rgb.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orrery {

struct PreviewRequest {
    MediaItem item; // names a file
    int32_t width = 0;
    Rgb background = white_background; // under transparent parts
};

// Whether two requests ask for the same picture: the same file at the same
// width on the same background.
bool same_request(const PreviewRequest& a, const PreviewRequest& b);

struct PreviewPicture {
    PreviewRequest request;
    RgbImage image; // the whole picture at request.width, natural height; empty on failure
};

// The request's picture as the image source makes it (image_source.h).
RgbImage decode_preview(const PreviewRequest& request);

class PreviewDecoder {
public:
    using Decode = std::function<RgbImage(const PreviewRequest&)>;

    // `wake` must be safe to call from any thread; `decode` makes a picture
    // (replaceable so that a test can hold a decode back).
    explicit PreviewDecoder(std::function<void()> wake, Decode decode = decode_preview);
    // Drops what waits, lets a running decode finish, joins the thread.
    ~PreviewDecoder();
    PreviewDecoder(const PreviewDecoder&) = delete;
    PreviewDecoder& operator=(const PreviewDecoder&) = delete;

    // Makes `request` the one wanted. Asking again for the wanted picture
    // changes nothing; asking for another drops the waiting request and any
    // finished picture not yet taken.
    void want(const PreviewRequest& request);

    // The picture of the wanted request once it is made, handed over once.
    std::optional<PreviewPicture> take_finished();

    // True when nothing waits and nothing is being made, the wake-up of a
    // picture just made included.
    bool idle() const;

    // Blocks until idle() (for a capture that must show the picture).
    void wait_idle() const;

private:
    void run();

    std::function<void()> wake_;
    Decode decode_;

    mutable std::mutex mutex_;
    std::condition_variable work_ready_;
    mutable std::condition_variable became_idle_;
    std::optional<PreviewRequest> wanted_;
    bool waiting_ = false; // wanted_ is not yet being made
    bool running_ = false;
    std::optional<PreviewPicture> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace orrery
