// Limits and modes of GDI that the environment chooses, as Windows' registry
// and defaults do there:
//
//   TARN_GDI_QUOTA   the number of GDI objects a process may hold at once
//                    (default 10000); creation fails past it.
//   TARN_GDI_BATCH   "strict" batches drawing on DIB sections as Windows may:
//                    the bits change only at GdiFlush, when GDI itself reads
//                    or copies them, or when the thread's batch fills up.
//
// Each is read from the environment the first time it is needed. The setters
// override that, for the subset's own tests; they take the GDI lock.
#pragma once

namespace tarn::gdi {

constexpr int default_object_quota = 10000;

// Callers hold the GDI lock.
int object_quota();
void set_object_quota(int quota);

enum class BatchMode { immediate, strict };

// Callers hold the GDI lock. Every drawing call asks, so the answer is
// inline once the environment has been read.
inline BatchMode batch_mode();
// Leaving strict mode lands every queued call first.
void set_batch_mode(BatchMode mode);

namespace setting {
enum class Mode { unread, immediate, strict };
extern constinit Mode mode; // of batching
BatchMode read_batch_mode();
} // namespace setting

inline BatchMode batch_mode() {
    switch (setting::mode) {
    case setting::Mode::immediate:
        return BatchMode::immediate;
    case setting::Mode::strict:
        return BatchMode::strict;
    case setting::Mode::unread:
        break;
    }
    return setting::read_batch_mode();
}

} // namespace tarn::gdi
