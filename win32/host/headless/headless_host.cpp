// The default host: no desktop, one primary screen of 1920 x 1080. Each
// window is the pixels it last presented.
#include "host/headless/presented_pixels.h"
#include "host/host.h"

#include <cstdint>

namespace tarn::host {

namespace {

// From `low` to `high`, formed without overflow and kept in int's range.
int extent(LONG low, LONG high) {
    const int64_t size = int64_t{high} - low;
    return static_cast<int>(size < 0 ? 0 : (size > INT32_MAX ? INT32_MAX : size));
}

class HeadlessHost final : public Host {
public:
    Screen primary_screen() const override { return Screen{1920, 1080}; }

    void window_created(HWND hwnd) override { shown_.add(hwnd); }
    void window_destroyed(HWND hwnd) override { shown_.remove(hwnd); }
    void window_placed(HWND hwnd, const RECT&, const RECT& client) override {
        shown_.resize(hwnd, extent(client.left, client.right), extent(client.top, client.bottom));
    }
    void client_presented(HWND hwnd, ClientFrame frame) override {
        shown_.present(hwnd, std::move(frame));
    }
    bool read_client(HWND hwnd, ClientImage& image) const override {
        return shown_.read(hwnd, image);
    }

private:
    PresentedPixels shown_;
};

} // namespace

Host& headless_host() {
    static HeadlessHost host;
    return host;
}

} // namespace tarn::host
