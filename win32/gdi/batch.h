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

#include <vector>

namespace tarn::gdi {

// A box painted with one pixel through a binary raster operation (R2_*).
struct PixelOp {
    pixman_box32_t box;
    uint32_t pixel;
    int rop2;
};

enum class Batching { allowed, never };

// One drawing call on `target`. Callers hold the GDI lock for its lifetime and
// hand it boxes already clipped to the target.
class DrawCall {
public:
    DrawCall(BitmapObject& target, Batching batching);
    ~DrawCall(); // queues the call when it is batched
    DrawCall(const DrawCall&) = delete;
    DrawCall& operator=(const DrawCall&) = delete;

    void paint(const pixman_box32_t& box, uint32_t pixel, int rop2);
    void paint_row(int y, int x0, int x1, uint32_t pixel, int rop2) {
        paint(pixman_box32_t{x0, y, x1, y + 1}, pixel, rop2);
    }

private:
    BitmapObject& target_;
    bool queued_;
    std::vector<PixelOp> ops_;
};

// Lands every queued call on `bitmap`, from every thread. GDI calls this
// before it reads, copies or replaces the bits itself.
void flush_bitmap(BitmapObject& bitmap);
// Lands the calling thread's queued calls (GdiFlush).
void flush_thread();
// Lands every thread's queued calls.
void flush_all();

// The calling thread's batch limit (GdiSetBatchLimit): that many queued calls
// flush the batch. 0 selects the default; 1 turns batching off.
constexpr DWORD default_batch_limit = 20;
DWORD thread_batch_limit();
DWORD set_thread_batch_limit(DWORD limit);

} // namespace tarn::gdi
