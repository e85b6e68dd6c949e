#include "gdi/batch.h"
#include "gdi/raster_ops.h"
#include "gdi/state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarn::gdi {

// The calls one thread has queued, oldest first. Lives with its thread; what
// is still queued when the thread ends never lands, as on Windows. The
// operations of all its calls share one array, so queuing allocates nothing
// once it has grown.
class ThreadBatch {
public:
    ThreadBatch() = default;
    ~ThreadBatch();
    ThreadBatch(const ThreadBatch&) = delete;
    ThreadBatch& operator=(const ThreadBatch&) = delete;

    size_t next_op() const { return ops_.size(); }
    void add(const PixelOp& op) { ops_.push_back(op); }
    // Ends a call on `target` whose operations are those from `first_op` on.
    void queue(BitmapObject& target, size_t first_op);
    void flush();
    void discard();
    void flush(BitmapObject& target);

    DWORD limit = default_batch_limit;
    bool listed = false; // in GDI's list of batches (GdiState::batches)

private:
    struct Call {
        BitmapObject* target;
        size_t first_op;
        size_t end_op;
    };
    void land_call(const Call& call) const;

    std::vector<Call> calls_;
    std::vector<PixelOp> ops_;
};

namespace {

// The calling thread's batch, listed among GDI's batches on first use.
ThreadBatch& this_thread_batch(const GdiLock& lock) {
    thread_local ThreadBatch batch;
    if (!batch.listed) {
        gdi_state(lock).batches.push_back(&batch);
        batch.listed = true;
    }
    return batch;
}

} // namespace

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

ThreadBatch::~ThreadBatch() {
    GdiLock lock;
    discard();
    if (listed) {
        auto& batches = gdi_state(lock).batches;
        batches.erase(std::find(batches.begin(), batches.end(), this));
    }
}

void ThreadBatch::queue(BitmapObject& target, size_t first_op) {
    calls_.push_back(Call{&target, first_op, ops_.size()});
    target.pending_in = this;
    if (calls_.size() >= limit) {
        flush();
    }
}

void ThreadBatch::land_call(const Call& call) const {
    for (size_t i = call.first_op; i < call.end_op; ++i) {
        land(call.target->surface, ops_[i]);
    }
}

void ThreadBatch::flush() {
    for (const Call& call : calls_) {
        land_call(call);
        call.target->pending_in = nullptr;
    }
    calls_.clear();
    ops_.clear();
}

void ThreadBatch::discard() {
    for (Call& call : calls_) {
        call.target->pending_in = nullptr;
    }
    calls_.clear();
    ops_.clear();
}

void ThreadBatch::flush(BitmapObject& target) {
    // The target's calls land; the others move down over their operations.
    size_t kept_calls = 0, kept_ops = 0;
    for (const Call& call : calls_) {
        if (call.target == &target) {
            land_call(call);
            continue;
        }
        size_t count = call.end_op - call.first_op;
        std::copy(ops_.begin() + static_cast<ptrdiff_t>(call.first_op),
                  ops_.begin() + static_cast<ptrdiff_t>(call.end_op),
                  ops_.begin() + static_cast<ptrdiff_t>(kept_ops));
        calls_[kept_calls++] = Call{call.target, kept_ops, kept_ops + count};
        kept_ops += count;
    }
    calls_.resize(kept_calls);
    ops_.resize(kept_ops);
    target.pending_in = nullptr;
}

ThreadBatch* DrawCall::queuing_batch(const GdiLock& lock) {
    ThreadBatch& batch = this_thread_batch(lock);
    return batch.limit > 1 ? &batch : nullptr;
}

void DrawCall::begin_queued() {
    first_op_ = batch_->next_op();
}

void DrawCall::queue(const PixelOp& op) {
    batch_->add(op);
}

void DrawCall::end_queued() {
    batch_->queue(target_, first_op_);
}

void flush_pending(BitmapObject& bitmap) {
    bitmap.pending_in->flush(bitmap);
}

void flush_thread(const GdiLock& lock) {
    this_thread_batch(lock).flush();
}

void flush_all(const GdiLock& lock) {
    for (ThreadBatch* batch : gdi_state(lock).batches) {
        batch->flush();
    }
}

DWORD thread_batch_limit(const GdiLock& lock) {
    return this_thread_batch(lock).limit;
}

DWORD set_thread_batch_limit(const GdiLock& lock, DWORD limit) {
    return std::exchange(this_thread_batch(lock).limit, limit == 0 ? default_batch_limit : limit);
}

} // namespace tarn::gdi
