// USER's side of the host: what the desktop asks of the window manager
// (host/window_manager.h), answered with USER's own calls.
#pragma once

namespace tarn::user {

// Registers USER with the host of the process; done once, before the host
// learns of the first window. Called without USER's lock.
void attach_to_host();

} // namespace tarn::user
