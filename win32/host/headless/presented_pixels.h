// The pixels each window's client area last presented, as the host keeps
// them: what the user sees, whatever the program is drawing meanwhile.
#pragma once

#include "host/client_pixels.h"

#include <windows.h>

#include <mutex>
#include <unordered_map>

namespace tarn::host {

class PresentedPixels {
public:
    // A new window shows nothing (0 x 0) until it is placed.
    void add(HWND hwnd);
    void remove(HWND hwnd);
    // The client area took a new size: the pixels shown so far stay at the
    // top left, uncovered ones are black until something is presented.
    void resize(HWND hwnd, int width, int height);
    // Keeps `frame` as what the window shows. A presentation whose size is
    // not the client size is dropped: it was drawn for a size the window no
    // longer has.
    void present(HWND hwnd, ClientFrame frame);
    // False for a window the host does not know.
    bool read(HWND hwnd, ClientImage& image) const;

private:
    mutable std::mutex mutex_;                      // taken inside USER's lock, never the other way
    std::unordered_map<HWND, ClientFrame> windows_; // never null
};

} // namespace tarn::host
