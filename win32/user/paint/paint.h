// Update regions and the pixels DCs draw on. Callers hold the lock.
#pragma once

#include "user/windows/window_list.h"

namespace tarn::user {

// Adds `rect` (client coordinates; null = all of it) to the update region
// and wakes the window's thread.
void invalidate(Window& w, const RECT* rect, bool erase);
// Gives the client area new pixels of the window's current client size,
// keeping the overlapping ones (new ones are black).
void resize_client_pixels(Window& w);
// A removed window's DCs keep their pixels until they are released.
void keep_dcs_of_removed(Window& w);

} // namespace tarn::user
