// Update regions and the pixels DCs draw on. Callers hold the lock.
#pragma once

#include "user/windows/window_list.h"

#include <memory>
#include <unordered_map>

namespace tarn::user {

// DCs that belong to no window: those of the screen (GetDC(NULL)), and those
// still held when their window was removed.
struct LooseDcs {
    std::shared_ptr<ClientPixels> screen_pixels;
    std::unordered_map<HDC, HeldDc> dcs;
};

// Adds `rect` (client coordinates; null = all of it) to the update region
// and wakes the window's thread.
void invalidate(const UserLock& lock, Window& w, const RECT* rect, bool erase);
// Gives the client area new pixels of the window's current client size,
// keeping the overlapping ones (new ones are black).
void resize_client_pixels(Window& w);
// A removed window's DCs keep their pixels until they are released.
void keep_dcs_of_removed(const UserLock& lock, Window& w);

} // namespace tarn::user
