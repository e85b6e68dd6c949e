#include "gdi/batch.h"
#include "gdi/pixel_ops.h"
#include "gdi/raster_ops.h"
#include "gdi/settings.h"

#include <algorithm>
#include <utility>

namespace tarn::gdi {

// The calls one thread has queued, oldest first. Lives with its thread; what
// is still queued when the thread ends never lands, as on Windows.
class ThreadBatch {
public:
    ThreadBatch(); // callers hold the GDI lock
    ~ThreadBatch();
    ThreadBatch(const ThreadBatch&) = delete;
    ThreadBatch& operator=(const ThreadBatch&) = delete;

    void queue(BitmapObject& target, std::vector<PixelOp> ops);
    void flush();
    void discard();
    void flush(BitmapObject& target);

    DWORD limit = default_batch_limit;

private:
    struct Call {
        BitmapObject* target;
        std::vector<PixelOp> ops;
    };
    std::vector<Call> calls_;
};

namespace {

std::vector<ThreadBatch*>& all_batches() {
    static auto* batches = new std::vector<ThreadBatch*>; // lives until the process ends
    return *batches;
}

ThreadBatch& this_thread_batch() {
    thread_local ThreadBatch batch;
    return batch;
}

void land(const Surface& surface, const PixelOp& op) {
    const pixman_box32_t& b = op.box;
    if (op.rop2 == R2_COPYPEN && b.y2 - b.y1 > 1) {
        fill_box(surface, b, op.pixel);
        return;
    }
    for (int y = b.y1; y < b.y2; ++y) {
        paint_run(surface.row(y) + b.x1, b.x2 - b.x1, op.rop2, op.pixel);
    }
}

void land(BitmapObject& target, const std::vector<PixelOp>& ops) {
    for (const PixelOp& op : ops) {
        land(target.surface, op);
    }
}

} // namespace

ThreadBatch::ThreadBatch() {
    all_batches().push_back(this);
}

ThreadBatch::~ThreadBatch() {
    GdiLock lock(gdi_mutex());
    discard();
    auto& batches = all_batches();
    batches.erase(std::find(batches.begin(), batches.end(), this));
}

void ThreadBatch::queue(BitmapObject& target, std::vector<PixelOp> ops) {
    calls_.push_back(Call{&target, std::move(ops)});
    target.pending_in = this;
    if (calls_.size() >= limit) {
        flush();
    }
}

void ThreadBatch::flush() {
    for (Call& call : calls_) {
        land(*call.target, call.ops);
        call.target->pending_in = nullptr;
    }
    calls_.clear();
}

void ThreadBatch::discard() {
    for (Call& call : calls_) {
        call.target->pending_in = nullptr;
    }
    calls_.clear();
}

void ThreadBatch::flush(BitmapObject& target) {
    for (const Call& call : calls_) {
        if (call.target == &target) {
            land(target, call.ops);
        }
    }
    std::erase_if(calls_, [&](const Call& call) { return call.target == &target; });
    target.pending_in = nullptr;
}

DrawCall::DrawCall(BitmapObject& target, Batching batching)
    : target_(target),
      queued_(batching == Batching::allowed && target.type == BitmapType::dib_section &&
              batch_mode() == BatchMode::strict && this_thread_batch().limit > 1) {
    // Calls queued elsewhere on the same bits land first, to keep the order.
    if (target.pending_in && (!queued_ || target.pending_in != &this_thread_batch())) {
        flush_bitmap(target);
    }
}

DrawCall::~DrawCall() {
    if (queued_) {
        this_thread_batch().queue(target_, std::move(ops_));
    }
}

void DrawCall::paint(const pixman_box32_t& box, uint32_t pixel, int rop2) {
    if (rop2 == R2_NOP) {
        return;
    }
    PixelOp op{box, pixel, rop2};
    if (queued_) {
        ops_.push_back(op);
    } else {
        land(target_.surface, op);
    }
}

void flush_bitmap(BitmapObject& bitmap) {
    if (bitmap.pending_in) {
        bitmap.pending_in->flush(bitmap);
    }
}

void flush_thread() {
    this_thread_batch().flush();
}

void flush_all() {
    for (ThreadBatch* batch : all_batches()) {
        batch->flush();
    }
}

DWORD thread_batch_limit() {
    return this_thread_batch().limit;
}

DWORD set_thread_batch_limit(DWORD limit) {
    return std::exchange(this_thread_batch().limit, limit == 0 ? default_batch_limit : limit);
}

} // namespace tarn::gdi
