#include "components/pictures/preview_decoder.h"

#include "components/pictures/image_source.h"

#include <csignal>
#include <pthread.h>

namespace orrery {

bool same_request(const PreviewRequest& a, const PreviewRequest& b) {
    return a.item.path == b.item.path && a.item.width == b.item.width &&
           a.item.height == b.item.height && a.width == b.width && a.background == b.background;
}

RgbImage decode_preview(const PreviewRequest& request) {
    return load_image(request.item, request.width, request.background);
}

PreviewDecoder::PreviewDecoder(std::function<void()> wake, Decode decode)
    : wake_(std::move(wake)), decode_(std::move(decode)), thread_([this] { run(); }) {}

PreviewDecoder::~PreviewDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_ = false;
    }
    work_ready_.notify_all();
    thread_.join();
}

void PreviewDecoder::want(const PreviewRequest& request) {
    {
        std::lock_guard lock(mutex_);
        if (wanted_ && same_request(*wanted_, request)) {
            return;
        }
        wanted_ = request;
        waiting_ = true;
        finished_.reset();
    }
    work_ready_.notify_all();
}

std::optional<PreviewPicture> PreviewDecoder::take_finished() {
    std::lock_guard lock(mutex_);
    std::optional<PreviewPicture> taken;
    taken.swap(finished_);
    return taken;
}

bool PreviewDecoder::idle() const {
    std::lock_guard lock(mutex_);
    return !waiting_ && !running_;
}

void PreviewDecoder::wait_idle() const {
    std::unique_lock lock(mutex_);
    became_idle_.wait(lock, [&] { return !waiting_ && !running_; });
}

void PreviewDecoder::run() {
    // Signals are the program's business, taken by its own threads.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        work_ready_.wait(lock, [&] { return stopping_ || waiting_; });
        if (stopping_) {
            return;
        }
        const PreviewRequest request = *wanted_;
        waiting_ = false;
        running_ = true;
        lock.unlock();

        RgbImage image = decode_(request);

        lock.lock();
        // A newer request makes this picture useless: it is dropped, and
        // the newer one is made next.
        const bool wanted = !waiting_ && wanted_ && same_request(*wanted_, request);
        if (wanted) {
            finished_ = PreviewPicture{request, std::move(image)};
        }
        if (wanted && wake_) {
            // Called without the lock: the loop may be taking the picture.
            lock.unlock();
            wake_();
            lock.lock();
        }
        // Idle only once the owner has been told of what was made.
        running_ = false;
        if (!waiting_) {
            became_idle_.notify_all();
        }
    }
}

} // namespace orrery
