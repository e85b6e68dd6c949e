// Where drawing calls put their pixels: straight into the target's bits, or,
// in strict batching mode on a DIB section, into the calling thread's batch.
//
// A batched call is recorded as the pixel operations it resolved to when it
// was made (shapes scan converted, the clip applied, the raster operation
// chosen), so later changes to the DC do not alter it. The operations land on
// the bits when the batch is flushed, on top of whatever the bits hold then,
// as queued drawing lands on Windows. Calls on one bitmap always land in the
// order they were made, from whichever threads and DCs.
#pragma once

#include "gdi/objects.h"
#include "gdi/raster/pixel_ops.h"
#include "gdi/settings.h"

namespace tarn::gdi {

// A box painted with one pixel through a binary raster operation (R2_*).
struct PixelOp {
    pixman_box32_t box;
    uint32_t pixel;
    int rop2;
};

// Paints the operation on the surface now.
void land(const Surface& surface, const PixelOp& op);

// Lands every queued call on `bitmap`, from every thread. GDI calls this
// before it reads, copies or replaces the bits itself.
inline void flush_bitmap(BitmapObject& bitmap);
// Lands the calling thread's queued calls (GdiFlush).
void flush_thread(const GdiLock& lock);
// Lands every thread's queued calls.
void flush_all(const GdiLock& lock);

// The calling thread's batch limit (GdiSetBatchLimit): that many queued calls
// flush the batch. 0 selects the default; 1 turns batching off.
constexpr DWORD default_batch_limit = 20;
DWORD thread_batch_limit(const GdiLock& lock);
DWORD set_thread_batch_limit(const GdiLock& lock, DWORD limit);

enum class Batching { allowed, never };

// One drawing call on `target`. Callers hold the GDI lock for its lifetime,
// make one at a time and flush nothing while it lives, and hand it boxes
// already clipped to the target. Drawing at once costs nothing beyond the
// painting itself; a queued call's operations go straight into the batch.
class DrawCall {
public:
    DrawCall(const GdiLock& lock, BitmapObject& target, Batching batching)
        : target_(target),
          batch_(batching == Batching::allowed ? batch_for(lock, target) : nullptr) {
        // Calls queued elsewhere on the same bits land first, to keep the order.
        if (target.pending_in && target.pending_in != batch_) {
            flush_bitmap(target);
        }
        if (batch_) {
            begin_queued();
        }
    }
    ~DrawCall() {
        if (batch_) {
            end_queued();
        }
    }
    DrawCall(const DrawCall&) = delete;
    DrawCall& operator=(const DrawCall&) = delete;

    void paint(const pixman_box32_t& box, uint32_t pixel, int rop2) {
        if (rop2 == R2_NOP) {
            return;
        }
        if (batch_) {
            queue(PixelOp{box, pixel, rop2});
        } else {
            land(target_.surface, PixelOp{box, pixel, rop2});
        }
    }
    void paint_row(int y, int x0, int x1, uint32_t pixel, int rop2) {
        paint(pixman_box32_t{x0, y, x1, y + 1}, pixel, rop2);
    }
    // The pixels written at once, or null when the call is queued.
    const Surface* immediate_surface() const { return batch_ ? nullptr : &target_.surface; }
    // paint() with R2_COPYPEN.
    void fill(const pixman_box32_t& box, uint32_t pixel) {
        if (batch_) {
            queue(PixelOp{box, pixel, R2_COPYPEN});
        } else {
            fill_box(target_.surface, box, pixel);
        }
    }

private:
    // The calling thread's batch when calls on `target` are queued, else null.
    static ThreadBatch* batch_for(const GdiLock& lock, const BitmapObject& target) {
        bool may_queue =
            target.type == BitmapType::dib_section && batch_mode() == BatchMode::strict;
        return may_queue ? queuing_batch(lock) : nullptr;
    }
    static ThreadBatch* queuing_batch(const GdiLock& lock);
    void begin_queued();
    void queue(const PixelOp& op);
    void end_queued();

    BitmapObject& target_;
    ThreadBatch* const batch_;
    size_t first_op_ = 0; // where the call's operations start in the batch
};

void flush_pending(BitmapObject& bitmap);

inline void flush_bitmap(BitmapObject& bitmap) {
    if (bitmap.pending_in) {
        flush_pending(bitmap);
    }
}

} // namespace tarn::gdi
