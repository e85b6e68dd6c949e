// A second thread for the largest pixel jobs: a fill or copy of megabytes is
// bound by memory, and two cores move it nearly twice as fast as one.
// Callers hold the GDI lock, so one job runs at a time.
#pragma once

#include <functional>

namespace tarn::gdi {

// Runs work(0) on the helper thread and work(1) on the calling thread and
// returns when both are done. Without a helper (one core, or none could be
// started) both halves run here, one after the other.
void run_in_two_halves(const std::function<void(int half)>& work);

} // namespace tarn::gdi
